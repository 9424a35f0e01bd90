// Achievements in the running battle: goals met at start, play time, several at once, the
// equipment count, rows without a type, BP across a reload and the bonuses through play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/GameApp.h"
#include "core/GameEvents.h"
#include "core/Monster.h"
#include "rewards/achievment.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {

// List positions in the shipped achievement list used below.
constexpr int kStage10 = 0;    // type 2, num 10, chest requirement -5 %
// Each number is both the id that held() looks up and the name of the row's node under Content,
// which is why one constant can go to held() and rowText() alike.
constexpr int kRolls10 = 11;   // type 1, num 10, damage +10 %
constexpr int kRolls100 = 12;  // type 1, num 100
constexpr int kPlay60 = 19;    // type 7, num 60 (minutes)
constexpr int kItem1 = 30;     // type 5, num 1
constexpr int kDefeat50 = 37;  // type 6, num 50: roll interval -3 %, die price x 95/100

// Builds the callback that prepares a saved record for SceneGame. It loads before editing and then
// saves, so a test names just the fields it cares about and the rest go back as they were loaded.
// The edit is captured by copy because the returned function outlives this call.
std::function<void(SaveStore&)> record(std::function<void(UserData&)> edit) {
    return [edit](SaveStore& s) {
        UserData d(&s);
        d.LoadUserData();
        edit(d);
        d.SaveUserData();
    };
}

// Loads the battle without stepping its first frame, so a test can look at that frame.
void loadBattle(SceneGame& g) {
    // The one step here brings the scene in; goals are not yet judged when this returns. The
    // caller's next stepFrames(1) is the frame in which a goal already met is expected to unlock.
    g.game.loadScene("MainGame");
    g.game.stepFrames(1);
    ASSERT_EQ(g.game.engine().activeSceneName(), "MainGame");
}

// Looks at the direct children of the Canvas and leaves out nodes already marked destroyed, which
// may still be in the list. The pointers own nothing, so use them only while the pop-ups are
// alive.
std::vector<Node*> popups(SceneGame& g) {
    std::vector<Node*> out;
    for (auto& c : g.game.engine().find("Canvas")->children())
        if (c->name == "AchievmentGet" && !c->isDestroyed()) out.push_back(c.get());
    return out;
}

std::string rowText(SceneGame& g, int row, const char* label) {
    return g.game.textAt("Canvas/Panels/Achievment/Content/" + std::to_string(row) + "/" + label);
}

// Asks the running battle's flags in memory. To check what was saved, a test has to open a second
// store on the data folder.
bool held(SceneGame& g, int id) { return g.main().records().achievmentData->held(id); }

achievment& screen(SceneGame& g) {
    return *g.game.node("Canvas/Panels/Achievment")->getComponent<achievment>();
}

constexpr const char* kStats = "Canvas/Panels/Options/Stats/";

std::string stat(SceneGame& g, const char* label) {
    std::string p = kStats;
    p += label;
    return g.game.textAt(p);
}

// Into the battle; the statistics labels live on the options screen.
void enterWithStats(SceneGame& g) {
    loadBattle(g);
    ASSERT_NE(g.game.node("Canvas/Panels/Options/Stats/opt_playtime"), nullptr);
    g.game.stepFrames(1);
    // The tutorial may or may not be up, depending on the record, so it is closed only when found;
    // the frame after the tap lets the closing take effect.
    if (g.game.node("TutorialCanvas")) {
        g.game.tap("TutorialCanvas/Panel/Close");
        g.game.stepFrames(1);
    }
}

}  // namespace

TEST(Achievment, AGoalMetBeforeTheSceneUnlocksInTheFirstFrameWithItsPopup) {
    SceneGame g(record([](UserData& d) { d.stageMax = 10; }));
    loadBattle(g);
    EXPECT_FALSE(held(g, kStage10));
    // Counted after the scene has loaded, so the later "+ 1" measures the unlock alone.
    int sounds = g.sounds("GetAchievment");
    g.game.stepFrames(1);
    EXPECT_TRUE(held(g, kStage10));
    // The whole balance is this goal's single BP, so no login bonus has been paid by this frame.
    EXPECT_EQ(g.data().bp, 1);
    EXPECT_EQ(g.sounds("GetAchievment"), sounds + 1);
    auto shown = popups(g);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->findDescendant("info")->getComponent<Text>()->text, "冒険のはじまり");
    EXPECT_EQ(shown[0]->findDescendant("present")->getComponent<Text>()->text, "BP +1");
    EXPECT_EQ(rowText(g, kStage10, "now"), "10");
    EXPECT_FLOAT_EQ(
        g.game.node("Canvas/Panels/Achievment/Content/0/Slider")->getComponent<Slider>()->value(),
        1.0f);
    // It waits for the screens that greet the start, then slides in and out.
    for (Node* r : g.game.engine().roots())
        for (Story* st : r->getComponentsInChildren<Story>()) st->skip();
    g.game.stepFrames(2);
    if (g.game.node("TutorialCanvas")) g.game.tap("TutorialCanvas/Panel/Close");
    g.closeLoginBonus();
    g.game.stepSeconds(4);           // after the story's closing fade
    EXPECT_TRUE(popups(g).empty());  // slid out and gone
}

