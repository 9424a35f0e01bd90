// The real game started on each kind of damaged save: it starts and plays, the damaged
// original is kept aside, the right record is loaded and the log names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SceneFixture.h"
#include "save/CollectionRecords.h"
#include "save/FileOps.h"
#include "tests/save/RecordFixture.h"

namespace {

namespace fs = std::filesystem;

// Writes the healthy save that each case then damages. Stage 4 and level 9 on die 0 are the marks
// to look for later: a case that expects 4 and 9 got its records back, while stage 1 means the
// player record fell back to its default.
void goodRecords(SaveStore& s) {
    UserData u(&s);
    u.stage = 4;
    u.stageMax = 4;
    u.gold = 777;
    u.showTutorial = 2;
    u.SaveUserData();
    DiceData d(&s);
    d.CreateDiceData(d);
    d.dices[0].lv = 9;
    d.SaveDiceData(d);
    StoryData t(&s);
    t.story_reads.assign(12, true);
    t.SaveStoryRead();
}

struct Case {
    // Also steers the check for the kept original: a name starting with "missing" skips it, so
    // rename cases with care.
    const char* name;
    const char* file;
    std::function<void(SaveStore&, const fs::path&)> damage;  // after the good records
    int stage;  // what the battle shows after the start
    std::int64_t die0;
    const char* logged;
};

TEST(GameDamage, EveryClassStartsKeepsTheOriginalAndLoadsTheRightRecord) {
    const Case cases[] = {
        {"garbage with backup", "UserData",
         [](SaveStore& s, const fs::path& f) {
             // The backup has to be copied while the file is still good; after the next line there
             // would only be garbage to copy.
             fs::copy_file(f, f.string() + ".bak", fs::copy_options::overwrite_existing);
             fileops::writeWholeSynced(f, "garbage");
         },
         4, 9, "\"UserData\": file is not Base64"},
        {"empty object with backup", "dices",
         [](SaveStore& s, const fs::path& f) {
             fs::copy_file(f, f.string() + ".bak", fs::copy_options::overwrite_existing);
             // Encrypted properly, so it gets past decoding and is refused for its content, unlike
             // the plain garbage above.
             fileops::writeWholeSynced(f, s.EncryptString("{}"));
         },
         4, 9, "\"dices\": file is not the dice record"},
        {"missing with backup", "UserData",
         [](SaveStore&, const fs::path& f) {
             fs::copy_file(f, f.string() + ".bak", fs::copy_options::overwrite_existing);
             fs::remove(f);
         },
         4, 9, "\"UserData\": file is missing; loaded the backup"},
        {"wrong type without backup", "UserData",
         [](SaveStore& s, const fs::path& f) {
             // The stage is a string here, not a number. Only the player record is hit, so die 0
             // still shows level 9.
             fileops::writeWholeSynced(f, s.EncryptString(R"({"stage":"4"})"));
         },
         1, 9, "field stage has the wrong type"},
        {"absurd stage and die level", "UserData",
         [](SaveStore& s, const fs::path& f) {
             fileops::writeWholeSynced(
                 f, s.EncryptString(
                        userRecordWith(R"({"stage":100000000,"stageMax":4,"showTutorial":2})")));
             // A second file is damaged too, reached through the folder of the first. Its die
             // level, the largest 32-bit signed value, is expected to load unchanged, while the
             // stage of 100000000 drops to 1.
             fileops::writeWholeSynced(
                 f.parent_path() / "dices",
                 s.EncryptString(
                     R"({"_dices_json":"0,2147483647,1,True:1,0,1,False:2,0,1,False:)"
                     R"(3,0,1,False:4,0,1,False:5,0,1,False:6,0,1,False:7,0,1,False"})"));
         },
         1, 2147483647, "out of range, default used: stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGame g([&](SaveStore& s) {
            goodRecords(s);
            // The good records must be on disk before the damage, which copies, overwrites or
            // removes the files directly.
            s.flush();
            c.damage(s, s.folder() / c.file);
        });
        g.enterBattle().closeLoginBonus();
        g.game.stepSeconds(5);  // it plays
        EXPECT_EQ(g.main().records().data->stage, c.stage);
        EXPECT_EQ(g.main().records().dice->dices[0].lv, c.die0);
        EXPECT_TRUE(g.game.log().contains(c.logged));
        // A missing file leaves no original to set aside, so that case starts out satisfied. The
        // others need a sibling such as "dices.broken-" plus some suffix.
        bool kept = std::string(c.name).starts_with("missing");
        for (const auto& e : fs::directory_iterator(g.game.dataDir() / "Data"))
            kept =
                kept || e.path().filename().string().starts_with(std::string(c.file) + ".broken-");
        EXPECT_TRUE(kept);
    }
}

}  // namespace
