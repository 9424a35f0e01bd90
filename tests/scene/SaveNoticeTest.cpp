// A data folder that cannot be written: the game plays on, logs the failure once, and shows the
// player one notice that goes away by itself, also across a scene change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"

namespace {

TEST(SaveNotice, UnwritableFolderShowsOneNoticeAndLogsOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("db-notice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "Data") << "a file where the folder should be";
    {
        HeadlessGame::Config c;
        c.dataDir = dir;
        SceneGame g({}, c);
        g.game.stepFrames(3);
        EXPECT_NE(g.game.node("UICanvas/SaveNotice"), nullptr);
        g.enterBattle();
        for (int i = 0; i < 5; ++i) {
            g.main().records().data->SaveUserData();
            g.game.stepSeconds(2.5);
        }
        EXPECT_EQ(g.game.node("UICanvas/SaveNotice"), nullptr);  // gone, and not shown again
        int failures = 0, notices = 0;
        for (const auto& l : g.game.log().lines()) {
            failures += l.find("Save: could not write") != std::string::npos;
            notices += l.find("notice: progress cannot be saved") != std::string::npos;
        }
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(notices, 1);
    }
    fs::remove_all(dir);
}

// A damaged record is named to the player once: restored from its backup, or begun anew.
TEST(SaveNotice, ARepairedRecordIsNamedOnceAtTheStart) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        bool backup;
        const char* title;
    } rows[] = {
        {"damaged with a good backup", true, "装備のデータを復元しました"},
        {"damaged without a backup", false, "装備のデータを初期化しました"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path dir =
            fs::temp_directory_path() / ("db-repair-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        HeadlessGame::Config c;
        c.dataDir = dir;
        {
            SceneGame first({}, c);
            first.game.stepFrames(2);
        }
        const fs::path equips = dir / "Data" / "Equips";
        if (r.backup) {
            fs::copy_file(equips, equips.string() + ".bak", fs::copy_options::overwrite_existing);
        } else {
            fs::remove(equips.string() + ".bak");
        }
        std::ofstream(equips) << "damaged";
        {
            SceneGame g({}, c);
            g.game.stepFrames(3);
            ASSERT_NE(g.game.node("UICanvas/SaveNotice"), nullptr);
            EXPECT_EQ(g.game.textAt("UICanvas/SaveNotice/Title"), r.title);
            g.enterBattle();
            g.game.stepSeconds(12);
            EXPECT_EQ(g.game.node("UICanvas/SaveNotice"), nullptr);  // not again in the battle
            int notices = 0;
            for (const auto& l : g.game.log().lines()) notices += l.find("notice: 装備") == 0;
            EXPECT_EQ(notices, 1);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
