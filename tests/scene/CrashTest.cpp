// kill -9 at random moments: during headless play that saves at every defeat, and during the
// start-up repair of a damaged or missing file. After each kill the next start must find every
// record whole, the lifetime counters no lower than before, every file that was kept aside
// still there, and no staged file or journal left. The kills are split into shards with their
// own folders and seeds, so ctest runs them side by side; the program is given the assets
// the tests use and the cipher comes from their settings, wherever the build folder is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "SceneFixture.h"
#include "platform/Log.h"
#include "save/CollectionRecords.h"
#include "save/FileOps.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace {

namespace fs = std::filesystem;

// The shipped cipher settings, read from the assets the program is given.
const CipherSettings& cipher() {
    static const CipherSettings c = [] {
        HeadlessGame g;
        return CipherSettings{g.settings().get("cipherPassphrase"), g.settings().get("cipherSalt")};
    }();
    return c;
}
const char* const kKeys[] = {"UserData", "AchievmentList", "dices",
                             "Equips",   "StoryRead",      "DestroyMonster"};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 40;  // the sanitizer build runs the same test on a slower program
constexpr int kSlow = 6;
#else
constexpr int kKills = 200;
constexpr int kSlow = 1;
#endif
constexpr int kShards = 4;

struct Counters {
    int defeats = 0, rolls = 0, stageMax = 1;
    BigInteger totalGold = 0;
    long long listSum = 0;
};

// The next start as the game makes it: every record loaded (repairing what needs it).
Counters loadAll(const fs::path& data, Log& log) {
    SaveStore s(data, cipher(), &log, SaveStore::Writes::Inline);
    UserData u(&s);
    u.LoadUserData();
    AchievmentData(&s, 50).LoadAchievment();
    DiceData(&s).LoadDiceData();
    EquipData(&s).LoadEquips();
    StoryData(&s).LoadStoryRead();
    DestroyMonster m(&s, 182);
    m.LoadDestroyList();
    Counters c{u.totalDestroyMonster, u.HandRoll, u.stageMax, u.totalGold, 0};
    for (int n : m.DestroyList) c.listSum += n;
    return c;
}

// Every record file deciphers and reads without damage or fallback.
void expectAllGood(const fs::path& data) {
    Log quiet;
    quiet.setEcho(false);
    SaveStore s(data, cipher(), &quiet, SaveStore::Writes::Inline);
    for (const char* key : kKeys) {
        const auto raw = fileops::readWhole(data / "Data" / key);
        ASSERT_TRUE(raw) << key;
        const auto plain = s.DecryptString(*raw);
        ASSERT_TRUE(plain) << key;
        RecordCheck c;
        std::string k = key;
        if (k == "UserData") c = UserData().fromJson(*plain);
        if (k == "AchievmentList") c = AchievmentData().fromJson(*plain);
        if (k == "dices") c = DiceData().fromFileText(*plain);
        if (k == "Equips") c = EquipData().fromFileText(*plain);
        if (k == "StoryRead") c = StoryData().fromJson(*plain);
        if (k == "DestroyMonster") c = DestroyMonster().fromJson(*plain);
        EXPECT_TRUE(c.usable && c.fallbacks.empty()) << key << ": " << c.why;
    }
}

std::set<std::string> keptAside(const fs::path& data) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data / "Data", ec)) {
        const std::string n = e.path().filename().string();
        if (n.find(".broken-") != std::string::npos) out.insert(n);
    }
    return out;
}

// Nothing of an interrupted group is left once the next start is done.
void expectNoStagedFiles(const fs::path& data) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data / "Data", ec)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(e.path().extension() != ".tmp" && n != "group.journal") << n;
    }
}

class CrashTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashTest, KillsDuringPlayAndRepairLoseNothing) {
    const fs::path exe = DICEBATTLE_BINARY;
    if (!fs::exists(exe)) GTEST_SKIP() << "game binary not built";
    const int shard = GetParam();
    const fs::path data = fs::temp_directory_path() /
                          ("db-crash-" + std::to_string(::getpid()) + "-" + std::to_string(shard));
    fs::remove_all(data);
    const std::string assets = defaultAssetsDir().string();
    std::mt19937 rng(12345 + shard);
    Log log;
    log.setEcho(false);
    Counters before;
    int repairs = 0;
    for (int k = 0; k < kKills / kShards; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        // Every third start has a damaged or missing file to repair (its backup is good: a copy
        // of the file as it was, so the counters must not go back).
        const bool repair = k > 3 && k % 3 == 0;
        if (repair) {
            const fs::path f = data / "Data" / kKeys[rng() % 6];
            std::error_code ec;
            fs::copy_file(f, f.string() + ".bak", fs::copy_options::overwrite_existing, ec);
            if (rng() % 2) {
                fs::remove(f, ec);
            } else {
                fileops::writeWholeSynced(f, "garbage");
            }
            ++repairs;
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string d = data.string();
            ::setenv("DICEBATTLE_ASSETS", assets.c_str(), 1);
            execl(exe.c_str(), exe.c_str(), "--headless", "--autoplay", "--seconds", "100000",
                  "--dt", "0.1", "--seed", std::to_string(shard * kKills + k + 1).c_str(),
                  "--data-dir", d.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Early kills land in the start-up (and its repair), later ones in play.
        const int ms =
            kSlow * (repair ? static_cast<int>(rng() % 60) : 5 + static_cast<int>(rng() % 400));
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        const std::set<std::string> aside = keptAside(data);
        const Counters now = loadAll(data, log);
        expectAllGood(data);
        expectNoStagedFiles(data);
        for (const std::string& n : aside) EXPECT_TRUE(fs::exists(data / "Data" / n)) << n;
        EXPECT_GE(now.defeats, before.defeats);
        EXPECT_GE(now.rolls, before.rolls);
        EXPECT_GE(now.stageMax, before.stageMax);
        EXPECT_GE(now.totalGold, before.totalGold);
        EXPECT_GE(now.listSum, before.listSum);
        // A defeat's count and its list entry are saved in one group: they agree after any kill.
        EXPECT_EQ(now.listSum, now.defeats);
        if (::testing::Test::HasFailure()) {
            for (const auto& l : log.lines()) std::fprintf(stderr, "check: %s\n", l.c_str());
            std::system(("tail -30 " + (data / "log.txt").string() + " >&2; ls -la " +
                         (data / "Data").string() + " >&2")
                            .c_str());
            break;
        }
        before = now;
    }
    EXPECT_GT(before.defeats, 0);  // play went on between the kills
    EXPECT_GE(repairs, kKills / kShards / 3 - 2);
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashTest, ::testing::Range(0, kShards));

}  // namespace
