/*
 * Computes the chest and dimension meters from values passed in; only applyDimensionMove writes to
 * a player record. The meter steps take a progress struct by value and return the changed copy,
 * which the caller must store.
 */
#include "core/MeterFormulas.h"

#include <cmath>

#include "save/Saturating.h"
#include "save/SaveLimits.h"
#include "save/UserData.h"

float chestRequirement(int chestLv, std::span<const int> heldDiscounts, int bpChestLv) {
    const int L = chestLv;
    if (L <= 1) return 100.0f;
    // Whole-number division drops the fraction: level 2 gives 110, level 3 gives 113 * 113 / 100 =
    // 127.
    BigInteger q = BigInteger::Pow(BigInteger(3 * L + 104), L - 1) / BigInteger::Pow(100, L - 2);
    float req = q.toFloat();
    for (int arg : heldDiscounts) req *= (1.0f - static_cast<float>(arg) * 0.01f);
    if (bpChestLv >= 1) req *= std::pow(0.95f, static_cast<float>(bpChestLv));
    return req;
}

ChestProgress chestLevelUp(ChestProgress p, float requirement) {
    // The cast drops the fraction, so a requirement of 104.5 takes 104 points and the rest stays
    // in the meter.
    p.meter -= static_cast<int>(requirement);
    p.num = saturating::add(p.num, 1);
    p.lv = saturating::add(p.lv, 1, savelimits::kMaxChestLv);
    return p;
}

BigInteger dimensionTarget(int dimengeon) {
    return BigInteger(1500000) * BigInteger::Pow(3, dimengeon);
}

DimensionProgress dimensionMeterStep(DimensionProgress p, const BigInteger& gold,
                                     const BigInteger& target) {
    p.thisGameGold += gold;
    if (p.thisGameGold >= target) {
        int n = static_cast<int>(gold.decimalLength());
        // Leaves the leading digit: 7500 gives 7, then 2 after the division by three; 200 gives 0,
        // raised to 1.
        BigInteger x = gold / BigInteger::Pow(10, n - 1);
        x = x / 3;
        if (x <= BigInteger(0)) x = 1;
        p.dimVal += x;
    } else {
        BigInteger per = target / 100;
        p.dimVal = per.isZero() ? BigInteger(0) : p.thisGameGold / per;
    }
    return p;
}

bool dimensionFull(const BigInteger& dimVal) { return dimVal >= BigInteger(100); }

BigInteger dimensionBonusAfterMove(const BigInteger& dimXp, const BigInteger& dimVal) {
    BigInteger over = dimVal - BigInteger(100);
    if (over < BigInteger(0)) over = 0;
    return dimXp + over;
}

void applyDimensionMove(UserData& d) {
    d.gold = 0;
    d.stage = 1;
    // Must run before dim_val is cleared: a meter at 130 adds 30.
    d.dim_xp = d.dim_xp + (d.dim_val - BigInteger(100));
    d.dim_val = 0;
    d.ChestMeter = 0;
    d.ChestNum = 0;
    d.ChestLv = 1;
    d.thisGameGold = 0;
    d.HandLv = {1, 1, 1, 1, 1, 1, 1, 1};
    d.dimengeon = saturating::add(d.dimengeon, 1, savelimits::kMaxDimengeon);
}
