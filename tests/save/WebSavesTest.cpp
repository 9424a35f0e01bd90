// Save files written by another build of the game (the browser's, handed over by
// tools/web/browser_test.mjs in DICEBATTLE_FOREIGN_SAVES) must be exactly the bytes this build
// writes for the same records: each file is read into its record and written again, and the
// two must match byte for byte. Without the variable there is nothing to check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveFixture.h"
#include "save/CollectionRecords.h"
#include "save/FileOps.h"
#include "save/UserData.h"

namespace fs = std::filesystem;

namespace {

// Counts the entries under one key of a shipped master file. A file that can't be opened makes
// parse throw and an absent key makes at throw, so the test fails instead of going on with a count
// of zero.
int masterCount(const char* file, const char* key) {
    std::ifstream in(fs::path(DICEBATTLE_SOURCE_DIR) / "assets/data" / file);
    return static_cast<int>(nlohmann::json::parse(in).at(key).size());
}

TEST(ForeignSaves, ReadAndWrittenAgainGiveTheSameBytes) {
    const char* dir = std::getenv("DICEBATTLE_FOREIGN_SAVES");
    // A variable set to an empty string counts as unset; otherwise the paths below would be
    // relative to the working directory.
    if (!dir || !*dir) GTEST_SKIP() << "DICEBATTLE_FOREIGN_SAVES not set";
    const fs::path from = dir;  // a data folder: <dir>/Data/<files>
    std::string tmpl = (fs::temp_directory_path() / "dbforeign-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the template must be a writable string and the path
    // is taken from it only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path to = tmpl;
    Log log;
    log.setEcho(false);
    const int achievments = masterCount("AchievmentMaster.json", "achievments");
    const int monsters = masterCount("MonsterData.json", "monsters");
    const struct {
        const char* name;
        // The first store is read from and the second written to.
        std::function<void(SaveStore*, SaveStore*)> roundTrip;
    } files[] = {
        {"UserData",
         [](SaveStore* a, SaveStore* b) {
             UserData r(a);
             r.LoadUserData();
             // The store is switched between the load and the save. Without this the save would go
             // back into the foreign folder and nothing would appear in the temporary one.
             r.setStore(b);
             r.SaveUserData();
         }},
        {"AchievmentList",
         [&](SaveStore* a, SaveStore* b) {
             AchievmentData r(a, achievments);
             r.LoadAchievment();
             r.setStore(b);
             r.SaveAchievment();
         }},
        {"dices",
         [](SaveStore* a, SaveStore* b) {
             DiceData r(a);
             r.LoadDiceData();
             r.setStore(b);
             r.SaveDiceData(r);
         }},
        {"Equips",
         [](SaveStore* a, SaveStore* b) {
             EquipData r(a);
             r.LoadEquips();
             r.setStore(b);
             r.SaveEquips(r);
         }},
        {"StoryRead",
         [](SaveStore* a, SaveStore* b) {
             StoryData r(a);
             r.LoadStoryRead();
             r.setStore(b);
             r.SaveStoryRead();
         }},
        {"DestroyMonster",
         [&](SaveStore* a, SaveStore* b) {
             DestroyMonster r(a, monsters);
             r.LoadDestroyList();
             r.setStore(b);
             r.SaveDestroyList();
         }},
    };
    for (const auto& f : files) {
        const auto original = fileops::readWhole(from / "Data" / f.name);
        ASSERT_TRUE(original) << f.name << " missing in " << from;
        {
            // Each record gets its own target folder, so UserData ends up at
            // <to>/UserData/Data/UserData. The inner scope destroys both stores before that file
            // is read back.
            SaveStore a(from, testCipher(), &log), b(to / f.name, testCipher(), &log);
            // Checked on its own, so a file made with other cipher settings is reported as that
            // and not just as differing bytes.
            ASSERT_TRUE(a.DecryptString(*original)) << f.name << " does not decipher";
            f.roundTrip(&a, &b);
        }
        const auto again = fileops::readWhole(to / f.name / "Data" / f.name);
        ASSERT_TRUE(again) << f.name;
        EXPECT_EQ(*again, *original) << f.name << " differs after a read and a write";
    }
    // The error_code overload keeps a failed clean-up from throwing.
    std::error_code ec;
    fs::remove_all(to, ec);
}

}  // namespace
