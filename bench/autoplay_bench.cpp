// Speed of a balance run: the automatic player on a late-game record, headless (no drawing,
// as `dicebattle --headless --autoplay` runs), reported as game time per wall time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "LateRecord.h"
#include "app/GameApp.h"
#include "core/GameMain.h"
#include "platform/headless/HeadlessGame.h"

namespace {

// range(0) seconds of play untimed (the first minutes spend the return bonus and the gold of
// the record on thousands of levels), then 600 s of play timed.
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
    auto play = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            game.engine().step(dt);
            game.audio().advance(dt);
        }
    };
    play(2.0);  // the scene and its records load
    play(static_cast<double>(state.range(0)));
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        play(600);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["x_real_time"] = wallSeconds > 0 ? 600.0 / wallSeconds : 0;
    GameMain* main = GameMain::find(game.engine());
    state.counters["stage"] = main->records().data->stage;
    state.counters["die0_lv"] = static_cast<double>(main->records().dice->dices[0].lv);
    game.engine().applicationQuit();
}
BENCHMARK(BM_AutoPlayLateGame)->Arg(0)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
