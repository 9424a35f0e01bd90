// Speed of a balance run: the automatic player on a late-game record, headless (no drawing,
// as `dicebattle --headless --autoplay` runs), reported as game time per wall time.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "app/GameApp.h"
#include "core/GameMain.h"
#include "platform/headless/HeadlessGame.h"
#include "save/CollectionRecords.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace {

// Stage 50,000, dice at levels 3,000 to 5,000, hands at 3,000, gold of a few kills there.
void writeLateRecord(HeadlessGame& g) {
    SaveStore store(g.dataDir(),
                    {g.settings().get("cipherPassphrase"), g.settings().get("cipherSalt")},
                    &g.log());
    UserData u(&store);
    u.first = false;
    u.showTutorial2 = 1;
    u.stage = u.stageMax = 50000;
    u.gold = BigInteger::Pow(10, 640) * 3;
    u.HandLv.fill(3000);
    u.SaveUserData();
    DiceData d(&store);
    d.dices.clear();
    const std::array<std::int64_t, 8> lv{5000, 4800, 4500, 4200, 4000, 3500, 3200, 3000};
    for (int i = 0; i < 8; ++i) d.dices.push_back(Dice{i, lv[i], 1, true});
    d.SaveDiceData(d);
    StoryData s(&store);
    s.story_reads.assign(12, true);
    s.SaveStoryRead();
    DestroyMonster kills(&store, 182);
    kills.DestroyList.assign(50000, 1);
    kills.SaveDestroyList();
    store.flush();
}

void BM_AutoPlayLateGame(benchmark::State& state) {
    HeadlessGame game;
    writeLateRecord(game);
    RunnerOptions o;
    o.headless = true;
    o.autoplay = true;
    GameHandle handle = setupGame(game.engine(), o);
    game.loadScene("MainGame");
    const float dt = game.dt();
    auto frame = [&] {
        game.engine().step(dt);
        game.audio().advance(dt);
    };
    for (int i = 0; i < 120; ++i) frame();  // the first frames load the scene and records
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 600; ++i) frame();  // 10 s of play
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += 600 * static_cast<double>(dt);
    }
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    const UserData& u = *GameMain::find(game.engine())->data;
    state.counters["stage"] = u.stage;
    state.counters["die0_lv"] =
        static_cast<double>(GameMain::find(game.engine())->dice->dices[0].lv);
    game.engine().applicationQuit();
}
BENCHMARK(BM_AutoPlayLateGame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
