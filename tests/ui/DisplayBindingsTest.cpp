/*
 * Checks how amounts turn into what the battle screen shows: the coins in a burst, the stage and
 * gold labels, and the floating gold gain. The coin count is asked of the controller directly,
 * while the others run in a battle scene where values are changed and frames stepped, since the
 * labels pick up a change only as frames pass.
 */
#include <gtest/gtest.h>

#include "tests/scene/SceneFixture.h"
#include "ui/DisplayBindings.h"

TEST(CoinBurst, MoreCoinsForBiggerAmounts) {
    CoinMoverController c;
    // The count is the number of digits less one, but at least 1 for a non-zero amount and at most
    // 11: 999 has three digits and gives 2, while the 21-digit amount stops at 11.
    const std::pair<const char*, int> cases[] = {{"0", 0},
                                                 {"1", 1},
                                                 {"99", 1},
                                                 {"100", 2},
                                                 {"999", 2},
                                                 {"1000", 3},
                                                 {"99999999999", 10},
                                                 {"100000000000", 11},
                                                 {"100000000000000000000", 11}};
    for (auto [amount, coins] : cases)
        EXPECT_EQ(c.coinCount(BigInteger::Parse(amount)), coins) << amount;
}

TEST(Labels, StageIsThePlainNumberAndGoldPopsOnEveryChange) {
    SceneGame g([](SaveStore& s) {
        UserData u(&s);
        u.stage = 182;
        u.stageMax = 182;
        u.showTutorial = 2;
        u.gold = BigInteger::Parse("123456789");
        u.SaveUserData();
    });
    g.enterBattle();
    g.game.stepFrames(2);
    EXPECT_EQ(g.game.textAt("Canvas/StageBox/Stage"), "182");
    EXPECT_EQ(g.game.textAt("Canvas/GoldBox/Gold"), "1.23億");

    Node* label = g.game.node("Canvas/GoldBox/Gold");
    g.game.stepSeconds(1);  // the first pop has settled
    // This label rests at a scale of 1.5, not 1, so a pop has to be measured against that.
    EXPECT_FLOAT_EQ(label->localScale.x, 1.5f);
    g.data().gold += 1;
    g.game.stepFrames(3);
    EXPECT_GT(label->localScale.y, 1.5f);  // popping
    // The second change lands while the first pop is still running. If a pop took the current
    // scale as its resting size, the label would end up larger than 1.5.
    g.data().gold += 1;
    g.game.stepFrames(1);
    g.game.stepSeconds(1);
    EXPECT_FLOAT_EQ(label->localScale.x, 1.5f);  // back at rest after both pops
    // Switching the digit style changes the unit from 億 to M; 1234567 is then cut to 1.23M.
    g.data().DigitTypeJpn = false;
    g.data().gold = BigInteger::Parse("1234567");
    g.game.stepFrames(2);
    EXPECT_EQ(g.game.textAt("Canvas/GoldBox/Gold"), "1.23M");
}

TEST(FloatingGold, ASecondAmountReplacesTheFirstUntilTheFadeHidesIt) {
    SceneGame g;
    g.enterBattle();
    auto* ga = g.game.node("Canvas/GoldRoot/GoldGain")->getComponent<getGoldAnimation>();
    ASSERT_NE(ga, nullptr);
    ga->StartAnimation(BigInteger(5));
    g.game.stepFrames(3);
    // Started three frames into the first animation. The text becomes +7G, not a sum of +12G, and
    // the node stays active.
    ga->StartAnimation(BigInteger(7));
    g.game.stepFrames(1);
    EXPECT_EQ(g.game.textAt("Canvas/GoldRoot/GoldGain"), "+7G");
    EXPECT_TRUE(ga->node().activeSelf());
    g.game.stepSeconds(1);
    EXPECT_FALSE(ga->node().activeSelf());
}
