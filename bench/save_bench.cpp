// Cost on the main thread of saving all six records of a late game: JSON, cipher and queueing.
// The writer thread's disk work runs beside it and is not part of the figure.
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
    DestroyMonster destroy{&store, 2000};

    explicit LateGame(std::filesystem::path dir)
        : root(std::move(dir)),
          store(root, {"zuvebhowqlytremsgix8", "mizuの夜空3ロケワ雪風"}, &log) {
        log.setEcho(false);
        user.gold = BigInteger::Pow(10, 400) + 12345;
        user.thisGameGold = BigInteger::Pow(10, 380);
        user.totalGold = BigInteger::Pow(10, 420) * 7;
        user.dim_xp = BigInteger::Pow(10, 30);
        user.stage = user.stageMax = 1999;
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

void BM_SaveAllSixRecords(benchmark::State& state) {
    LateGame g(std::filesystem::temp_directory_path() /
               ("dbsave-bench-" + std::to_string(getpid())));
    for (auto _ : state) {
        g.user.SaveUserData();
        g.dice.SaveDiceData(g.dice);
        g.equip.SaveEquips(g.equip);
        g.achievments.SaveAchievment();
        g.story.SaveStoryRead();
        g.destroy.SaveDestroyList();
    }
}
BENCHMARK(BM_SaveAllSixRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
