// The chest and dimension arithmetic on its own: requirement by level, paying a chest, the
// dimension meter's two regimes and the move's bonus.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/MeterFormulas.h"
#include "save/UserData.h"

TEST(ChestRequirement, ByLevelDiscountsAndShopLevel) {
    struct Case {
        int lv;
        std::vector<int> held;
        int bp;
        float want;
    };
    const Case cases[] = {
        {1, {}, 0, 100},    {2, {}, 0, 110},
        {3, {}, 0, 127},    {5, {}, 0, 200},
        {10, {}, 0, 1392},  {0, {}, 0, 100},
        {1, {10}, 3, 100},  // level 1 takes no modifier
        {2, {10}, 0, 99},   {2, {10, 50}, 0, 49.5f},
        {2, {}, 1, 104.5f}, {2, {}, 2, 110 * 0.95f * 0.95f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(chestRequirement(c.lv, c.held, c.bp), c.want, c.want * 1e-5f)
            << "level " << c.lv << " bp " << c.bp;
    EXPECT_TRUE(std::isinf(chestRequirement(200, {}, 0)));  // beyond a float
}

TEST(ChestLevelUp, PaysWholePointsAndCarriesTheRest) {
    EXPECT_FALSE(chestFull(99, 100));
    EXPECT_TRUE(chestFull(100, 100));
    EXPECT_TRUE(chestFull(127, 126.9f));
    EXPECT_EQ(chestLevelUp({100, 0, 1}, 100), (ChestProgress{0, 1, 2}));
    EXPECT_EQ(chestLevelUp({200, 1, 2}, 110), (ChestProgress{90, 2, 3}));
    // A fractional requirement leaves its whole part only.
    EXPECT_EQ(chestLevelUp({300, 2, 4}, 156.6f), (ChestProgress{144, 3, 5}));
}

TEST(DimensionMeter, ShareBelowTheTargetThenLeadingDigitSteps) {
    const BigInteger target = dimensionTarget(0);
    EXPECT_EQ(target, BigInteger(1500000));
    EXPECT_EQ(dimensionTarget(2), BigInteger(13500000));
    struct Case {
        long long gold0, val0, gold;
        long long wantGold, wantVal;
    };
    const Case cases[] = {
        {0, 0, 750000, 750000, 50},           // half the target
        {0, 0, 14999, 14999, 0},              // below one percent
        {1000000, 66, 499999, 1499999, 99},   // just short: still the share
        {1000000, 97, 900000, 1900000, 100},  // crosses: +9/3
        {2000000, 100, 5000, 2005000, 101},   // leading 5: +1
        {2000000, 100, 0, 2000000, 101},      // nothing paid past the target adds 1
        {2000000, 120, 2000, 2002000, 121},   // leading 2: a third rounds to 0, counts 1
    };
    for (const Case& c : cases) {
        DimensionProgress p = dimensionMeterStep({c.gold0, c.val0}, BigInteger(c.gold), target);
        EXPECT_EQ(p.thisGameGold, BigInteger(c.wantGold)) << c.gold0 << " + " << c.gold;
        EXPECT_EQ(p.dimVal, BigInteger(c.wantVal)) << c.gold0 << " + " << c.gold;
    }
    // A target under 100 has no percent step: the meter stays at 0 below it.
    EXPECT_EQ(dimensionMeterStep({0, 0}, BigInteger(10), BigInteger(50)).dimVal, BigInteger(0));
}

TEST(DimensionMove, FullFromAHundredAndTheOverflowJoinsTheBonus) {
    EXPECT_FALSE(dimensionFull(99));
    EXPECT_TRUE(dimensionFull(100));
    EXPECT_EQ(dimensionBonusAfterMove(0, 135), BigInteger(35));
    EXPECT_EQ(dimensionBonusAfterMove(40, 100), BigInteger(40));
    EXPECT_EQ(dimensionBonusAfterMove(40, 60), BigInteger(40));  // shown before the meter fills

    UserData d(nullptr);
    d.gold = 12345;
    d.stage = 9;
    d.dim_xp = 10;
    d.dim_val = 135;
    d.ChestMeter = 50;
    d.ChestNum = 2;
    d.ChestLv = 4;
    d.thisGameGold = 9999999;
    d.HandLv = {1, 5, 5, 5, 5, 5, 5, 5};
    d.bp = 40;
    d.BPShopLv[0] = 2;
    applyDimensionMove(d);
    EXPECT_EQ(d.gold, BigInteger(0));
    EXPECT_EQ(d.stage, 1);
    EXPECT_EQ(d.dim_xp, BigInteger(45));
    EXPECT_EQ(d.dim_val, BigInteger(0));
    EXPECT_EQ(d.ChestMeter, 0);
    EXPECT_EQ(d.ChestNum, 0);
    EXPECT_EQ(d.ChestLv, 1);
    EXPECT_EQ(d.thisGameGold, BigInteger(0));
    EXPECT_EQ(d.HandLv[3], 1);
    EXPECT_EQ(d.dimengeon, 1);
    EXPECT_EQ(d.bp, 40);  // what lasts stays
    EXPECT_EQ(d.BPShopLv[0], 2);
}