TEST(Achievment, PlayTimeCountsWhileRunningNotWhilePausedAndUnlocksAtTheHour) {
    SceneGame g(record([](UserData& d) { d.GamePlayTime = 3597; }));
    loadBattle(g);
    g.game.stepFrames(1);  // the timer counts its first second at once
    EXPECT_DOUBLE_EQ(g.data().GamePlayTime, 3598);
    // 3597 plus the first counted second is 3598, which is 59 * 60 + 58.
    EXPECT_EQ(stat(g, "opt_playtime"), "0時間 59分 58秒");
    g.game.engine().applicationPause(true);
    g.game.stepSeconds(10);
    EXPECT_DOUBLE_EQ(g.data().GamePlayTime, 3598);
    // The pause saved the record: the saved play time is the one counted so far.
    gameContext(g.game.engine())->store->flush();
    // A second store on the same folder reads back what was flushed, so the check is on the file
    // and not on the record in memory.
    SaveStore store(g.game.dataDir(), g.cipher(), &g.game.log());
    UserData saved(&store);
    saved.LoadUserData();
    EXPECT_DOUBLE_EQ(saved.GamePlayTime, 3598);
    g.game.engine().applicationPause(false);
    // A little over one second, so that the tick to 3599 has surely landed while the goal of 60
    // minutes is still one second off.
    g.game.stepSeconds(1.01);
    EXPECT_FALSE(held(g, kPlay60));
    g.game.stepSeconds(1.0);
    EXPECT_DOUBLE_EQ(g.data().GamePlayTime, 3600);
    // One more frame, so that the goals are surely judged after the count has reached 3600.
    g.game.stepFrames(1);
    EXPECT_TRUE(held(g, kPlay60));
    EXPECT_EQ(rowText(g, kPlay60, "now"), "1時間 0分 0秒");
    EXPECT_EQ(stat(g, "opt_playtime"), "1時間 0分 0秒");
}

TEST(Achievment, PlayTimeText) {
    SceneGame g;
    g.enterBattle();
    // The parts are cut, not rounded, and have no leading zeros: 59.9 stays at 59 seconds, and
    // 3905 is 3600 + 5 * 60 + 5. Hours do not roll over into days, so 360000 gives 100 hours.
    const std::pair<double, const char*> cases[] = {{0, "0時間 0分 0秒"},
                                                    {59.9, "0時間 0分 59秒"},
                                                    {3723, "1時間 2分 3秒"},
                                                    {3905, "1時間 5分 5秒"},
                                                    {360000, "100時間 0分 0秒"}};
    for (auto [t, text] : cases) {
        g.data().GamePlayTime = t;
        EXPECT_EQ(screen(g).getPlayTime(), text) << t;
    }
    g.data().GamePlayTime = 3723;
    // Called for its side effect: besides returning the text it leaves the three parts in hour,
    // minute and second.
    screen(g).getPlayTime();
    EXPECT_EQ(screen(g).hour, 1);
    EXPECT_EQ(screen(g).minute, 2);
    EXPECT_EQ(screen(g).second, 3);
}

TEST(Achievment, SeveralGoalsInOneFrameEachShowTheirOwnPopupAtTheSamePlace) {
    SceneGame g;
    enterWithStats(g);
    g.game.stepSeconds(2);  // the day's login bonus is paid by now
    int bp = g.data().bp;
    // Jumps past the goals of 10 and 100 rolls together, so both must unlock in the one frame that
    // follows, each paying its own 1 BP.
    g.data().HandRoll = 100;
    g.game.stepFrames(1);
    EXPECT_TRUE(held(g, kRolls10));
    EXPECT_TRUE(held(g, kRolls100));
    EXPECT_EQ(g.data().bp, bp + 1 + 1);
    EXPECT_EQ(stat(g, "opt_handroll"), "100");
    auto shown = popups(g);
    ASSERT_EQ(shown.size(), 2u);
    g.game.stepSeconds(1.0);
    EXPECT_FLOAT_EQ(shown[0]->localPosition.x, shown[1]->localPosition.x);
    EXPECT_FLOAT_EQ(shown[0]->localPosition.y, shown[1]->localPosition.y);
    // Once held, a goal never pays again.
    g.data().HandRoll = 101;
    g.game.stepFrames(1);
    EXPECT_EQ(g.data().bp, bp + 2);
}

