/*
 * Three labels take the records from the hub on waking, then in start each observes one value and
 * rewrites its text when that value is reported. Without records or a Text nothing is observed.
 */
#include "ui/ValueLabels.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

void ChangeGold::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void ChangeGold::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!records.data || !txt) return;
    node().localScale = scaleNORMAL;
    // The getter returns a reference, so reading the gold does not itself copy a big number.
    gold_.observeRef(
        engine(), [this]() -> const BigInteger& { return records.data->gold; },
        [this](const BigInteger& v) { txt->text = setString(v); });
}

// Formatting also starts the pop, so a call made just for the text would animate the label as
// well. Needs main to be set.
std::string ChangeGold::setString(const BigInteger& x) {
    AnimGoldString();
    return main->getDigit(x, 0);
}

// Grows for 0.2 seconds and shrinks for another 0.2, ending at the resting scale that start set.
void ChangeGold::AnimGoldString() {
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.scale(&node(), scaleBIG, 0.2f));
    s.append(tw.scale(&node(), scaleNORMAL, 0.2f));
}

void ChangeStage::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void ChangeStage::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!records.data || !txt) return;
    stage_.observe(
        engine(), [this] { return records.data->stage; },
        [this](const int& v) { txt->text = std::to_string(v); });
}

void ChangeBP::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void ChangeBP::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!records.data || !txt) return;
    bp_.observe(
        engine(), [this] { return records.data->bp; },
        [this](const int& v) { txt->text = prefix + std::to_string(v); });
}
