// Cost on the main thread of saving all six records of a late game: snapshots or JSON, cipher
// and queueing. The writer thread's work (decimal text of the long records, disk) runs beside
// it and is not part of the figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>

#include "platform/Log.h"
#include "save/CollectionRecords.h"
#include "save/FileOps.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace {

struct LateGame {
    std::filesystem::path root;
    Log log;
    SaveStore store;
    UserData user{&store};
    DiceData dice{&store};
    EquipData equip{&store};
    AchievmentData achievments{&store, 120};
    StoryData story{&store};
    DestroyMonster destroy{&store, 182};

    LateGame(std::filesystem::path dir, int goldDigits, int stages,
             SaveStore::Writes writes = SaveStore::Writes::Background)
        : root(std::move(dir)),
          store(root, {"zuvebhowqlytremsgix8", "mizuの夜空3ロケワ雪風"}, &log, writes) {
        log.setEcho(false);
        user.gold = BigInteger::Pow(10, goldDigits - 1) + 12345;
        user.thisGameGold = BigInteger::Pow(10, goldDigits - 20);
        user.totalGold = BigInteger::Pow(10, goldDigits + 20) * 7;
        user.dim_xp = BigInteger::Pow(10, 30);
        user.stage = user.stageMax = stages;
        user.GamePlayTime = 3.6e6 + 0.25;
        user.HandLv = {1, 900, 800, 700, 600, 500, 400, 300};
        user.LastLoginDate = DateTime::fromCivil(2025, 12, 31, 23, 59, 59).value();
        for (int i = 0; i < 8; ++i) dice.dices.push_back(Dice{i, 2000000000LL, 1, true});
        equip.NewEquipData();
        for (Equip& e : equip.Equips) e.status = 2;
        achievments.CreateAchievmentList();
        achievments.AchievmentList.flip();
        story.story_reads.assign(12, true);
        destroy.setDestroyList();
        destroy.DestroyList.resize(static_cast<std::size_t>(stages), 0);
        for (std::size_t i = 0; i < destroy.DestroyList.size(); ++i) {
            destroy.DestroyList[i] = static_cast<int>(100000 + i);
        }
    }
    ~LateGame() {
        store.flush();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// range(0): digits of the gold, range(1): stages reached (entries of the defeat list).
void BM_SaveAllSixRecords(benchmark::State& state) {
    LateGame g(
        std::filesystem::temp_directory_path() / ("dbsave-bench-" + std::to_string(getpid())),
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        g.user.SaveUserData();
        g.dice.SaveDiceData(g.dice);
        g.equip.SaveEquips(g.equip);
        g.achievments.SaveAchievment();
        g.story.SaveStoryRead();
        g.destroy.SaveDestroyList();
    }
}
BENCHMARK(BM_SaveAllSixRecords)
    ->Args({400, 2000})
    ->Args({100000, 100000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMicrosecond);

// Bytes the save writer puts on disk: every file it writes and syncs (renames cost nothing).
std::atomic<std::uint64_t> bytesWritten{0};
void countBytes(const char* step, const std::filesystem::path& path) {
    std::error_code ec;
    if (std::string(step) == "write") bytesWritten += std::filesystem::file_size(path, ec);
}

// Disk traffic at the far end (100,000-digit gold, 100,000 stages each beaten once) while every
// roll kills:
// 60 frames a game second, a defeat every 0.25 s saving the player record and the defeat list,
// the loop closing a group each frame (a writer that keeps up). range(0): 1 when defeats are idle
// writes (the game), 0 when each is written at once. Counter KB/s: kilobytes written per game
// second.
void BM_SaveDiskTraffic_FarEnd_EveryRollKilling(benchmark::State& state) {
    LateGame g(
        std::filesystem::temp_directory_path() / ("dbsave-traffic-" + std::to_string(getpid())),
        100000, 100000, SaveStore::Writes::Inline);  // each group written as it closes
    g.destroy.DestroyList.assign(100000, 1);         // every stage beaten once
    g.store.flush();
    const bool idle = state.range(0) != 0;
    fileops::observeSteps(countBytes);
    bytesWritten = 0;
    int frame = 0;
    for (auto _ : state) {  // one game second
        for (int f = 0; f < 60; ++f, ++frame) {
            if (frame % 15 == 0) {
                std::optional<SaveStore::IdleWrites> scope;
                if (idle) scope.emplace(&g.store);
                g.user.gold += 1;
                g.user.SaveUserData();
                g.destroy.DestroyList[0] += 1;
                g.destroy.SaveDestroyList();
            }
            g.store.closeGroup(frame / 60.0);
        }
    }
    g.store.flush();
    fileops::observeSteps(nullptr);
    state.counters["KB/s"] = static_cast<double>(bytesWritten.load()) / 1000.0 /
                             static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SaveDiskTraffic_FarEnd_EveryRollKilling)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
