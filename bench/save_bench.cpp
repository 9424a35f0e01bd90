// Cost on the main thread of saving all six records of a late game: snapshots or JSON, cipher
// and queueing. The writer thread's work (decimal text of the long records, disk) runs beside
// it and is not part of the figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Log.h"
#include "save/CollectionRecords.h"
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

    LateGame(std::filesystem::path dir, int goldDigits, int stages)
        : root(std::move(dir)),
          store(root, {"zuvebhowqlytremsgix8", "mizuの夜空3ロケワ雪風"}, &log) {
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

}  // namespace
