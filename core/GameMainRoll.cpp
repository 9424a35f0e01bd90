// The roll: timer reset, bounce, draw, judge and damage; DiceRollView shows each step.
#include "core/DiceRollView.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "save/Saturating.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {
// A missing record or an index past the end of the list counts as locked, so dice->dices[i] may be
// read once this returns true.
bool unlocked(const DiceData* dice, int i) {
    return dice && i < static_cast<int>(dice->dices.size()) && dice->dices[i].enable;
}
}  // namespace

float GameMain::getRollWeight() {
    float w = computeRollWeight();
    if (rollView) rollView->showRollInterval(w);
    return w;
}

void GameMain::PushRollDice() {
    // A press during a running roll is dropped here, before HandRoll counts it or the timer
    // resets.
    if (isRollStart) return;
    UserData* data = records_.data;
    data->HandRoll = saturating::add(data->HandRoll, 1);
    RollCounter = 0;
    if (rollView) rollView->showRollTime(0);
    BounceDice();
}

void GameMain::BounceDice() {
    if (isEvent()) return;
    AudioManager::Play(engine(), AUDIO::SE_POYO);
    isRollStart = true;
    if (rollView) rollView->showBouncing();
    // With no view attached, a plain sequence on this node carries the same completion hook, so
    // the roll does not depend on the display.
    Sequence seq =
        rollView ? rollView->bounce(bounceDuration()) : engine().tweens().sequence(&node());
    seq.onComplete([this] { RollDice(); });
}

void GameMain::RollDice() {
    if (isEvent()) return;
    if (rollView) rollView->stopBounce();

    Random& rnd = engine().random();
    for (int i = 0; i < 5; ++i) dices[i] = unlocked(records_.dice, i) ? rnd.range(1, 7) : 0;
    for (int i = 5; i < 8; ++i) {
        if (!unlocked(records_.dice, i)) {
            dices[i] = 1;
            continue;
        }
        std::int64_t lv = records_.dice->dices[i].lv;
        // The double remainder wraps the level into indexes 0 to 9: level 1 gives 0, 10 gives 9,
        // 11 gives 0 again, and level 0 gives 9 rather than -1.
        int top = formulas.AddDiceMulti[static_cast<std::size_t>(((lv - 1) % 10 + 10) % 10)];
        dices[i] = rnd.range(1, top + 1);
    }
    if (rollView) rollView->showValues(dices);
    Hand hand = judge(dices);
    // Locked dice are skipped below and keep these values: 0 for a face die, 1 for a multiplier
    // die.
    std::array<BigInteger, 8> dmg{0, 0, 0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        if (!unlocked(records_.dice, i)) continue;
        dmg[i] =
            i <= 4 ? getDamage(BigInteger(dices[i]), i) : getDamageMulti(BigInteger(dices[i]), i);
    }
    BigInteger total = getTotalDamage(dmg, hand);
    DamageText_Single(dmg);
    DamageText(total);
    // With no hit effect and no picture on the monster, a killing hit loads the next monster
    // before this call returns.
    if (mon_object) mon_object->Damage(total, hand);
    ShowJudge(hand);
    // Monster::Damage clears this flag too, but without a monster only this line ends the roll.
    isRollStart = false;
}

void GameMain::ShowJudge(Hand role) {
    if (rollView) rollView->ShowJudge(role);
}

void GameMain::DamageText_Single(const std::array<BigInteger, 8>& dmg) {
    if (rollView) rollView->DamageText_Single(dmg);
}

void GameMain::DamageText(const BigInteger& damage) {
    if (rollView) rollView->DamageText(damage);
}
