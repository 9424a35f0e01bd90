#include "ui/ValueLabels.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

void ChangeGold::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!main || !main->data || !txt) return;
    node().localScale = scaleNORMAL;
    gold_.observeRef(
        engine(), [this]() -> const BigInteger& { return main->data->gold; },
        [this](const BigInteger& v) { txt->text = setString(v); });
}

std::string ChangeGold::setString(const BigInteger& x) {
    AnimGoldString();
    return main->getDigit(x, 0);
}

void ChangeGold::AnimGoldString() {
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.scale(&node(), scaleBIG, 0.2f));
    s.append(tw.scale(&node(), scaleNORMAL, 0.2f));
}

void ChangeStage::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!main || !main->data || !txt) return;
    stage_.observe(
        engine(), [this] { return main->data->stage; },
        [this](const int& v) { txt->text = std::to_string(v); });
}

void ChangeBP::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!main || !main->data || !txt) return;
    bp_.observe(
        engine(), [this] { return main->data->bp; },
        [this](const int& v) { txt->text = prefix + std::to_string(v); });
}
