// Counters at their largest value stay there: BP paid by the day's login, a goal and a store
// pack, rolls and defeats counted in play, on screen and on disk.
#include <gtest/gtest.h>

#include <climits>

#include "SceneFixture.h"
#include "options/Purchasing.h"

namespace {

TEST(Counters, BpAndCountsStopAtTheirLimit) {
    SceneGame g([](SaveStore& s) {
        UserData u(&s);
        u.LoadUserData();
        u.bp = INT_MAX - 1;
        u.stageMax = 10;  // a goal met: its BP is paid at the start
        u.HandRoll = INT_MAX;
        u.totalDestroyMonster = INT_MAX;
        u.SaveUserData();
    });
    g.enterBattle();
    g.game.stepSeconds(3);  // the day's login bonus and the goal's BP
    EXPECT_EQ(g.data().bp, INT_MAX);
    auto* shop = g.game.node("Canvas/Panels/Purchase")->getComponent<Purchasing>();
    EXPECT_TRUE(shop->onPurchaseComplete(std::string("dicebattle.bp50")));
    EXPECT_EQ(g.data().bp, INT_MAX);
    g.data().AutoNextStage = false;
    const auto& defeats = g.monster().destroyMonster->DestroyList;
    for (int i = 0; i < 60 * 60 && defeats[0] == 0; ++i) g.game.stepFrames(1);
    ASSERT_GT(defeats[0], 0);  // rolled and won
    EXPECT_EQ(g.data().HandRoll, INT_MAX);
    EXPECT_EQ(g.data().totalDestroyMonster, INT_MAX);
    ASSERT_TRUE(gameContext(g.game.engine())->store->flush());
    UserData saved(gameContext(g.game.engine())->store.get());
    saved.LoadUserData();
    EXPECT_EQ(saved.bp, INT_MAX);
    EXPECT_EQ(saved.HandRoll, INT_MAX);
}

}  // namespace
