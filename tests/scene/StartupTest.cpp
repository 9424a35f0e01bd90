// The real program refuses to start without its assets or valid cipher settings (one line on
// standard error, a non-zero exit, the save files untouched), runs from an installed layout,
// and exits non-zero on bad options and on runs that fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "SceneFixture.h"

namespace {

namespace fs = std::filesystem;

// rc is the exit code, 128 if the command did not exit normally, or -1 if it could not be started,
// so a zero always means success.
struct Outcome {
    int rc;
    std::string err;  // standard error
};

Outcome run(const std::string& cmd) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is dropped. The other way round both would be lost.
    FILE* p = popen((cmd + " 2>&1 >/dev/null").c_str(), "r");
    if (!p) return {-1, "popen failed"};
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the command to end, so callers can look at the files it wrote straight
    // away.
    const int status = pclose(p);
    // The wait status is not the exit code itself: an exit code of 1 usually arrives as 256 and
    // has to be unpacked.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, out};
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        exe = DICEBATTLE_BINARY;
        if (!fs::exists(exe)) GTEST_SKIP() << "game binary not built";
        // The process id keeps test processes that run side by side apart; the removal below
        // clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("db-start-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "Data");
        // Not a record the game would write, so any rewriting of the file shows up in
        // saveUntouched.
        std::ofstream(dir / "data" / "Data" / "UserData") << "precious";
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing. After a skipped
        // SetUp dir is still empty and nothing is removed.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // An assets folder of links to the real one, with settings.json as given (none: absent).
    fs::path assetsWith(const char* settings, bool withLayouts = true) {
        const fs::path a = dir / "assets";
        // Each call starts the folder afresh. Removing it deletes the links themselves and does
        // not follow them, so the real assets stay.
        fs::remove_all(a);
        fs::create_directories(a);
        for (const auto& e : fs::directory_iterator(defaultAssetsDir())) {
            const std::string name = e.path().filename().string();
            if (name == "settings.json" || (!withLayouts && name == "layouts")) continue;
            fs::create_symlink(e.path(), a / name);
        }
        if (settings) std::ofstream(a / "settings.json") << settings;
        return a;
    }
    // The data folder is appended after args, so it also follows whatever a caller leaves at the
    // end of them.
    std::string game(const fs::path& assets, const std::string& args = "--headless --seconds 1") {
        return "DICEBATTLE_ASSETS='" + assets.string() + "' " + exe.string() + " " + args +
               " --data-dir " + (dir / "data").string();
    }
    bool saveUntouched() {
        std::ifstream in(dir / "data" / "Data" / "UserData");
        std::string s((std::istreambuf_iterator<char>(in)), {});
        // The whole content must match; a missing file reads as empty text and so fails as well.
        return s == "precious" &&
               fs::directory_iterator(dir / "data" / "Data") != fs::directory_iterator();
    }
    fs::path exe, dir;
};

TEST_F(Startup, RefusesWithoutAssetsOrCipherSettingsAndTouchesNoSave) {
    // Complete settings, so that the first row can fail only for its missing layouts.
    const std::string good =
        R"({"cipherPassphrase":"zuvebhowqlytremsgix8","cipherSalt":"mizuの夜空3ロケワ雪風"})";
    // Each row spoils one thing, and says is a piece of text that the refusal must contain.
    const struct {
        const char* name;
        const char* settings;
        bool layouts;
        const char* says;
    } rows[] = {
        {"not the assets", good.c_str(), false, "assets were not found"},
        {"no settings file", nullptr, true, "settings.json is missing"},
        {"damaged settings", "{\"cipherPassphrase\":\"zuv", true, "not a JSON object"},
        {"no salt", R"({"cipherPassphrase":"zuvebhowqlytremsgix8"})", true, "cipherSalt"},
        {"short salt", R"({"cipherPassphrase":"p","cipherSalt":"abc"})", true, "cipherSalt"},
        {"no passphrase", R"({"cipherSalt":"mizuの夜空3ロケワ雪風"})", true, "cipherPassphrase"},
        {"passphrase not text", R"({"cipherPassphrase":5,"cipherSalt":"mizuの夜空3ロケワ雪風"})",
         true, "cipherPassphrase"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path a = assetsWith(r.settings, r.layouts);
        const Outcome res = run(game(a));
        EXPECT_NE(res.rc, 0);
        // The last message with this prefix is the one examined, so earlier output cannot satisfy
        // the checks below.
        const auto last = res.err.rfind("dicebattle: ");
        ASSERT_NE(last, std::string::npos) << res.err;
        const std::string line = res.err.substr(last);
        EXPECT_NE(line.find(r.says), std::string::npos) << res.err;
        EXPECT_NE(line.find(a.string()), std::string::npos) << line;  // where it looked
        EXPECT_TRUE(saveUntouched());
    }
}

TEST_F(Startup, SavesOfOtherCipherSettingsAreRefusedUntouched) {
    // The placeholder save has to go first: this test needs real records, written by a run with
    // the real settings.
    fs::remove_all(dir / "data");
    ASSERT_EQ(run(game(defaultAssetsDir(), "--headless --seconds 2")).rc, 0);
    // Keyed by file name, so two snapshots compare equal whatever order the folder is listed in.
    auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir / "data" / "Data")) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        return out;
    };
    const auto before = files();
    // Makes sure that there are saves to protect; comparing two empty snapshots would prove
    // nothing.
    ASSERT_GE(before.size(), 6u);
    // Both settings are complete, unlike the rows of the previous test, so the refusal has to come
    // from the saves they do not match.
    for (const char* settings :
         {R"({"cipherPassphrase":"zuvebhowqlytremsgix9","cipherSalt":"mizuの夜空3ロケワ雪風"})",
          R"({"cipherPassphrase":"zuveb","cipherSalt":"another salt"})"}) {
        SCOPED_TRACE(settings);
        const Outcome res = run(game(assetsWith(settings)));
        EXPECT_NE(res.rc, 0);
        EXPECT_NE(res.err.find("does not start with the wrong settings"), std::string::npos)
            << res.err;
        EXPECT_EQ(files(), before);
    }
}

