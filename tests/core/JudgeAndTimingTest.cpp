// Hand judgement, the roll interval and the bounce length.
#include <gtest/gtest.h>

#include "FormulaFixture.h"

namespace {

// Checks which hand eight dice values give, and how held achievements, owned equipment and shop
// levels shorten the roll interval and the bounce. The hand table unlocks the first dice of a
// fresh game, then judges the listed values, so a die's lock state and its value vary separately.
// The timing tests stack factors on one game and compare the product, starting from 4.0 for the
// roll and 1.0 for the bounce.
struct JudgeCase {
    const char* what;
    int unlocked;  // dice 0 .. unlocked-1 are unlocked, in order
    std::array<int, 8> dices;
    Hand hand;
};

TEST(Judge, Hands) {
    const JudgeCase cases[] = {
        {"full house", 8, {3, 3, 3, 5, 5, 2, 3, 4}, Hand::FullHouse},
        {"four dice", 8, {4, 4, 4, 4, 2, 1, 1, 1}, Hand::FourCard},
        {"five dice", 8, {6, 6, 6, 6, 6, 1, 1, 1}, Hand::FiveCard},
        {"two pair", 8, {1, 1, 2, 2, 3, 1, 1, 1}, Hand::TwoPair},
        {"one pair", 8, {1, 5, 2, 5, 3, 9, 9, 9}, Hand::OnePair},
        {"three dice", 8, {2, 6, 2, 1, 2, 9, 9, 9}, Hand::ThreeCard},
        {"zeros of locked dice never pair", 3, {5, 5, 5, 0, 0, 1, 1, 1}, Hand::ThreeCard},
        {"two locked dice", 4, {2, 2, 3, 3, 0, 1, 1, 1}, Hand::TwoPair},
        {"no multiplier dice: never straight", 5, {1, 2, 3, 4, 5, 1, 1, 1}, Hand::none},
        {"one multiplier locked, 2-6", 7, {2, 3, 4, 5, 6, 7, 9, 1}, Hand::Straight},
        {"one multiplier locked, 1-5", 7, {1, 2, 3, 4, 5, 7, 9, 1}, Hand::none},
        {"all multipliers high, 1-5", 8, {5, 3, 1, 2, 4, 10, 20, 30}, Hand::Straight},
        {"all multipliers high, 2-6", 8, {6, 2, 5, 3, 4, 10, 20, 30}, Hand::Straight},
        {"gap in the run", 8, {1, 2, 3, 4, 6, 10, 20, 30}, Hand::none},
        {"a repeated 1 breaks the run", 8, {2, 3, 4, 6, 1, 5, 1, 9}, Hand::none},
        {"a multiplier value completes the run", 8, {2, 3, 4, 6, 1, 5, 9, 9}, Hand::Straight},
    };
    for (const auto& c : cases) {
        // A new game per row starts with all dice locked, so no unlock carries over from the row
        // before.
        FormulaGame g;
        for (int i = 0; i < c.unlocked; ++i) g.dice.dices[i].enable = true;
        EXPECT_EQ(g.f.judge(c.dices), c.hand) << c.what;
    }
}

TEST(Judge, NullDiceRecordPairsNothing) {
    BattleFormulas f;
    EXPECT_EQ(f.judge({6, 6, 6, 6, 6, 1, 1, 1}), Hand::none);
    // Without a dice record the run 1 to 6 still counts, though the five sixes above pair nothing.
    EXPECT_EQ(f.judge({2, 3, 4, 5, 6, 1, 8, 8}), Hand::Straight);
}

TEST(RollTiming, NothingHeld) {
    FormulaGame g;
    EXPECT_FLOAT_EQ(g.f.computeRollWeight(), 4.0f);
    EXPECT_FLOAT_EQ(g.f.bounceDuration(), 1.0f);
    BattleFormulas bare;
    EXPECT_FLOAT_EQ(bare.computeRollWeight(), 4.0f);
    EXPECT_FLOAT_EQ(bare.bounceDuration(), 1.0f);
}

TEST(RollTiming, AchievementsEquipmentAndBpShop) {
    FormulaGame g;
    g.hold(37, 10);  // roll interval x0.9
    g.hold(43, 50);  // x0.5
    g.hold(36, 50);  // outside both groups
    g.hold(44, 50);
    g.own(8);
    // Slots 8 and 44 give one factor each, 0.8 * 0.8 = 0.64; status 2 does not apply its factor
    // twice.
    g.own(44, 2);            // x0.8 twice
    g.own(10);               // bounce x0.8
    g.user.BPShopLv[3] = 2;  // x0.95 twice
    // About 1.0397; had entries 36 or 44 counted, it would be half that or less.
    EXPECT_NEAR(g.f.computeRollWeight(), 4.0 * 0.9 * 0.5 * 0.64 * 0.9025, 1e-5);

    g.hold(17, 20);          // bounce x0.8
    g.hold(24, 10);          // x0.9
    g.user.BPShopLv[5] = 3;  // x0.95^3
    EXPECT_NEAR(g.f.bounceDuration(), 0.8 * 0.8 * 0.9 * 0.857375, 1e-5);
    // Held flags without a master entry give nothing.
    g.master.achievments.resize(20);
    // Entries 37 and 43 are gone while their flags stay set, so 0.9 and 0.5 drop out and 2.3104
    // remains.
    EXPECT_NEAR(g.f.computeRollWeight(), 4.0 * 0.64 * 0.9025, 1e-5);
}

}  // namespace
