// What a defeat shows and what it pays: the reward feedback of the first kill, the next
// monster's fade-in that nothing may leave see-through, and kills that a reset closes out.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "core/GameEvents.h"
#include "platform/CanvasSize.h"
#include "platform/Transform.h"

namespace {

// A killing hit with the roll timer held, so only this one lands.
void killMonster(SceneGame& g) {
    Monster& m = g.monster();
    g.main().RollCounter = -1000;
    m.isDamage = true;
    m.HitEffectComplete(m.hp, Hand::none);
}

Image& monsterPicture(SceneGame& g) { return *g.monster().image; }

}  // namespace

TEST(DefeatFeedback, TheFirstKillAfterLoadingShowsTheGoldAndCoinsThatReachTheIcon) {
    // On a wide phone the gold counter keeps to the top-left corner, away from its layout spot.
    setCanvasSize(canvasSizeForAspect(2400.0f / 1080));
    {
        SceneGame g;
        g.enterBattle();
        killMonster(g);
        g.game.stepSeconds(0.5);  // the death animation ends, the reward shows
        ASSERT_EQ(g.data().totalDestroyMonster, 1);
        Node* gain = g.game.node("Canvas/GoldRoot/GoldGain");
        Node* coin = g.game.node("Canvas/Coins/Coin0");
        g.game.stepFrames(2);
        EXPECT_TRUE(gain->activeSelf());
        EXPECT_EQ(g.game.textAt("Canvas/GoldRoot/GoldGain").substr(0, 1), "+");
        EXPECT_TRUE(coin->activeSelf());
        // After the jump (0.6 s) and the flight (0.3 s) the coin sits on the icon.
        g.game.stepSeconds(0.85);
        ASSERT_TRUE(coin->activeSelf());
        Vec2 at = worldTransform(*coin).pos;
        Vec2 icon = worldTransform(*g.game.node("Canvas/GoldBox/Icon")).pos;
        EXPECT_NEAR(at.x, icon.x, 2);
        EXPECT_NEAR(at.y, icon.y, 2);
        g.game.stepSeconds(0.5);
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_FALSE(gain->activeSelf());
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(DefeatFeedback, NothingThatCutsTheFadeInLeavesTheMonsterSeeThrough) {
    SceneGame g;
    g.enterBattle();
    Monster& m = g.monster();
    // A stage button pressed just after a defeat (the new monster is half faded in).
    killMonster(g);
    g.game.stepSeconds(0.45);
    ASSERT_EQ(g.data().totalDestroyMonster, 1);
    g.game.stepSeconds(0.1);
    ASSERT_LT(monsterPicture(g).color.a, 0.9f);
    m.PressStageMoveButton(1);
    ASSERT_EQ(g.data().stage, 2);
    g.game.stepSeconds(1);
    EXPECT_FLOAT_EQ(monsterPicture(g).color.a, 1);
    // A flashing hand during the fade-in: pure red at full alpha, then white.
    for (Hand h : {Hand::FullHouse, Hand::FiveCard, Hand::Straight}) {
        killMonster(g);
        g.game.stepSeconds(0.5);
        ASSERT_LT(monsterPicture(g).color.a, 0.9f);
        m.Damage(BigInteger(0), h);
        g.game.stepFrames(1);
        Color c = monsterPicture(g).color;
        EXPECT_FLOAT_EQ(c.a, 1) << static_cast<int>(h);
        EXPECT_GT(c.r, 0.95f);
        EXPECT_LT(c.g, 0.2f);
        g.game.stepSeconds(1.5);
        c = monsterPicture(g).color;
        EXPECT_FLOAT_EQ(c.a, 1) << static_cast<int>(h);
        EXPECT_FLOAT_EQ(c.g, 1) << static_cast<int>(h);
    }
}

TEST(DefeatFeedback, AKillUnderWayWhenAResetIsConfirmedPaysNothingIntoTheNewRun) {
    for (bool hard : {false, true}) {
        SceneGame g;
        g.enterBattle();
        g.data().stage = 150;
        g.monster().stageMove(0);
        g.data().dim_val = 120;
        g.data().gold = 5000;
        g.main().ShowDimengeonResetAlert();
        const int defeats = g.data().totalDestroyMonster;
        killMonster(g);  // the kill's death animation runs when the move is confirmed
        g.game.stepSeconds(0.2);
        const BigInteger goldShown = g.data().gold;
        if (hard)
            g.main().HardReset();
        else
            g.game.tap("Canvas/DimengeonResetAlert/Panel/Yes");
        // The old screen stays as it was under the fade, and a second press changes nothing.
        g.game.stepSeconds(0.3);
        EXPECT_EQ(g.data().gold, goldShown) << hard;
        EXPECT_EQ(g.data().stage, 150) << hard;
        if (!hard) {
            EXPECT_THROW(g.game.tap("Canvas/DimengeonResetAlert/Panel/Yes"), TapError);
            g.main().DimengeonReset();
        }
        g.game.stepSeconds(2);
        if (hard) {
            EXPECT_EQ(g.game.engine().activeSceneName(), "title");
            g.game.loadScene("MainGame");
            g.game.stepFrames(3);
        }
        ASSERT_EQ(g.game.engine().activeSceneName(), "MainGame");
        UserData& d = g.data();
        EXPECT_EQ(d.gold, BigInteger(0)) << hard;
        EXPECT_EQ(d.stage, 1) << hard;
        EXPECT_EQ(d.thisGameGold, BigInteger(0)) << hard;
        EXPECT_EQ(d.dimengeon, hard ? 0 : 1) << hard;
        EXPECT_EQ(d.totalDestroyMonster, hard ? 0 : defeats) << hard;
    }
}

TEST(DefeatFeedback, ADefeatIsPublishedOnceAndSavesThePlayerRecordOnce) {
    SceneGame g;
    g.enterBattle();
    g.game.stepSeconds(1);
    SaveStore& store = *gameContext(g.game.engine())->store;
    int published = 0;
    BigInteger paid;
    Subscription s = g.main().events().subscribe<DefeatPaid>([&](const DefeatPaid& e) {
        ++published;
        paid = e.gold;
    });
    const BigInteger gold = g.data().gold;
    const std::uint64_t saves = store.writesAsked("UserData");
    killMonster(g);
    g.game.stepSeconds(0.5);  // the death animation ends and the reward is paid
    ASSERT_EQ(g.data().totalDestroyMonster, 1);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(g.data().gold, gold + paid);
    EXPECT_EQ(store.writesAsked("UserData"), saves + 1);
}
