// Die strength, damage of a roll and the hand multiplier.
#include <gtest/gtest.h>

#include "FormulaFixture.h"

namespace {

struct StrengthCase {
    int die;
    std::int64_t lv;
    long long factor;
};

// Die 0 at level 150 has one full hundred and 50 over: 1 * 10 * 10 + 10 * 50 = 600. Dice 5 to 7
// give the same at level 11 as at level 10, so a single level need not raise them.
TEST(DieStrength, FollowsTheLevelTable) {
    const StrengthCase cases[] = {
        {0, 1, 1},      {0, 99, 99},    {0, 100, 100},   {0, 101, 110}, {0, 150, 600},
        {0, 199, 1090}, {0, 200, 2000}, {0, 300, 30000}, {4, 10, 160},  {5, 9, 1},
        {6, 9, 2},      {7, 9, 4},      {5, 10, 10},     {6, 10, 20},   {7, 10, 40},
        {5, 11, 10},    {6, 11, 20},    {7, 11, 40},     {5, 35, 30},   {6, 35, 60},
        {7, 35, 120},   {0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh game for each case, so no strength stored by an earlier case can satisfy the
        // check.
        FormulaGame g;
        g.dice.dices[c.die].lv = c.lv;
        EXPECT_EQ(g.f.getMulti(c.die), BigInteger(c.factor)) << "die " << c.die << " lv " << c.lv;
        // The call must also leave its result in Dice_Multi, so this check comes after it.
        EXPECT_EQ(g.f.Dice_Multi[c.die], BigInteger(c.factor)) << "stored for die " << c.die;
    }
}

// High levels against the sum as written: q * 10^q * (10 P) + P * 10^q * r.
TEST(DieStrength, HighLevelsMatchTheWrittenSum) {
    // Factor of each of the dice 0 to 4. For die 0 at level 100 the sum is 1 * 10 * 10 + 0 = 100,
    // as in the table above.
    const int P[] = {1, 2, 4, 8, 16};
    for (int die = 0; die < 5; ++die) {
        // Level 99999 gives q = 999 and r = 99, a strength of over a thousand digits that no
        // built-in integer holds.
        for (std::int64_t lv : {100, 4999, 5000, 8885, 20001, 99999}) {
            FormulaGame g;
            g.dice.dices[die].lv = lv;
            const int q = static_cast<int>(lv / 100), r = static_cast<int>(lv % 100);
            const BigInteger written =
                BigInteger(q) * BigInteger::Pow(10, q) * BigInteger(10 * P[die]) +
                BigInteger(P[die]) * BigInteger::Pow(10, q) * BigInteger(r);
            EXPECT_EQ(g.f.getMulti(die), written) << "die " << die << " lv " << lv;
        }
    }
}

// Level 0 makes a face die worth 0 but a multiplier die worth 1, the neutral value in a product.
TEST(DieStrength, NullDiceRecordMeansLevelZero) {
    BattleFormulas f;
    EXPECT_EQ(f.getMulti(0), BigInteger(0));
    EXPECT_EQ(f.getMulti(5), BigInteger(1));
    EXPECT_EQ(f.getMulti(8), BigInteger(0));  // no such die; nothing stored
}

// Die 0 at level 5 and die 1 at level 3 both showing 4: a one pair with HandLv[1] = 3.
struct ExampleRoll : ::testing::Test {
    FormulaGame g;
    // The first five slots are summed and the last three multiplied, so 0 and 1 are their neutral
    // values.
    std::array<BigInteger, 8> dmg{0, 0, 0, 0, 0, 1, 1, 1};
    void SetUp() override {
        g.level(0, 5);
        g.level(1, 3);
        g.user.HandLv[1] = 3;
        dmg[0] = g.f.getDamage(4, 0);
        dmg[1] = g.f.getDamage(4, 1);
    }
};

// Die 0 gives 4 * 5 = 20 and die 1 gives 4 * 3 * 2 = 24. Two levels above the first add 12 each to
// the hand's 120, making 144 percent, and 44 * 144 / 100 = 63.36 is cut to 63.
TEST_F(ExampleRoll, DamagesAndTotal) {
    EXPECT_EQ(dmg[0], BigInteger(20));
    EXPECT_EQ(dmg[1], BigInteger(24));
    EXPECT_EQ(g.f.getHandMulti(1), BigInteger(144));
    EXPECT_EQ(g.f.getTotalDamage(dmg, Hand::OnePair, 0), BigInteger(63));
}

// The 2 on die 5 doubles the sum: 88 * 144 / 100 = 126.72, cut to 126. 3150 is 126 * 25 and 1575
// is half that; 126.72 * 25 would be 3168, so the fraction must go before the last factors.
TEST_F(ExampleRoll, MultiplierDieDimensionAndDamageRush) {
    g.level(5, 1);
    dmg[5] = g.f.getDamageMulti(2, 5);
    EXPECT_EQ(g.f.getTotalDamage(dmg, Hand::OnePair, 0), BigInteger(126));
    g.user.dim_xp = 250;
    EXPECT_EQ(g.f.getTotalDamage(dmg, Hand::OnePair, 1), BigInteger(3150));
    EXPECT_EQ(g.f.getTotalDamage(dmg, Hand::OnePair, 2), BigInteger(1575));
}

TEST_F(ExampleRoll, BpShopDamageLevelTruncatesEachDie) {
    g.user.BPShopLv[0] = 3;
    EXPECT_EQ(g.f.getDamage(4, 0), BigInteger(21));
    EXPECT_EQ(g.f.getDamage(4, 1), BigInteger(25));
}

TEST_F(ExampleRoll, EquipmentMultipliesTheRightDice) {
    g.own(0);      // die 0 x4
    g.own(12, 2);  // die 0 x4 again (bought copy)
    g.own(6);      // every face die x15/10
    g.own(5);      // every multiplier die x3
    g.level(5, 1);
    // Die 0: 20 * 4 * 4 * 15 / 10 = 480. Die 1 gets only the shared factor, 24 * 15 / 10 = 36, and
    // die 5 gives 2 * 3 = 6.
    EXPECT_EQ(g.f.getDamage(4, 0), BigInteger(480));
    EXPECT_EQ(g.f.getDamage(4, 1), BigInteger(36));
    EXPECT_EQ(g.f.getDamageMulti(2, 5), BigInteger(6));
}

TEST(TotalDamage, DamageAchievementsSumInSinglePrecision) {
    // The sum 1 + 0.05 in single precision, times 100, truncates to 104.
    float x = 1.0f;
    x += 5 * 0.01f;
    EXPECT_EQ(static_cast<int>(x * 100.0f), 104);

    struct Case {
        std::vector<int> args;
        long long total;
    };
    // One 10 gives 110 but two 5s give 109, because each addition rounds on its own. Adding whole
    // percents first would change these totals.
    const Case cases[] = {{{5}, 104}, {{10}, 110}, {{5, 5}, 109}, {{}, 100}};
    for (const auto& c : cases) {
        FormulaGame g;
        for (std::size_t k = 0; k < c.args.size(); ++k) g.hold(11 + static_cast<int>(k), c.args[k]);
        g.hold(10, 50);  // outside the damage group
        g.hold(17, 50);
        // A damage of 100 with neutral multipliers and the hand none makes the total read as the
        // percentage itself.
        const std::array<BigInteger, 8> dmg{100, 0, 0, 0, 0, 1, 1, 1};
        EXPECT_EQ(g.f.getTotalDamage(dmg, Hand::none, 0), BigInteger(c.total)) << c.args.size();
    }
}

TEST(TotalDamage, ProductOfMultiplierDiceAndBpShop) {
    FormulaGame g;
    g.user.BPShopLv[6] = 2;  // x110/100
    const std::array<BigInteger, 8> dmg{10, 20, 30, 40, 0, 2, 3, 1};
    // The sum 100 times 2 * 3 * 1 is 600, and 110 percent of it is 660.
    EXPECT_EQ(g.f.getTotalDamage(dmg, Hand::none, 0), BigInteger(660));
}

TEST(HandMulti, HandAchievementsAddWholePoints) {
    // Each full 100 adds one point to the base of 100: 150 gives 101, and 99 adds nothing, so the
    // division truncates instead of rounding.
    const std::pair<int, long long> cases[] = {{50, 100}, {150, 101}, {250, 102}, {99, 100}};
    for (const auto& [arg, percent] : cases) {
        FormulaGame g;
        g.hold(25, arg);
        EXPECT_EQ(g.f.getHandMulti(0), BigInteger(percent)) << "arg " << arg;
    }
}

TEST(HandMulti, LevelsEquipmentAndBpShop) {
    FormulaGame g;
    g.user.HandLv[7] = 11;  // 8600 + 860 * 10
    EXPECT_EQ(g.f.getHandMulti(7), BigInteger(17200));
    g.own(9);
    g.own(45);
    // The two items together multiply by 25: 17200 * 25 = 430000. The shop level then adds 2
    // percent, giving 438600, and the hand none goes from 100 to 2500 to 2550.
    EXPECT_EQ(g.f.getHandMulti(7), BigInteger(430000));
    g.user.BPShopLv[1] = 1;  // x102/100
    EXPECT_EQ(g.f.getHandMulti(7), BigInteger(438600));
    // The hand none is raised too.
    EXPECT_EQ(g.f.getHandMulti(0), BigInteger(2550));
}

TEST(HandMulti, NullRecordsUseTheBaseTable) {
    BattleFormulas f;
    const long long base[] = {100, 120, 160, 480, 900, 3600, 12000, 8600};
    for (int h = 0; h < 8; ++h) EXPECT_EQ(f.getHandMulti(h), BigInteger(base[h]));
    const std::array<BigInteger, 8> dmg{7, 0, 0, 0, 0, 1, 1, 1};
    // Without records nothing raises the damage: 7 at 100 percent stays 7.
    EXPECT_EQ(f.getTotalDamage(dmg, Hand::none, 0), BigInteger(7));
}

}  // namespace