TEST(Achievment, EquipmentLabelsWaitForTheFirstPurchaseWithBP) {
    SceneGame g;
    enterWithStats(g);
    // Taken as the value to compare with, so the test does not depend on what the label says
    // before the first purchase.
    const std::string shown = stat(g, "opt_totalitem");  // the options screen's own text
    g.game.stepSeconds(2);
    EXPECT_EQ(rowText(g, kItem1, "now"), "0");  // the row's own text
    EXPECT_EQ(stat(g, "opt_totalitem"), shown);
    g.main().records().equip->Equips[5].status = 1;  // a drop, not bought with BP
    g.main().events().publish(ItemTaken{5, false});
    g.game.stepFrames(2);
    EXPECT_EQ(stat(g, "opt_totalitem"), shown);
    g.main().records().equip->Equips[7].status = 2;
    g.main().events().publish(ItemTaken{7, true});
    g.game.stepFrames(1);
    // Two entries have been given a status by now, 1 for the drop and 2 for the purchase, yet the
    // count expected is 1.
    EXPECT_EQ(rowText(g, kItem1, "now"), "1");
    EXPECT_EQ(stat(g, "opt_totalitem"), "1");
    EXPECT_TRUE(held(g, kItem1));
}

TEST(Achievment, AnEntryWithoutAKnownTypeIsAStaticRow) {
    SceneGame g;
    GameContext* ctx = gameContext(g.game.engine());
    ASSERT_NE(ctx, nullptr);
    AchievmentMaster odd;
    // The shipped ids run from 0 to 49, so 50 keeps the new entry's id equal to its position in
    // the list.
    odd.id = 50;
    odd.title = "ひみつ";
    odd.info = "なぞの実績";
    odd.type = 9;
    // Zero would be reached by any count at all, so if this entry were judged as a goal it would
    // unlock at once and the check on held() would fail.
    odd.num = 0;
    odd.bp = 99;
    // Added before the battle is entered, so that the entry is in the list when the screen makes
    // its rows.
    ctx->achievments.achievments.push_back(odd);
    g.enterBattle();
    g.data().HandRoll = 5000;
    g.game.stepSeconds(2);
    EXPECT_EQ(rowText(g, 50, "title"), "ひみつ");
    EXPECT_EQ(rowText(g, 50, "info"), "なぞの実績");
    EXPECT_EQ(rowText(g, 50, "now"), "0");
    EXPECT_FALSE(held(g, 50));
    // The screen keeps the ids to judge in one list per type, starting at 1; the odd entry must
    // not have slipped into any of them.
    for (int t = 1; t <= achievment::kTypes; ++t)
        for (int id : screen(g).a_id[t]) EXPECT_NE(id, 50);
}

TEST(Achievment, AHugeTotalGoldCountsAsReachedWithoutNaN) {
    SceneGame g;
    g.enterBattle();
    // 10^60 is beyond the largest float, about 3.4 * 10^38, so a progress ratio worked out
    // carelessly in floats could become infinite or NaN. The slider must still read exactly full,
    // and a NaN would fail that comparison.
    g.data().totalGold = BigInteger::Pow(10, 60);
    g.game.stepFrames(1);
    for (int id = 5; id <= 10; ++id) {
        EXPECT_TRUE(held(g, id)) << id;
        float v = g.game.node("Canvas/Panels/Achievment/Content/" + std::to_string(id) + "/Slider")
                      ->getComponent<Slider>()
                      ->value();
        EXPECT_FLOAT_EQ(v, 1.0f) << id;
    }
}

TEST(Achievment, BPIsPaidOncePerGoalAcrossAKillAndAReload) {
    HeadlessGame::Config config;
    // The process id keeps test runs side by side apart. The folder is also emptied first, since
    // flags left from an earlier run would count as already paid.
    config.dataDir =
        std::filesystem::path(::testing::TempDir()) / ("achv_reload_" + std::to_string(::getpid()));
    std::filesystem::remove_all(config.dataDir);
    int paid = 0;
    {
        // The inner scope ends this game before the next one opens the same folder.
        SceneGame g(record([](UserData& d) { d.stageMax = 10; }), config);
        g.enterBattle();
        g.game.stepSeconds(2);  // and the day's login bonus
        ASSERT_TRUE(held(g, kStage10));
        paid = g.data().bp;
        // What a killed process leaves on disk: the flag and the BP together.
        gameContext(g.game.engine())->store->flush();
        SaveStore store(g.game.dataDir(), g.cipher(), &g.game.log());
        UserData saved(&store);
        saved.LoadUserData();
        EXPECT_EQ(saved.bp, paid);
        AchievmentData flags(&store, 50);
        flags.LoadAchievment();
        EXPECT_TRUE(flags.held(kStage10));
    }
    {
        // The empty callback leaves the saved record as it is. stageMax is still 10, so the goal
        // is met again on loading, and the saved flag must keep it from paying twice.
        SceneGame again({}, config);
        again.enterBattle();
        again.game.stepSeconds(1);
        EXPECT_TRUE(held(again, kStage10));
        EXPECT_EQ(again.data().bp, paid);
    }
    std::filesystem::remove_all(config.dataDir);
}

