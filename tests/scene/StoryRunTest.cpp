// The real program, driven by timed scripts, through the story's two hand-overs: the opening
// into the first tutorial and the battle, and the finale into the ending and the next stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/headless/HeadlessGame.h"
#include "save/CollectionRecords.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace {
namespace fs = std::filesystem;

// rc is the raw status from pclose, good only for comparing with zero, and stays -1 if the program
// could not be started. out holds both output streams.
struct GameRun {
    fs::path dir;
    std::string out;
    int rc = -1;
};

// Builds a headless game only to read its settings; setupGame is not called, so no game is played
// on the folder.
CipherSettings cipherOf(const fs::path& dataDir) {
    HeadlessGame::Config c;
    c.dataDir = dataDir;
    HeadlessGame g(c);
    return {g.settings().get("cipherPassphrase"), g.settings().get("cipherSalt")};
}

// The folder is emptied, prepared and flushed before the program starts. It is left in place
// afterwards, so that the caller can read the saves and then remove it.
GameRun runGame(const std::string& name, const std::string& script, double seconds,
                const std::function<void(SaveStore&)>& prepare) {
    GameRun r;
    r.dir = fs::temp_directory_path() / ("db-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(r.dir);
    fs::create_directories(r.dir / "data");
    if (prepare) {
        // This store lives only inside the block, so the test no longer holds it when the program
        // opens the same folder.
        SaveStore st(r.dir / "data", cipherOf(r.dir / "data"), nullptr);
        prepare(st);
        st.flush();
    }
    std::ofstream(r.dir / "script.txt") << script;
    // A fixed seed is passed so that the timed script meets the same game on each run.
    std::string cmd = "DICEBATTLE_ASSETS='" + defaultAssetsDir().string() + "' " +
                      std::string(DICEBATTLE_BINARY) + " --headless --seed 5 --seconds " +
                      std::to_string(seconds) + " --data-dir " + (r.dir / "data").string() +
                      " --script " + (r.dir / "script.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    r.rc = pclose(p);
    return r;
}

// Taps on the message window every quarter second, as an eager reader would.
std::string taps(double from, double to) {
    std::ostringstream s;
    // The end is not included: from 2 to 14 gives 48 taps, the last at 13.75. A quarter is exact
    // in binary, so the times do not drift.
    for (double t = from; t < to; t += 0.25) s << t << " click EventCanvas/Window\n";
    return s.str();
}
}  // namespace

TEST(StoryRun, ANewGameReadsTheOpeningThenTheTutorialThenFights) {
    if (!fs::exists(DICEBATTLE_BINARY)) GTEST_SKIP() << "game binary not built";
    // The times follow one another: the title, the story pages, the last picture, then the
    // tutorial. Of the 60 seconds, 43.5 are left for the battle after the tutorial is closed.
    std::string script = "0.5 click TitleCanvas/Start\n" + taps(2.0, 14.0) +
                         "15 click EventCanvas/Skip\n"  // the last picture waits for it
                         "16.5 click TutorialCanvas/Panel/Close\n";
    GameRun r = runGame("story-new", script, 60, {});
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out.find("is missing"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("cannot be read"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("defeated 0,"), std::string::npos) << r.out;  // the battle ran
    // The program has ended by now, so a new store reads what really reached the disk.
    SaveStore st(r.dir / "data", cipherOf(r.dir / "data"), nullptr);
    StoryData sd(&st);
    sd.LoadStoryRead();
    EXPECT_TRUE(sd.story_reads[0]);
    UserData u(&st);
    u.LoadUserData();
    EXPECT_EQ(u.showTutorial, 2);
    fs::remove_all(r.dir);
}

TEST(StoryRun, TheLastStoryStagePlaysTheFinaleAndTheEndingAndMovesOn) {
    if (!fs::exists(DICEBATTLE_BINARY)) GTEST_SKIP() << "game binary not built";
    auto prepare = [](SaveStore& st) {
        UserData u(&st);
        // Loading first keeps the other fields at what a new record holds; only those set below
        // differ.
        u.LoadUserData();
        u.stage = 182;
        u.stageMax = 182;
        u.showTutorial = 2;
        u.AutoNextStage = false;  // stay on the stage, so only the ending moves it
        u.SaveUserData();
        StoryData sd(&st);
        sd.LoadStoryRead();
        // Marks stories 0 to 10 as read and leaves 11 unread, which is the one the test expects to
        // be played.
        for (int i = 0; i <= 10; ++i) sd.story_reads[i] = true;
        sd.SaveStoryRead();
        DiceData dd(&st);
        dd.LoadDiceData();
        for (int i = 0; i < 5; ++i) {
            dd.dices[i].enable = true;
            dd.dices[i].lv = 4000;  // strong enough for the last boss in one roll
        }
        dd.SaveDiceData(dd);
    };
    // The story taps run from 8 to 29.75, after the boss has had time to fall. The finger is then
    // held for 46 seconds, and 10 more remain before the run ends at 90.
    std::string script = "0.5 click TitleCanvas/Start\n" + taps(8.0, 30.0) +
                         "31 click EventCanvas/Skip\n"
                         "34 down 568 320\n"  // a held finger speeds up the credits
                         "80 up 568 320\n";
    GameRun r = runGame("story-end", script, 90, prepare);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out.find("is missing"), std::string::npos) << r.out;
    SaveStore st(r.dir / "data", cipherOf(r.dir / "data"), nullptr);
    StoryData sd(&st);
    sd.LoadStoryRead();
    EXPECT_TRUE(sd.story_reads[11]) << r.out;
    UserData u(&st);
    u.LoadUserData();
    EXPECT_TRUE(u.isShowEnding) << r.out;
    // One on from the 182 saved above; with AutoNextStage off, winning the battle alone should not
    // have moved it.
    EXPECT_EQ(u.stage, 183) << r.out;
    fs::remove_all(r.dir);
}
