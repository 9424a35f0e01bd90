// Speed of a balance run: the automatic player on a late-game record, headless (no drawing,
// as `dicebattle --headless --autoplay` runs), reported as game time per wall time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "LateRecord.h"
#include "app/GameApp.h"
#include "core/GameMain.h"
#include "platform/headless/HeadlessGame.h"

namespace {

void BM_AutoPlayLateGame(benchmark::State& state) {
    HeadlessGame game;
    writeLateRecord(game.dataDir(),
                    {game.settings().get("cipherPassphrase"), game.settings().get("cipherSalt")},
                    &game.log());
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
BENCHMARK(BM_AutoPlayLateGame)->Unit(benchmark::kMillisecond);

}  // namespace
