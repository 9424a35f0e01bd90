// The roll: bounce, draw, judge, damage, and the labels that show it.
#include <cmath>

#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {
bool unlocked(const DiceData* dice, int i) {
    return dice && i < static_cast<int>(dice->dices.size()) && dice->dices[i].enable;
}
}  // namespace

float GameMain::getRollWeight() {
    float w = computeRollWeight();
    if (RollSlider) RollSlider->setMaxValue(w);
    return w;
}

void GameMain::PushRollDice() {
    if (isRollStart) return;
    data->HandRoll += 1;
    RollCounter = 0;
    if (RollSlider) RollSlider->setValue(0);
    BounceDice();
}

void GameMain::BounceDice() {
    if (isEvent) return;
    AudioManager::Play(engine(), AUDIO::SE_POYO);
    isRollStart = true;
    if (txtDmg) txtDmg->text.clear();
    if (txtTotalDmg) txtTotalDmg->text.clear();
    for (int i = 0; i < 5; ++i)
        if (unlocked(dice, i) && dice_image[i]) dice_image[i]->setPicture(dice_sprite_null);
    for (int i = 5; i < 8; ++i)
        if (unlocked(dice, i) && dice_multi_text[i - 5]) dice_multi_text[i - 5]->text.clear();

    float d = bounceDuration();
    auto& tw = engine().tweens();
    Sequence seq = tw.sequence(&node());
    for (int i = 0; i < 8; ++i) {
        if (!unlocked(dice, i) || !dice_image[i]) continue;
        Node* pic = &dice_image[i]->node();
        // Jump from and back to the die's resting place (kept from the first bounce, so a
        // bounce cut short elsewhere never leaves the die off its spot).
        Vec3 home = pic->localPosition;
        if (auto it = diceHome_.find(pic); it != diceHome_.end())
            home = it->second;
        else
            diceHome_[pic] = home;
        seq.join(tw.jump(pic, home, 80, 1, d).ease(Ease::OutBounce));
        DiceBounceTweener.push_back(seq);
    }
    seq.onComplete([this] { RollDice(); });
}

void GameMain::RollDice() {
    if (isEvent) return;
    for (Tween& t : DiceBounceTweener) t.kill(false);
    DiceBounceTweener.clear();

    Random& rnd = engine().random();
    for (int i = 0; i < 5; ++i) {
        if (unlocked(dice, i)) {
            dices[i] = rnd.range(1, 7);
            if (dice_image[i]) dice_image[i]->setPicture(dice_sprite[dices[i] - 1]);
        } else {
            dices[i] = 0;
        }
    }
    for (int i = 5; i < 8; ++i) {
        if (unlocked(dice, i)) {
            std::int64_t lv = dice->dices[i].lv;
            int top = AddDiceMulti[static_cast<std::size_t>(((lv - 1) % 10 + 10) % 10)];
            dices[i] = rnd.range(1, top + 1);
            if (dice_multi_text[i - 5]) dice_multi_text[i - 5]->text = std::to_string(dices[i]);
        } else {
            dices[i] = 1;
        }
    }
    Hand hand = judge(dices);
    std::array<BigInteger, 8> dmg{0, 0, 0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        if (!unlocked(dice, i)) continue;
        dmg[i] =
            i <= 4 ? getDamage(BigInteger(dices[i]), i) : getDamageMulti(BigInteger(dices[i]), i);
    }
    BigInteger total = getTotalDamage(dmg, hand);
    DamageText_Single(dmg);
    DamageText(total);
    if (mon_object) mon_object->Damage(total, hand);
    ShowJudge(hand);
    isRollStart = false;
}

void GameMain::ShowJudge(Hand role) {
    if (!textRole) return;
    static constexpr const char* kText[] = {"",           "One Pair",    "Two Pair",
                                            "Three Dice", "Full House!", "Four Dice",
                                            "Five!",      "Straight!!!"};
    static constexpr float kScale[] = {1.0f, 0.8f, 1.0f, 1.2f, 1.6f, 1.4f, 2.0f, 1.8f};
    int r = static_cast<int>(role);
    Node& n = textRole->node();
    engine().tweens().killTarget(&n);
    n.localScale = ScaleSmall;
    textRole->style.color = fontCol;
    textRole->text = kText[r];
    engine().tweens().scale(&n, kScale[r], 0.5f).ease(Ease::OutBack);
}

void GameMain::DamageText_Single(const std::array<BigInteger, 8>& dmg) {
    std::string s;
    for (int i = 0; i < 8; ++i) {
        if (!unlocked(dice, i)) continue;
        if (i > 0) s += i <= 4 ? "  +  " : "  x  ";
        s += getDigit(dmg[i], 0);
    }
    if (txtDmg) txtDmg->text = s;
}

void GameMain::DamageText(const BigInteger& damage) {
    if (!txtTotalDmg) return;
    Node& n = txtTotalDmg->node();
    n.localPosition = {0, -24, 0};
    txtTotalDmg->text = getDigit(damage, 0);
    engine().tweens().jump(&n, {0, -24, 0}, 40, 1, 0.5f).ease(Ease::OutBounce);
}
