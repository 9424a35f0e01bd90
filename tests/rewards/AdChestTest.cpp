// The advert chest: opens after its wait, pays only a video watched to the end.
#include <gtest/gtest.h>

#include "rewards/AD_Chest.h"
#include "services/AdService.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {
AD_Chest& chest(SceneGame& g) {
    return *g.game.node("Canvas/MenuBar/ADChest")->getComponent<AD_Chest>();
}
}  // namespace

TEST(AdChest, OpensAfterItsWaitAndPaysOnlyAWatchedVideo) {
    SceneGame g;
    g.enterBattle();
    AD_Chest& c = chest(g);
    float wait = c.ChestEnableCounter;
    EXPECT_GE(wait, 160);
    EXPECT_LE(wait, 259);
    g.game.tap("Canvas/MenuBar/ADChest");  // closed: nothing happens
    EXPECT_FALSE(panelIsOpen(g.game.node("Canvas/Panels/ADAlert")));
    g.game.stepSeconds(wait - c.counter - 0.5);
    EXPECT_FALSE(c.isChestEnable);
    g.game.stepSeconds(1);
    EXPECT_TRUE(c.isChestEnable);

    // Closed early: nothing paid, the chest stays available.
    UserData before = g.data();
    g.game.tap("Canvas/MenuBar/ADChest");
    EXPECT_TRUE(panelIsOpen(g.game.node("Canvas/Panels/ADAlert")));
    g.game.tap("Canvas/Panels/ADAlert/Watch");
    g.game.stepSeconds(1);
    ASSERT_NE(g.game.node("RewardedVideo"), nullptr);
    g.game.tap("RewardedVideo/Close");
    g.game.stepSeconds(10);
    EXPECT_EQ(g.game.node("RewardedVideo"), nullptr);
    EXPECT_TRUE(c.isChestEnable);
    EXPECT_TRUE(c.isPlayMovie);
    EXPECT_EQ(g.data().bp, before.bp);
    EXPECT_EQ(g.data().ChestNum, before.ChestNum);
    EXPECT_EQ(g.main().ChestBonusType, 0);

    // Watched to the end: one reward, the pop-up, a new wait. Either rush's music is made
    // ready while the video plays (the browser decodes it in the background).
    g.game.tap("Canvas/Panels/ADAlert/Watch");
    EXPECT_GE(g.game.audio().prepareCount("DamageRush"), 1);
    EXPECT_GE(g.game.audio().prepareCount("GoldRush"), 1);
    g.game.stepSeconds(6);
    EXPECT_FALSE(c.isChestEnable);
    EXPECT_FALSE(AdService::find(g.game.engine())->videoFinished);
    EXPECT_FALSE(panelIsOpen(g.game.node("Canvas/Panels/ADAlert")));
    Node* popup = g.game.node("UICanvas/AchievmentGet");
    ASSERT_NE(popup, nullptr);
    Node* title = popup->findDescendant("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Text>()->text, "ボーナス獲得！");
    EXPECT_LT(c.counter, 2.0f);  // the wait starts again from the payment
    EXPECT_GE(c.ChestEnableCounter, 160);
}

TEST(AdChest, TheSevenOutcomesAndTheirTexts) {
    SceneGame g;
    g.enterBattle();
    AD_Chest& c = chest(g);
    UserData& d = g.data();
    BigInteger monsterGold = g.main().mon_object->gold;
    BigInteger run = d.thisGameGold;
    EXPECT_EQ(c.applyOutcome(0, 0), "+ " + g.main().getDigit(monsterGold * 100, 0) + "G！");
    EXPECT_EQ(d.gold, monsterGold * 100);
    EXPECT_EQ(d.totalGold, monsterGold * 100);
    EXPECT_EQ(d.thisGameGold, run);  // not toward the dimension target
    EXPECT_EQ(c.applyOutcome(1, 3), "宝箱 3個！");
    EXPECT_EQ(d.ChestNum, 3);
    g.game.stepFrames(1);  // the chest meter's label follows the record
    EXPECT_EQ(g.game.textAt("Canvas/Meters/ChestNum"), "x 3");
    int bp = d.bp;
    EXPECT_EQ(c.applyOutcome(2, 10), "BP+10！");
    EXPECT_EQ(d.bp, bp + 10);
    const char* rush[] = {"30秒間 ダメージ10倍！", "60秒間 ダメージ5倍！", "30秒間 ゴールド10倍！",
                          "60秒間 ゴールド5倍！"};
    for (int r = 3; r <= 6; ++r) {
        EXPECT_EQ(c.applyOutcome(r, 0), rush[r - 3]);
        EXPECT_EQ(g.main().ChestBonusType, r - 2);
    }
    // Many draws: counts stay within 1..3 chests and 1..10 BP.
    for (int i = 0; i < 300; ++i) {
        int before = d.ChestNum, bpBefore = d.bp;
        c.getChest();
        EXPECT_TRUE(d.ChestNum == before || (d.ChestNum - before >= 1 && d.ChestNum - before <= 3));
        EXPECT_TRUE(d.bp == bpBefore || (d.bp - bpBefore >= 1 && d.bp - bpBefore <= 10));
    }
}
