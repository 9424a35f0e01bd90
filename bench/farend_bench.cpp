// The real game on a far-end record as play leaves it: stage 100,000 with every stage beaten
// once, the four price items (master id 12) owned, the seven price achievements (type 6) held,
// hands at 10,000, gold of 100,000 digits, and the dice either spread from 65,000 to 100,000
// or close together near 20,000. Each benchmark is one thing the player does there, timed as
// the main thread's work in the frame it happens in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

#include "LateRecord.h"
#include "app/GameApp.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/RunnerSession.h"
#include "platform/headless/HeadlessGame.h"
#include "save/SaveStore.h"
#include "story/title.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/DicePanel.h"
#include "upgrades/multibutton.h"

namespace {

// Puts the far-end record into the running game's records and saves them, so that the next
// battle entry loads it.
void makeFarEnd(GameMain& m, int spread, int multiButton) {
    UserData& u = *m.records().data;
    setFarEndPlayer(u, multiButton);
    for (int i = 0; i < 8; ++i) {
        m.records().dice->dices[i].lv = farEndDieLevel(spread, i);
        m.records().dice->dices[i].enable = true;
    }
    for (std::size_t i = 0; i < m.records().itemData->items.size(); ++i)
        if (m.records().itemData->items[i].id == 12 && i < m.records().equip->Equips.size())
            m.records().equip->Equips[i].status = 1;
    for (std::size_t i = 0; i < m.records().achievment_master->achievments.size(); ++i)
        if (m.records().achievment_master->achievments[i].type == 6)
            m.records().achievmentData->AchievmentList[i] = true;
    u.SaveUserData();
    m.records().dice->SaveDiceData(*m.records().dice);
    m.records().equip->SaveEquips(*m.records().equip);
    m.records().achievmentData->SaveAchievment();
    if (m.mon_object && m.mon_object->destroyMonster) {
        m.mon_object->destroyMonster->DestroyList.assign(100000, 1);
        m.mon_object->destroyMonster->SaveDestroyList();
    }
    m.context->store->flush();
}

struct FarEnd {
    HeadlessGame game;
    GameHandle handle;
    GameMain* main = nullptr;

