// The options screen as a player uses it: switches that survive a restart, pages and mail
// through the URL opener, and the hard reset that leaves a new game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "services/AudioManager.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {

const char* kOpt = "Canvas/Panels/Options";
std::string opt(const std::string& p) { return std::string(kOpt) + "/" + p; }

// The defeat list as the file holds it.
std::string readDefeats(SaveStore* store) {
    DestroyMonster m(store, 0);
    m.LoadDestroyList();
    return m.toJson();
}

std::set<std::string> filesIn(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(Options, SwitchesSaveAtOnceAndComeBackAfterARestart) {
    HeadlessGame::Config c;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("options-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    c.dataDir = dir;
    {
        SceneGame g({}, c);
        g.enterBattle();
        g.game.tap("Canvas/MenuBar/OptionButton");
        g.game.stepSeconds(0.1);
        ASSERT_TRUE(panelIsOpen(g.game.node(kOpt)));
        int clicks = g.sounds("button");
        g.game.tap(opt("Settings/tgl_se"));  // off: no click
        EXPECT_EQ(g.sounds("button"), clicks);
        g.game.tap(opt("Settings/tgl_se"));  // on again: effects were off, so still silent
        EXPECT_EQ(g.sounds("button"), clicks);
        g.game.tap(opt("Settings/tgl_bgm"));  // music stops at once
        auto* audio = AudioManager::Instance(g.game.engine());
        EXPECT_EQ(audio->currentBGM(), "");
        g.game.tap(opt("Settings/tgl_digit/tgl_en"));
        g.game.tap(opt("Settings/tgl_AutoNextStage"));
        EXPECT_EQ(g.sounds("button"), clicks + 3);
        // Saved before the handler returned: the file already says so, no quit needed.
        UserData onDisk(g.main().context->store.get());
        onDisk.LoadUserData();
        EXPECT_FALSE(onDisk.PlayBgm);
        EXPECT_TRUE(onDisk.PlaySe);
        EXPECT_FALSE(onDisk.DigitTypeJpn);
        EXPECT_TRUE(onDisk.AutoNextStage);
        EXPECT_TRUE(g.game.node("Canvas/AutoNext")->getComponent<Toggle>()->isOn());
    }
    SceneGame g({}, c);
    g.enterBattle();
    int clicks = g.sounds("button");
    EXPECT_FALSE(g.game.node(opt("Settings/tgl_bgm"))->getComponent<Toggle>()->isOn());
    EXPECT_TRUE(g.game.node(opt("Settings/tgl_digit/tgl_en"))->getComponent<Toggle>()->isOn());
    EXPECT_FALSE(g.game.node(opt("Settings/tgl_digit/tgl_jp"))->getComponent<Toggle>()->isOn());
    EXPECT_TRUE(g.game.node(opt("Settings/tgl_AutoNextStage"))->getComponent<Toggle>()->isOn());
    EXPECT_EQ(g.sounds("button"), clicks);  // setting the switches at start makes no click
    EXPECT_EQ(AudioManager::Instance(g.game.engine())->currentBGM(), "");
    g.game.tap("Canvas/MenuBar/OptionButton");
    g.game.tap(opt("Settings/tgl_digit/tgl_jp"));
    EXPECT_TRUE(g.data().DigitTypeJpn);
    g.game.tap(opt("Settings/tgl_bgm"));
    EXPECT_TRUE(g.data().PlayBgm);
    g.game.stepSeconds(0.5);
    EXPECT_NE(AudioManager::Instance(g.game.engine())->currentBGM(), "");
    std::filesystem::remove_all(dir);
}

TEST(Options, PagesAndTheReportMailOpenThroughTheUrlOpener) {
    SceneGame g;
    g.enterBattle();
    g.game.tap("Canvas/MenuBar/OptionButton");
    for (const char* b : {"Help", "Policy", "Review", "Mail"}) g.game.tap(opt(b));
    const auto& urls = g.game.system().openedUrls;
    ASSERT_EQ(urls.size(), 4u);
    const Settings& s = g.game.settings();
    EXPECT_EQ(urls[0], s.get("helpUrl"));
    EXPECT_EQ(urls[1], s.get("privacyPolicyUrl"));
    EXPECT_EQ(urls[2], s.get("storeUrl"));
    EXPECT_EQ(urls[3], "mailto:" + s.get("supportMail") +
                           "?subject=%E3%83%9B%E3%83%AB%E3%83%8D%E3%82%A2%E3%83%90%E3%82%B0%E5%A0"
                           "%B1%E5%91%8A&body=");
}

TEST(Options, HardResetLeavesExactlyANewGamesSixFiles) {
    // What a new game writes, for comparison.
    std::set<std::string> fresh;
    std::string freshDice, freshDefeats;
    {
        SceneGame n;
        n.game.engine().applicationQuit();
        auto* store = gameContext(n.game.engine())->store.get();
        store->discardOldCopies();
        fresh = filesIn(store->folder());
        DiceData d(store);
        d.LoadDiceData();
        freshDice = d.toJson();
        freshDefeats = readDefeats(store);
    }
    ASSERT_EQ(fresh.size(), 6u);

    SceneGame g;
    g.enterBattle();
    g.data().gold = 123456;
    g.data().bp = 77;
    g.data().stage = 30;
    g.main().records().dice->dices[2].enable = true;
    g.main().records().dice->dices[2].lv = 40;
    g.main().records().dice->SaveDiceData(*g.main().records().dice);
    g.data().SaveUserData();
    g.data().SaveUserData();  // two writes: a backup of the old run now exists
    g.main().context->store->flush();
    g.main().context->store->keepCopy("UserData", "before-import");  // an import's copy
    g.game.tap("Canvas/MenuBar/OptionButton");
    g.game.tap(opt("HardResetButton"));
    ASSERT_TRUE(panelIsOpen(g.game.node(opt("HardReset"))));
    g.game.tap(opt("HardReset/Panel/No"));  // closing changes nothing
    EXPECT_EQ(g.data().bp, 77);
    g.game.tap(opt("HardResetButton"));
    g.game.tap(opt("HardReset/Panel/Yes"));
    SaveStore* store = g.main().context->store.get();
    g.game.stepSeconds(1.5);
    EXPECT_EQ(g.game.engine().activeSceneName(), "title");
    EXPECT_EQ(filesIn(store->folder()), fresh);  // no backup of the old run is left
    UserData u(store);
    u.LoadUserData();
    EXPECT_EQ(u.bp, 0);
    EXPECT_EQ(u.gold, BigInteger(0));
    EXPECT_EQ(u.stage, 1);
    DiceData d(store);
    d.LoadDiceData();
    EXPECT_EQ(d.toJson(), freshDice);
    EXPECT_EQ(readDefeats(store), freshDefeats);
    // The next start teaches as a new game does: the opening story, then the first tutorial,
    // and the login panel greets the new game.
    g.game.loadScene("MainGame");
    g.game.stepFrames(2);
    ASSERT_NE(g.game.node("EventCanvas"), nullptr);
    for (Node* r : g.game.engine().roots())
        for (Story* s : r->getComponentsInChildren<Story>()) s->skip();
    g.game.stepFrames(2);
    ASSERT_NE(g.game.node("TutorialCanvas"), nullptr);
    g.game.tap("TutorialCanvas/Panel/Close");
    g.closeLoginBonus();
    EXPECT_EQ(g.data().bp, 2);
}
