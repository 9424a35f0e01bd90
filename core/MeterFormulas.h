// The arithmetic of the treasure chest meter, the dimension meter and the dimension move, as
// pure functions: the rewards feature applies them to the record and shows the result.
#pragma once

#include <span>

#include "platform/BigInteger.h"

class UserData;

// Points one chest step (a die evolution) adds to the chest meter.
inline constexpr int kChestStep = 100;

// What the chest meter must reach at chest level chestLv: 100 at level 1, from level 2 on
// (3 L + 104)^(L - 1) / 100^(L - 2), less each held discount in percent (in order) and 5 % per
// BP shop level of the chest item. Single precision, as the meter shows it.
float chestRequirement(int chestLv, std::span<const int> heldDiscounts, int bpChestLv);

struct ChestProgress {
    int meter = 0;  // ChestMeter
    int num = 0;    // ChestNum, chests waiting
    int lv = 1;     // ChestLv
    bool operator==(const ChestProgress&) const = default;
};
// Whether a meter at this value pays a chest against the requirement.
inline bool chestFull(int meter, float requirement) {
    return requirement <= static_cast<float>(meter);
}
// A paid chest: the requirement leaves the meter (whole points), one more chest, next level.
ChestProgress chestLevelUp(ChestProgress p, float requirement);

// The gold this dimension's meter aims at: 1,500,000 x 3^dimengeon.
BigInteger dimensionTarget(int dimengeon);

struct DimensionProgress {
    BigInteger thisGameGold;  // gold of this dimension so far
    BigInteger dimVal;        // the meter in percent, past 100 once the target is reached
    bool operator==(const DimensionProgress&) const = default;
};
// A kill paying gold: below the target the meter is the share of the target in whole percent;
// from the target on each kill adds a third of the gold's leading digit (at least 1).
DimensionProgress dimensionMeterStep(DimensionProgress p, const BigInteger& gold,
                                     const BigInteger& target);
// The meter is full (the move to the next dimension is open) from 100 % on.
bool dimensionFull(const BigInteger& dimVal);
// The lasting bonus after a move: the overflow above 100 % joins it (nothing below 100 %).
BigInteger dimensionBonusAfterMove(const BigInteger& dimXp, const BigInteger& dimVal);
// The move itself on the player record: this dimension's gold, stages, chests, hand levels and
// meter start again, the bonus grows and the dimension count goes up. Dice and equipment are
// reset by their own records.
void applyDimensionMove(UserData& d);