    FarEnd(int spread, int multiButton, bool autoplay = false) {
        RunnerOptions o;
        o.headless = true;
        o.autoplay = autoplay;
        handle = setupGame(game.engine(), o);
        game.loadScene("MainGame").stepFrames(2);
        makeFarEnd(*GameMain::find(game.engine()), spread, multiButton);
        enterBattle();
    }
    ~FarEnd() { game.engine().applicationQuit(); }
    // Loads the battle scene again (from the saved records) and runs its first second.
    void enterBattle() {
        game.loadScene("MainGame").stepFrames(2);
        main = GameMain::find(game.engine());
        game.stepSeconds(1.0);
    }
    DiceControllerMaster* dicePanel() {
        Node* panel = game.node("Canvas/DicePanel");
        panel->getComponent<DicePanel>()->Show();
        return panel->getComponent<DiceControllerMaster>();
    }
    multibutton* selector() {
        return game.node("Canvas/DicePanel")->findPath("Selector")->getComponent<multibutton>();
    }
};

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Choosing the maximum step with the dice panel open: all eight rows priced.
void BM_FarEnd_ChooseMaxStep(benchmark::State& state) {
    FarEnd f(static_cast<int>(state.range(0)), 0);
    f.dicePanel();
    f.game.stepSeconds(0.5);
    multibutton* sel = f.selector();
    for (auto _ : state) {
        sel->MultiButtonMove(3);
        f.game.stepFrames(1);
        state.PauseTiming();
        sel->MultiButtonMove(0);
        f.game.stepFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FarEnd_ChooseMaxStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A press of the lowest die's button with the maximum step selected: the purchases up to the
// next evolution and the row's new caption. Each iteration climbs; the record is renewed when
// the die nears the last priced level.
void BM_FarEnd_PressMax(benchmark::State& state) {
    const int spread = static_cast<int>(state.range(0));
    FarEnd f(spread, 3);
    DiceControllerMaster* panel = f.dicePanel();
    f.game.stepSeconds(0.5);
    DiceController* row = panel->diceControllers[4];
    const std::int64_t start = farEndDieLevel(spread, 4);
    for (auto _ : state) {
        row->PushLvUp();
        if (row->evolution) row->PushLvUp();
        f.game.stepFrames(1);
        state.PauseTiming();
        if (f.main->records().dice->dices[4].lv > start + 3000) {
            f.main->records().dice->dices[4].lv = start;
            row->SetView();
        }
        f.main->records().data->gold = BigInteger::Pow(10, 99999) * 3;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FarEnd_PressMax)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The redraw of all eight rows after a purchase of one level, in the buy-100 step
// (range(1) = 2) and the maximum step (3).
void BM_FarEnd_RefreshAfterPurchase(benchmark::State& state) {
    const int spread = static_cast<int>(state.range(0));
    FarEnd f(spread, static_cast<int>(state.range(1)));
    DiceControllerMaster* panel = f.dicePanel();
    f.game.stepSeconds(0.5);
    std::int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Dice& d = f.main->records().dice->dices[4];
        d.lv = farEndDieLevel(spread, 4) + (++n % 50);
        state.ResumeTiming();
        for (DiceController* row : panel->diceControllers) row->SetView();
    }
}
BENCHMARK(BM_FarEnd_RefreshAfterPurchase)
    ->Args({0, 2})
    ->Args({1, 2})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Unit(benchmark::kMillisecond);

// The largest frame among the next n, in seconds.
double largestFrame(HeadlessGame& game, int n) {
    double largest = 0;
    for (int i = 0; i < n; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        game.stepFrames(1);
        largest = std::max(largest, seconds(std::chrono::steady_clock::now() - t0));
    }
    return largest;
}

// Entering the battle from the title as a player does, with the buy-1 step (range(1) = 0) or
// the maximum step (3) saved: the title shows for a second at the display's pace (as in the
// window, where the title's time is real time), the start button is pressed, and the figure is
// the largest frame of the two seconds after the press (the fade out, the battle's first
// frames under the fade, the fade in).
void BM_FarEnd_BattleEntry(benchmark::State& state) {
    FarEnd f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // As the runner loads scenes: spread over frames outside game time.
    f.game.engine().spreadLoading(GameSession::kLoadSliceSeconds, false);
    for (auto _ : state) {
        f.game.loadScene("title");
        f.game.stepFrames(1);
        // As at a start: the last session's writes are on disk.
        gameContext(f.game.engine())->store->flush();
        for (int i = 0; i < 60; ++i) {
            const auto due = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
            f.game.stepFrames(1);
            std::this_thread::sleep_until(due);
        }
        f.game.engine().findComponent<title>()->PressStartButton();
        state.SetIterationTime(largestFrame(f.game, 120));
    }
}
BENCHMARK(BM_FarEnd_BattleEntry)
    ->Args({0, 0})
    ->Args({0, 3})
    ->Args({1, 3})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The title on the far-end record, as a returning player meets it: the largest frame of its
// first second (its build and first frames).
void BM_FarEnd_TitleEntry(benchmark::State& state) {
    FarEnd f(static_cast<int>(state.range(0)), 3);
    f.game.engine().spreadLoading(GameSession::kLoadSliceSeconds, false);
    for (auto _ : state) {
        f.game.loadScene("title");
        state.SetIterationTime(largestFrame(f.game, 60));
        state.PauseTiming();
        f.enterBattle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FarEnd_TitleEntry)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Opening each panel of the battle screen from its menu button, and the frame it opens in.
void BM_FarEnd_OpenDicePanel(benchmark::State& state) {
    FarEnd f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Node* panel = f.game.node("Canvas/DicePanel");
    for (auto _ : state) {
        panel->getComponent<DicePanel>()->Show();
        f.game.stepFrames(1);
        state.PauseTiming();
        panel->getComponent<DicePanel>()->Close();
        f.game.stepSeconds(0.6);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FarEnd_OpenDicePanel)->Args({0, 3})->Args({1, 3})->Unit(benchmark::kMillisecond);

// The automatic player on the far-end record with the maximum step saved, headless with no
// drawing, as `dicebattle --headless --autoplay` runs: 60 s of play, as game time per wall time.
void BM_FarEnd_AutoPlay(benchmark::State& state) {
    FarEnd f(static_cast<int>(state.range(0)), 3, true);
    const float dt = f.game.dt();
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 60; ++i) {
            f.game.engine().step(dt);
            f.game.audio().advance(dt);
        }
        wallSeconds += seconds(std::chrono::steady_clock::now() - t0);
    }
    state.counters["x_real_time"] = wallSeconds > 0 ? 60.0 / wallSeconds : 0;
    state.counters["die0_lv"] = static_cast<double>(f.main->records().dice->dices[0].lv);
}
BENCHMARK(BM_FarEnd_AutoPlay)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