TEST(Achievment, BonusesTakeEffectAsTheyUnlockInPlay) {
    // One roll short of the goal of 10, so the single tap below unlocks it.
    SceneGame g(record([](UserData& d) { d.HandRoll = 9; }));
    g.enterBattle();
    GameMain& m = g.main();
    const std::array<BigInteger, 8> dmg{100, 0, 0, 0, 0, 1, 1, 1};
    BigInteger before = m.getTotalDamage(dmg, Hand::none);
    g.game.tap("Canvas/Roll");  // the tenth roll by hand
    g.game.stepFrames(2);
    ASSERT_TRUE(held(g, kRolls10));
    EXPECT_EQ(m.getTotalDamage(dmg, Hand::none), before * 110 / 100);

    // Both baselines are taken after the roll goal has unlocked, so that only the defeat goal lies
    // between the two readings.
    BigInteger price = m.getDicePrise(0, 50);
    float interval = m.computeRollWeight();
    g.data().totalDestroyMonster = 49;
    m.mon_object->DestroyComplete();  // the fiftieth defeat paid
    g.game.stepFrames(1);
    ASSERT_TRUE(held(g, kDefeat50));
    // Multiplied before dividing, as whole numbers: 95 / 100 on its own would be 0.
    EXPECT_EQ(m.getDicePrise(0, 50), price * 95 / 100);
    EXPECT_FLOAT_EQ(m.computeRollWeight(), interval * (1 - 3 * 0.01f));

    g.data().ChestLv = 2;
    // Read after ChestLv is set, so the later difference comes from the 5 % bonus and not from the
    // level.
    float req = m.getChestMeter();
    g.data().stageMax = 10;
    g.game.stepFrames(1);
    ASSERT_TRUE(held(g, kStage10));
    EXPECT_FLOAT_EQ(m.getChestMeter(), req * (1 - 5 * 0.01f));
}

TEST(Achievment, TheScreenOpensClosesAndPagesAndKeepsCountingWhileHidden) {
    SceneGame g;
    g.enterBattle();
    Node* panel = g.game.node("Canvas/Panels/Achievment");
    g.game.tap("Canvas/MenuBar/AchievmentButton");
    g.game.stepFrames(1);
    EXPECT_TRUE(panelIsOpen(panel));
    // Fifty rows at six a page make nine pages: rows 0 to 5 on the first, row 6 opening the
    // second, and rows 48 and 49 left for the last.
    EXPECT_EQ(g.game.textAt("Canvas/Panels/Achievment/Page"), "1 / 9");
    EXPECT_TRUE(g.game.node("Canvas/Panels/Achievment/Content/0")->activeSelf());
    EXPECT_FALSE(g.game.node("Canvas/Panels/Achievment/Content/6")->activeSelf());
    g.game.tap("Canvas/Panels/Achievment/Next");
    g.game.stepFrames(1);
    EXPECT_EQ(g.game.textAt("Canvas/Panels/Achievment/Page"), "2 / 9");
    EXPECT_TRUE(g.game.node("Canvas/Panels/Achievment/Content/6")->activeSelf());
    g.game.tap("Canvas/Panels/Achievment/Prev");
    g.game.tap("Canvas/Panels/Achievment/Prev");  // wraps to the last page
    g.game.stepFrames(1);
    EXPECT_EQ(g.game.textAt("Canvas/Panels/Achievment/Page"), "9 / 9");
    g.game.tap("Canvas/Panels/Achievment/Close");
    g.game.stepFrames(1);
    EXPECT_FALSE(panelIsOpen(panel));
    double t = g.data().GamePlayTime;
    g.data().HandRoll = 10;
    // The extra 0.05 absorbs rounding in the frame times without reaching a third tick, so exactly
    // two seconds are added while the panel is closed.
    g.game.stepSeconds(2.05);
    EXPECT_DOUBLE_EQ(g.data().GamePlayTime, t + 2);
    EXPECT_TRUE(held(g, kRolls10));
}
