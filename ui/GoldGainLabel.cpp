#include "ui/GoldGainLabel.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

void getGoldAnimation::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    // The first defeat after the scene loads shows this label before its first frame: the
    // rise that is under way must not be hidden.
    if (!playing_) node().setActive(false);
}

void getGoldAnimation::StartAnimation(const BigInteger& gold) {
    if (!txt) txt = node().getComponent<Text>();
    if (!main) main = GameMain::find(engine());
    if (!txt || !main) return;
    playing_ = true;
    node().setActive(true);
    std::string label(1, '+');
    label += main->getDigit(gold, 0);
    label += 'G';
    txt->text = std::move(label);
    node().localPosition = startPos;
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.moveY(&node(), 25, 0.2f));
    s.append(tw.moveY(&node(), 50, 0.1f));
    s.join(tw.fade(txt, 0, 0.2f).onComplete([this] { CompleteAnimation(); }));
    // Stopped from outside (closing a tutorial stops every tween): hide as the fade would.
    s.onKill([this] { CompleteAnimation(); });
}

void getGoldAnimation::CompleteAnimation() {
    if (txt) txt->style.color = col;
    playing_ = false;
    node().setActive(false);
}
