// Speed of the dice upgrade panel in the battle scene: a press redraws its row after every
// purchase, and the maximum step prices as many levels as the gold pays for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/GameApp.h"
#include "core/GameMain.h"
#include "platform/headless/HeadlessGame.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/DicePanel.h"
#include "upgrades/multibutton.h"

namespace {

// Levels below the top die at which every die's next level costs about the same (see
// formulas_bench.cpp): where a player spending gold on the best buy ends up.
constexpr std::int64_t kSpread[8] = {0, 14, 28, 42, 56, 97, 139, 167};

// The battle scene with the dice panel open and every die unlocked, at one level or spread
// below the top die.
struct OpenDicePanel {
    HeadlessGame game;
    GameHandle handle;
    GameMain* main = nullptr;
    DiceControllerMaster* master = nullptr;
    multibutton* selector = nullptr;

    explicit OpenDicePanel(std::int64_t lv, bool spread = false) {
        RunnerOptions o;
        o.headless = true;
        handle = setupGame(game.engine(), o);
        game.loadScene("MainGame").stepFrames(2);
        main = GameMain::find(game.engine());
        Node* panel = game.node("Canvas/DicePanel");
        master = panel->getComponent<DiceControllerMaster>();
        selector = panel->findPath("Selector")->getComponent<multibutton>();
        panel->getComponent<DicePanel>()->Show();
        for (int i = 0; i < 8; ++i) setDie(i, lv - (spread ? kSpread[i] : 0));
        game.stepSeconds(1.0);
    }
    void setDie(int i, std::int64_t lv) {
        main->records().dice->dices[i].lv = lv;
        main->records().dice->dices[i].enable = true;
        master->diceControllers[i]->evolution = false;
        master->diceControllers[i]->buy = false;
    }
    BigInteger priceOf(int die, std::int64_t from, std::int64_t count) {
        BigInteger sum = 0;
        for (std::int64_t k = 0; k < count; ++k)
            sum += main->getDicePrise(die, static_cast<int>(from + k));
        return sum;
    }
    // One press of die 0's button and the frame it happens in.
    void pressAndFrame() {
        game.click("Canvas/DicePanel/Row0/Button");
        game.stepFrames(1);
    }
};

// Buy-100 presses climbing from level 20,000: 100 purchases, each saved and redrawn, then the
// frame (tweens, render). Each iteration starts 100 levels higher, as a player's would; 50 of
// them keep the levels near 20,000.
void BM_DicePanel_Buy100Press_Lv20000(benchmark::State& state) {
    OpenDicePanel p(20000);
    p.selector->MultiButtonMove(2);
    std::int64_t lv = 20000;
    for (auto _ : state) {
        state.PauseTiming();
        p.setDie(0, lv);
        p.main->records().data->gold = p.priceOf(0, lv, 100);
        state.ResumeTiming();
        p.pressAndFrame();
        state.PauseTiming();
        if (p.main->records().dice->dices[0].lv != lv + 100)
            state.SkipWithError("press did not buy 100");
        lv += 100;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DicePanel_Buy100Press_Lv20000)->Iterations(50)->Unit(benchmark::kMillisecond);

// Maximum step with gold for range(0) levels from level 20,001: the press buys the 99 levels up
// to the evolution, then the evolution press redraws the row, pricing as many of the following
// levels as the gold left pays for. Both presses and their frames are timed.
void BM_DicePanel_MaxPressAndEvolve_Lv20000(benchmark::State& state) {
    const std::int64_t levels = state.range(0);
    OpenDicePanel p(20001);
    p.selector->MultiButtonMove(3);
    std::int64_t lv = 20001;
    for (auto _ : state) {
        state.PauseTiming();
        p.setDie(0, lv);
        p.main->records().data->gold = p.priceOf(0, lv, levels);
        state.ResumeTiming();
        p.pressAndFrame();  // up to the evolution level
        p.pressAndFrame();  // the evolution, then the next caption
        state.PauseTiming();
        if (p.main->records().dice->dices[0].lv != lv + 100)
            state.SkipWithError("press did not evolve");
        lv += 100;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DicePanel_MaxPressAndEvolve_Lv20000)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// Choosing the maximum step redraws all eight rows (spread below the top die at 20,001), each
// pricing up to about range(0) levels with gold for range(0) levels of the top die.
void BM_DicePanel_SelectMax_Lv20000(benchmark::State& state) {
    const std::int64_t levels = state.range(0);
    OpenDicePanel p(20001, true);
    p.main->records().data->gold = p.priceOf(0, 20001, levels);
    for (auto _ : state) {
        p.selector->MultiButtonMove(3);
        p.game.stepFrames(1);
        state.PauseTiming();
        p.selector->MultiButtonMove(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DicePanel_SelectMax_Lv20000)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
