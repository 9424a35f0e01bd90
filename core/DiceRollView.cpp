/*
 * Draws each stage of a roll straight onto the widgets in view, passing over locked dice and null
 * widgets. Indices 0-4 are face dice shown as pictures; 5-7 are multiplier dice whose values go to
 * the text at i - 5. showBouncing blanks the row, bounce moves the pictures, and showValues,
 * ShowJudge and the damage methods then write results handed to them.
 */
#include "core/DiceRollView.h"

#include <algorithm>
#include <string>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

// Null dice records, or a list too short to reach i, read as locked.
bool DiceRollView::unlocked(int i) const {
    const DiceData* dice = main->records().dice;
    return dice && i < static_cast<int>(dice->dices.size()) && dice->dices[i].enable;
}

void DiceRollView::refreshDiceRow() {
    for (int i = 0; i < 8; ++i) {
        bool on = unlocked(i);
        int state = on ? 1 : 0;
        Image* image = view.dice_image[i];
        // States start at -1, so the first pass draws each die. A missing image leaves its state
        // unrecorded and is tried again on the next call.
        if (shownDieState_[i] == state || !image) continue;
        shownDieState_[i] = state;
        if (!on) {
            image->setPicture("pictures/dice/locked.png");
        } else if (i < 5) {
            // Face 6 takes picture 5; a die still holding 0 is clamped to picture 0 instead of
            // index -1.
            image->setPicture(view.dice_sprite[std::max(0, main->dices[i] - 1)]);
        } else {
            static const std::string kMulti[] = {
                "pictures/dice/multi1.png", "pictures/dice/multi2.png", "pictures/dice/multi3.png"};
            image->setPicture(kMulti[i - 5]);
        }
        if (i >= 5 && view.dice_multi_text[i - 5]) {
            Text* label = view.dice_multi_text[i - 5];
            label->node().setActive(on);
            // Only an empty label gets the 1, so a value already drawn stays.
            if (on && label->text.empty()) label->text.assign(1, '1');
        }
    }
}

void DiceRollView::showBouncing() {
    if (view.txtDmg) view.txtDmg->text.clear();
    if (view.txtTotalDmg) view.txtTotalDmg->text.clear();
    for (int i = 0; i < 5; ++i)
        if (unlocked(i) && view.dice_image[i])
            view.dice_image[i]->setPicture(view.dice_sprite_null);
    for (int i = 5; i < 8; ++i)
        if (unlocked(i) && view.dice_multi_text[i - 5]) view.dice_multi_text[i - 5]->text.clear();
}

Sequence DiceRollView::bounce(float duration) {
    auto& tw = engine().tweens();
    Sequence seq = tw.sequence(&main->node());
    for (int i = 0; i < 8; ++i) {
        if (!unlocked(i) || !view.dice_image[i]) continue;
        Node* pic = &view.dice_image[i]->node();
        // Jump from and back to the die's resting place (kept from the first bounce, so a
        // bounce cut short elsewhere never leaves the die off its spot).
        Vec3 home = pic->localPosition;
        if (auto it = diceHome_.find(pic); it != diceHome_.end())
            home = it->second;
        else
            diceHome_[pic] = home;
        seq.join(tw.jump(pic, home, 80, 1, duration).ease(Ease::OutBounce));
        // Each entry is the whole sequence, not this die's own jump.
        DiceBounceTweener.push_back(seq);
    }
    return seq;
}

// Unlocked face dice must hold 1 to 6: the index is face - 1, with no clamp here.
void DiceRollView::showValues(const std::array<int, 8>& dices) {
    for (int i = 0; i < 5; ++i)
        if (unlocked(i) && view.dice_image[i])
            view.dice_image[i]->setPicture(view.dice_sprite[dices[i] - 1]);
    for (int i = 5; i < 8; ++i)
        if (unlocked(i) && view.dice_multi_text[i - 5])
            view.dice_multi_text[i - 5]->text = std::to_string(dices[i]);
}

void DiceRollView::ShowJudge(Hand role) {
    Text* label = view.textRole;
    if (!label) return;
    static constexpr const char* kText[] = {"",           "One Pair",    "Two Pair",
                                            "Three Dice", "Full House!", "Four Dice",
                                            "Five!",      "Straight!!!"};
    // Indexed by the hand's value, like kText; a full house pops larger (1.6) than four dice
    // (1.4).
    static constexpr float kScale[] = {1.0f, 0.8f, 1.0f, 1.2f, 1.6f, 1.4f, 2.0f, 1.8f};
    int r = static_cast<int>(role);
    Node& n = label->node();
    // An earlier pop-up still running would go on changing the scale that is reset below.
    engine().tweens().killTarget(&n);
    n.localScale = view.ScaleSmall;
    label->style.color = view.fontCol;
    label->text = kText[r];
    engine().tweens().scale(&n, kScale[r], 0.5f).ease(Ease::OutBack);
}

// With dice 0, 1 and 5 unlocked at 3, 4 and 2, the label reads "3  +  4  x  2".
void DiceRollView::DamageText_Single(const std::array<BigInteger, 8>& dmg) {
    std::string s;
    for (int i = 0; i < 8; ++i) {
        if (!unlocked(i)) continue;
        if (i > 0) s += i <= 4 ? "  +  " : "  x  ";
        s += main->getDigit(dmg[i], 0);
    }
    if (view.txtDmg) view.txtDmg->text = s;
}

void DiceRollView::DamageText(const BigInteger& damage) {
    Text* label = view.txtTotalDmg;
    if (!label) return;
    Node& n = label->node();
    // Back to rest first, so a label caught in mid-jump starts from its own spot.
    n.localPosition = {0, -24, 0};
    label->text = main->getDigit(damage, 0);
    engine().tweens().jump(&n, {0, -24, 0}, 40, 1, 0.5f).ease(Ease::OutBounce);
}

void DiceRollView::stopBounce() {
    for (Tween& t : DiceBounceTweener) t.kill(false);
    DiceBounceTweener.clear();
}

void DiceRollView::showRollTime(float seconds) {
    if (view.RollSlider) view.RollSlider->setValue(seconds);
}

// As the interval is the slider's maximum, showRollTime can pass plain seconds.
void DiceRollView::showRollInterval(float seconds) {
    if (view.RollSlider) view.RollSlider->setMaxValue(seconds);
}
