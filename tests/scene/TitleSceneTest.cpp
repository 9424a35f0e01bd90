#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "services/AudioManager.h"
#include "services/FadeManager.h"
#include "story/tutorial.h"
#include "ui/Panel.h"
#include "upgrades/DiceController.h"

TEST(TitleScene, StartFadesOutLoadsTheBattleAndFadesIn) {
    SceneGame g;
    g.game.stepFrames(2);
    EXPECT_EQ(g.game.engine().activeSceneName(), "title");
    auto* fade = FadeManager::Instance(g.game.engine());
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->DebugMode);
    g.game.tap("TitleCanvas/Start");
    g.game.stepFrames(2);
    EXPECT_TRUE(fade->isFading);
    EXPECT_EQ(g.sounds("title"), 1);
    g.game.stepSeconds(0.15);
    EXPECT_GT(fade->fadeAlpha, 0.3f);
    EXPECT_LT(fade->fadeAlpha, 0.8f);
    EXPECT_EQ(g.game.engine().activeSceneName(), "title");
    g.game.stepSeconds(0.2);
    EXPECT_EQ(g.game.engine().activeSceneName(), "MainGame");
    EXPECT_GT(fade->fadeAlpha, 0.5f);  // the cover is still up as the battle appears
    g.game.stepSeconds(0.4);
    EXPECT_FALSE(fade->isFading);
    EXPECT_EQ(fade->fadeAlpha, 0.0f);
    // The services were kept: still exactly one of each.
    int audio = 0;
    for (Node* r : g.game.engine().roots())
        audio += static_cast<int>(r->getComponentsInChildren<AudioManager>().size());
    EXPECT_EQ(audio, 1);
    EXPECT_EQ(FadeManager::Instance(g.game.engine()), fade);
}

TEST(TitleScene, TheTenthTapGivesTwentyBpOncePerDevice) {
    SceneGame g;
    g.game.stepFrames(2);
    auto tap = [&] {
        g.game.tap("TitleCanvas/Reservation");
        g.game.stepSeconds(0.2);  // a person's pace: each click sound ends before the next
    };
    for (int i = 0; i < 9; ++i) tap();
    EXPECT_EQ(g.sounds("lvup"), 0);
    EXPECT_EQ(g.sounds("button"), 9);
    tap();
    EXPECT_EQ(g.sounds("lvup"), 1);
    EXPECT_EQ(g.sounds("button"), 10);  // both sounds of the tenth tap play
    EXPECT_EQ(g.game.prefs().getInt("Reserve"), 1);
    for (int i = 0; i < 12; ++i) tap();
    EXPECT_EQ(g.sounds("lvup"), 1);
    g.enterBattle();
    EXPECT_EQ(g.data().bp, 20 + 2);  // and the first start's login bonus

    // A later visit to the title, even with a fresh record, gives nothing more.
    g.data().bp = 0;
    g.game.loadScene("title");
    g.game.stepFrames(3);
    for (int i = 0; i < 10; ++i) tap();
    EXPECT_EQ(g.sounds("lvup"), 1);
}

TEST(Tutorial, PagesShowTheRightButtonsAndClosingStopsOnlyItsOwnTweens) {
    SceneGame g;
    g.enterBattle(false);
    Node* t = g.game.node("TutorialCanvas");
    ASSERT_NE(t, nullptr);
    auto* tut = t->getComponent<tutorial>();
    ASSERT_NE(tut, nullptr);
    ASSERT_GE(tut->desc.size(), 2u);
    EXPECT_FALSE(tut->btnForward->activeSelf());
    EXPECT_TRUE(tut->btnNext->activeSelf());
    int pages = static_cast<int>(tut->desc.size());
    for (int i = 1; i < pages; ++i) {
        g.game.tap("TutorialCanvas/Panel/Next");
        g.game.stepFrames(1);
    }
    EXPECT_FALSE(g.game.node("TutorialCanvas/Panel/Next")->activeSelf());  // last page
    EXPECT_EQ(tut->count, pages - 1);
    EXPECT_TRUE(tut->btnForward->activeSelf());
    EXPECT_FALSE(tut->btnNext->activeSelf());
    EXPECT_TRUE(tut->desc[pages - 1]->activeSelf());
    EXPECT_FALSE(tut->desc[0]->activeSelf());
    g.game.tap("TutorialCanvas/Panel/Back");
    g.game.stepFrames(1);
    EXPECT_EQ(tut->count, pages - 2);

    // An endless pulse elsewhere in the game runs on; one on the tutorial is stopped (its
    // clean-up runs) rather than dropped with the screen.
    auto& tw = g.game.engine().tweens();
    Node* roll = g.game.node("Canvas/Roll");
    Sequence pulse = tw.sequence(roll);
    pulse.append(tw.scale(roll, 1.2f, 0.8f));
    pulse.append(tw.scale(roll, 1.0f, 0.8f));
    pulse.loops(-1);
    bool ownStopped = false;
    tw.scale(tut->desc[pages - 2], 1.2f, 5.0f).onKill([&] { ownStopped = true; });
    g.game.stepFrames(2);
    ASSERT_TRUE(pulse.isActive());
    g.game.tap("TutorialCanvas/Panel/Close");
    g.game.stepFrames(2);
    EXPECT_TRUE(pulse.isActive());
    EXPECT_TRUE(ownStopped);
    EXPECT_EQ(g.game.node("TutorialCanvas"), nullptr);
    EXPECT_FALSE(g.main().isEvent());
    EXPECT_EQ(g.data().showTutorial, 2);
}

