// Cost of one headless frame of the real battle scene: an early game (engine step and audio,
// with and without drawing) and a late-game record (dice at level 5,000+, stage 50,000, gold
// of 3,000 digits), where the median frame is the figure that matters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameApp.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/BigInteger.h"
#include "platform/headless/HeadlessGame.h"
#include "save/CollectionRecords.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace {

CipherSettings cipherOf(HeadlessGame& g) {
    return {g.settings().get("cipherPassphrase"), g.settings().get("cipherSalt")};
}

void writeLateGame(HeadlessGame& g, int stage = 50000) {
    SaveStore store(g.dataDir(), cipherOf(g), &g.log());
    UserData u(&store);
    u.first = false;
    u.stage = stage;
    u.stageMax = stage;
    u.gold = BigInteger::Pow(BigInteger(10), 2999) + BigInteger(12345);
    u.HandLv.fill(5000);
    u.SaveUserData();
    DiceData d(&store);
    d.dices.clear();
    for (int i = 0; i < 8; ++i) d.dices.push_back(Dice{i, 5000 + i, 1, true});
    d.SaveDiceData(d);
    DestroyMonster kills(&store, 182);
    kills.DestroyList.assign(static_cast<std::size_t>(stage), 1);  // every stage beaten once
    kills.SaveDestroyList();
    store.flush();
}

// The game as the app sets it up, in the battle with the first tutorial closed.
struct Battle {
    HeadlessGame game;
    GameHandle handle;

    explicit Battle(bool lateGame, int stage = 50000) {
        if (lateGame) writeLateGame(game, stage);
        handle = setupGame(game.engine(), RunnerOptions{});
        game.loadScene("MainGame").stepFrames(2);
        if (game.node("TutorialCanvas")) {
            game.click("TutorialCanvas/Panel/Close");
            game.stepFrames(1);
        }
        game.stepSeconds(1.0);
    }
    ~Battle() { game.engine().applicationQuit(); }
    void step() {
        const float dt = game.dt();
        game.engine().step(dt);
        game.audio().advance(dt);
    }
};

void BM_EarlyBattleFrame(benchmark::State& state) {
    Battle b(false);
    for (auto _ : state) b.step();
}
BENCHMARK(BM_EarlyBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_EarlyBattleFrameWithRender(benchmark::State& state) {
    Battle b(false);
    for (auto _ : state) {
        b.step();
        b.game.engine().render();
    }
    state.counters["draws"] = b.game.renderer().drawCount();
}
BENCHMARK(BM_EarlyBattleFrameWithRender)->Unit(benchmark::kMicrosecond);

// Full frames (step, audio, clock, render); each is timed and the median is reported, since
// a late game has rare heavy frames (a monster defeated, a new stage) among plain ones.
void BM_LateGameFrame(benchmark::State& state) {
    Battle b(true);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        b.game.stepFrames(1);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p90_us"] = us[us.size() * 9 / 10];
    state.counters["max_us"] = us.back();
    state.counters["draws"] = b.game.renderer().drawCount();
    const UserData& u = *GameMain::find(b.game.engine())->records().data;
    state.counters["stage"] = u.stage;
    state.counters["gold_digits"] = static_cast<double>(u.gold.toString().size());
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond);

// The frame of a defeat at stage range(0) with automatic advance: kill reward, gold label and
// coins, dimension meter, the defeat list and player record saves, the next stage's monster
// (HP and gold), then the rest of the frame. Each iteration defeats the new monster, so the
// stage climbs as in play.
void BM_DefeatFrame(benchmark::State& state) {
    Battle b(true, static_cast<int>(state.range(0)));
    GameMain* main = GameMain::find(b.game.engine());
    Monster* mon = main->mon_object;
    main->records().data->AutoNextStage = true;
    for (auto _ : state) {
        mon->DestroyComplete();
        b.game.stepFrames(1);
    }
    state.counters["stage"] = main->records().data->stage;
}
BENCHMARK(BM_DefeatFrame)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