TEST_F(Startup, ASecondGameOnTheFolderStopsAndAHangUpQuitsInOrder) {
    fs::remove_all(dir / "data");
    const std::string d = (dir / "data").string();
    // run would wait for the game to end; a fork leaves it running and gives the process id to
    // signal.
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::setenv("DICEBATTLE_ASSETS", defaultAssetsDir().c_str(), 1);
        // No shell stands in between, so the id from fork is the game's own. 100000 seconds in
        // steps of 0.1 make a million steps, meant to keep it busy until it is signalled.
        execl(exe.c_str(), exe.c_str(), "--headless", "--seconds", "100000", "--dt", "0.1",
              "--data-dir", d.c_str(), static_cast<char*>(nullptr));
        // Reached only if the program could not be started; _exit leaves without running the test
        // process's own exit handlers in the child.
        _exit(127);
    }
    // Waits at most 500 times 10 ms, about 5 seconds, for a save file that shows the first game is
    // up.
    for (int i = 0; i < 500 && !fs::exists(dir / "data" / "Data" / "DestroyMonster"); ++i)
        usleep(10000);
    const auto logBefore = fs::file_size(dir / "data" / "log.txt");
    const Outcome second = run(game(defaultAssetsDir()));
    EXPECT_NE(second.rc, 0);
    EXPECT_NE(second.err.find("another game is already running"), std::string::npos) << second.err;
    ::kill(first, SIGHUP);
    int status = 0;
    ::waitpid(first, &status, 0);
    // Left to its default action, the signal would end the process without a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the hang-up";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "data" / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("\nquit\n"), std::string::npos);  // the orderly quit flushed the saves
    // A second game that started the log anew would have made it shorter.
    EXPECT_GE(fs::file_size(dir / "data" / "log.txt"), logBefore);
    EXPECT_EQ(log.find("another game"), std::string::npos);  // the second wrote nothing there
}

TEST_F(Startup, InstalledLayoutFindsItsAssets) {
    const fs::path prefix = dir / "prefix";
    // The install step is run from the folder the binary lies in, which is taken to be the build
    // folder.
    const fs::path build = exe.parent_path();
    ASSERT_EQ(run("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "'").rc,
              0);
    const fs::path installed = prefix / "bin" / "dicebattle";
    ASSERT_TRUE(fs::exists(prefix / "share" / "dicebattle" / "assets" / "settings.json"));
    // With the variable unset and the working directory at the root, neither can lead the program
    // to the assets.
    const Outcome res =
        run("cd / && env -u DICEBATTLE_ASSETS '" + installed.string() +
            "' --headless --seconds 2 --data-dir '" + (dir / "fresh").string() + "'");
    EXPECT_EQ(res.rc, 0) << res.err;
    EXPECT_TRUE(fs::exists(dir / "fresh" / "Data" / "UserData"));
}

TEST_F(Startup, BadOptionsAndFailedRunsExitNonZero) {
    const fs::path a = defaultAssetsDir();
    fs::create_directories(dir / "folder");
    // The first row would need 1e30 steps for one second. In the second, --data-dir stands where
    // the picture's file name belongs. /dev/zero and the folder both exist but are not regular
    // files, and the last two rows name a directory that does not exist.
    const struct {
        std::string args;
        const char* says;
    } rows[] = {
        {"--headless --dt 1e-30 --seconds 1", "--dt"},
        {"--headless --screenshot 5 --data-dir", "--screenshot"},
        {"--headless --seconds 1 --script /dev/zero", "not a file"},
        {"--headless --seconds 1 --script " + (dir / "folder").string(), "not a file"},
        {"--headless --seconds 1 --screenshot 0.5 /nonexistent/dir/a.png", "screenshot"},
        {"--headless --seconds 1 --audio-dump /nonexistent/dir/a.wav", "audio dump"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args);
        const Outcome res = run(game(a, r.args));
        EXPECT_NE(res.rc, 0) << res.err;
        EXPECT_NE(res.err.find(r.says), std::string::npos) << res.err;
    }
}

}  // namespace
