// What the player sees of a roll: the dice row (locked, blank while bouncing, the drawn faces
// and multiplier values), the bounce itself, the hand name, the damage labels and the roll
// timer. The hub decides and computes the roll; this shows it on the battle screen's widgets.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "core/BattleView.h"
#include "core/Hand.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class GameMain;

class DiceRollView : public Component {
public:
    GameMain* main = nullptr;
    BattleView view;                       // filled by the scene builder
    std::vector<Tween> DiceBounceTweener;  // the running bounce, one entry per die

    // Shows a locked die as locked and an unlocked one at rest, when its state changed.
    void refreshDiceRow();
    // Blank faces and empty labels while the dice are in the air.
    void showBouncing();
    // One jump of duration seconds for every unlocked die, kept in DiceBounceTweener.
    Sequence bounce(float duration);
    // Stops a running bounce where it is (its completion does not run).
    void stopBounce();
    // The drawn faces and multiplier values on the unlocked dice.
    void showValues(const std::array<int, 8>& dices);
    void ShowJudge(Hand role);
    void DamageText_Single(const std::array<BigInteger, 8>& dmg);
    void DamageText(const BigInteger& damage);
    // The roll timer's slider: the time run and the interval it runs to.
    void showRollTime(float seconds);
    void showRollInterval(float seconds);

private:
    bool unlocked(int i) const;
    std::map<Node*, Vec3> diceHome_;
    std::array<int, 8> shownDieState_{-1, -1, -1, -1, -1, -1, -1, -1};
};