TEST(Tutorial, TheFirstTutorialOpensOnlyOncePerRecord) {
    SceneGame g;
    g.enterBattle();  // opens and closes it
    g.game.loadScene("MainGame");
    g.game.stepFrames(3);
    EXPECT_EQ(g.game.node("TutorialCanvas"), nullptr);
    EXPECT_FALSE(g.main().isEvent());
}

TEST(TitleScene, AScriptedRunStartsOnTheTitleAndReachesTheBattle) {
    // The real program, as a player's machine runs it, driven by a timed script.
    std::filesystem::path exe = std::filesystem::path(DICEBATTLE_BINARY);
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "game binary not built";
    auto dir = std::filesystem::temp_directory_path() / ("db-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream s(dir / "script.txt");
        s << "0.5 tap TitleCanvas/Start\n2.0 tap EventCanvas/Skip\n2.5 tap "
             "TutorialCanvas/Panel/Close\n";
    }
    std::string cmd = "DICEBATTLE_ASSETS='" + defaultAssetsDir().string() + "' " + exe.string() +
                      " --headless --seconds 30 --seed 3 --data-dir " + (dir / "data").string() +
                      " --script " + (dir / "script.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int rc = pclose(p);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("headless: 30.0 s game time"), std::string::npos) << out;
    EXPECT_NE(out.find("stage "), std::string::npos) << out;       // the summary of the battle
    EXPECT_EQ(out.find("defeated 0,"), std::string::npos) << out;  // monsters fell
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Data" / "DestroyMonster"));
    std::filesystem::remove_all(dir);
}

TEST(Tutorial, ClosingItMidDefeatLeavesTheDefeatAndThePulsesRunning) {
    SceneGame g;
    g.enterBattle(false);
    ASSERT_NE(g.game.node("TutorialCanvas"), nullptr);
    Monster& m = g.monster();
    g.data().gold = 1000000;  // the first dice row is affordable and pulses in the open panel
    openPanel(g.game.node("Canvas/DicePanel"));
    g.game.stepFrames(2);
    auto* row = g.game.node("Canvas/DicePanel/Row0")->getComponent<DiceController>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->seq.isActive());
    // A defeat whose death animation is running when the tutorial closes.
    m.isDamage = true;
    m.HitEffectComplete(m.hp, Hand::none);
    g.game.stepFrames(3);
    g.game.tap("TutorialCanvas/Panel/Close");  // the death animation runs on
    EXPECT_TRUE(m.isDamage);
    g.game.stepSeconds(0.5);
    EXPECT_EQ(g.data().totalDestroyMonster, 1);
    EXPECT_FALSE(m.isDamage);
    EXPECT_EQ(m.hp, m.hp_max);
    // No coin is left frozen in the air: the burst of that defeat lands.
    g.game.stepSeconds(1.5);
    for (auto& c : g.game.node("Canvas/Coins")->children()) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(row->seq.isActive());  // the row's pulse was never stopped
}

TEST(Tutorial, EachTutorialOpensByWhatItTeachesAndHoldsTheBattleUntilClosed) {
    const std::pair<TutorialScreen, const char*> cases[] = {
        {TutorialScreen::First, "TutorialCanvas"},
        {TutorialScreen::DiceEvolution, "TutorialCanvas2"},
        {TutorialScreen::NextDimension, "TutorialCanvas3"},
        {TutorialScreen::Equipment, "TutorialCanvas5"}};
    for (auto [which, name] : cases) {
        SCOPED_TRACE(name);
        SceneGame g;
        g.enterBattle();
        ASSERT_FALSE(g.main().isEvent());
        g.main().ShowTutorial(which);
        g.game.stepFrames(1);
        ASSERT_NE(g.game.node(name), nullptr);
        EXPECT_TRUE(g.main().isEvent());
        g.game.tap(std::string(name) + "/Panel/Close");
        g.game.stepFrames(1);
        EXPECT_EQ(g.game.node(name), nullptr);
        EXPECT_FALSE(g.main().isEvent());
    }
}
