// What survives when the process is killed (no quit hooks) right after something that must
// last: each such change is saved when it happens, not at the next orderly quit.
#include <gtest/gtest.h>

#include "KilledProcess.h"

namespace {

TEST(KilledProcess, RightAfterADefeatTheRewardAndTheCountAreOnDisk) {
    SceneGame g;
    g.enterBattle();
    for (int i = 0; i < 60 * 60 && g.data().totalDestroyMonster == 0; ++i) g.game.stepFrames(1);
    ASSERT_EQ(g.data().totalDestroyMonster, 1);
    KilledSnapshot killed(g);  // in the very frame the defeat was paid
    UserData saved = killed.user();
    EXPECT_EQ(saved.totalDestroyMonster, 1);
    EXPECT_GT(saved.gold, BigInteger(0));
    EXPECT_EQ(saved.gold, g.data().gold);
    EXPECT_EQ(saved.totalGold, g.data().totalGold);
    ASSERT_FALSE(killed.defeats().empty());
    EXPECT_EQ(killed.defeats()[0], 1);
}

TEST(KilledProcess, RightAfterAPurchaseTheLevelAndThePriceAreOnDisk) {
    SceneGame g;
    g.enterBattle();
    g.data().gold = 100000;
    g.data().SaveUserData();
    g.game.tap("Canvas/DiceButton").stepSeconds(0.6);
    const std::int64_t lv = g.main().records().dice->dices[0].lv;
    g.game.tap("Canvas/DicePanel/Row0/Button");
    ASSERT_GT(g.main().records().dice->dices[0].lv, lv);
    ASSERT_LT(g.data().gold, BigInteger(100000));
    KilledSnapshot killed(g);
    EXPECT_EQ(killed.dice().dices[0].lv, g.main().records().dice->dices[0].lv);
    EXPECT_EQ(killed.user().gold, g.data().gold);  // the level is not had for free
}

TEST(KilledProcess, RightAfterAGoalItsFlagAndItsBpAreOnDiskWithTheStory) {
    SceneGame g;
    g.enterBattle();
    g.game.stepSeconds(3);
    const int bp = g.data().bp;
    g.data().stageMax = 10;  // the goal for stage 10 is met
    g.game.stepFrames(1);
    ASSERT_EQ(g.data().bp, bp + 1);
    KilledSnapshot killed(g);
    EXPECT_EQ(killed.user().bp, bp + 1);
    EXPECT_EQ(killed.achievments().AchievmentList,
              g.main().records().achievmentData->AchievmentList);
    EXPECT_EQ(killed.equips().Equips.size(), g.main().records().equip->Equips.size());
    EXPECT_TRUE(killed.story().read(0));  // the opening story, read before the battle
}

}  // namespace
