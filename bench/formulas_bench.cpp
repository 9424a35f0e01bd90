// Speed of the battle rules where amounts get huge: number display and die prices, on states a
// player reaches (rows a few levels apart, an empty memo at the first redraw of a session).
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/BattleFormulas.h"
#include "core/common.h"

namespace {

// Levels below the top die at which each die's next level costs about the same: a die's price
// is its base price times a factor of the level that grows by 1.18 a level, so a die with a
// ten times higher base price sits ~14 levels lower. A player spending gold where it buys the
// most ends up near this spread.
constexpr std::array<std::int64_t, 8> kSpread{0, 14, 28, 42, 56, 97, 139, 167};

struct BenchGame {
    UserData user;
    DiceData dice;
    BattleFormulas f;
    explicit BenchGame(std::int64_t top) {
        for (int i = 0; i < 8; ++i) dice.dices.push_back(Dice{i, top - kSpread[i], 1, true});
        f.data = &user;
        f.dice = &dice;
    }
};

BigInteger digits(std::size_t n) {
    std::string text(n, '7');
    text[0] = '1';
    return BigInteger::Parse(text);
}

void BM_getDigit(benchmark::State& state) {
    BenchGame g(1);
    g.user.DigitTypeJpn = state.range(1) != 0;
    const BigInteger n = digits(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(g.f.getDigit(n, 0));
}
BENCHMARK(BM_getDigit)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMicrosecond);

// The baseline getDigit is measured against: GMP's own decimal text of the same number.
void BM_GmpGetStr(benchmark::State& state) {
    const BigInteger n = digits(static_cast<std::size_t>(state.range(0)));
    std::string buf(static_cast<std::size_t>(state.range(0)) + 2, '\0');
    for (auto _ : state) {
        mpz_get_str(buf.data(), 10, n.raw().get_mpz_t());
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_GmpGetStr)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_getDigit_Small(benchmark::State& state) {
    BenchGame g(1);
    const BigInteger n = BigInteger::Parse("987654321012");
    for (auto _ : state) benchmark::DoNotOptimize(g.f.getDigit(n, 0));
}
BENCHMARK(BM_getDigit_Small);

// One price from scratch: what every price cost before the memo.
void BM_DicePrise_Direct20000(benchmark::State& state) {
    const int lv = 20000;
    for (auto _ : state) {
        const BigInteger A = BigInteger::Pow(118, lv) / BigInteger::Pow(100, lv);
        const BigInteger B = BigInteger::Pow(107, lv) / BigInteger::Pow(100, lv);
        const BigInteger k = ((A + B) * 8 / 10 + BigInteger(10) * lv) / 3 + lv;
        benchmark::DoNotOptimize(common::dice_base_prise[0] + k);
    }
}
BENCHMARK(BM_DicePrise_Direct20000)->Unit(benchmark::kMicrosecond);

// All eight rows in the buy-100 step, top die at range(0) and the others spread below it, each
// time on a fresh game (empty memo): the first redraw of a session.
void BM_RefreshEightRows_Buy100_Cold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BenchGame>(state.range(0));
        state.ResumeTiming();
        for (int die = 0; die < 8; ++die)
            benchmark::DoNotOptimize(g->f.getDicePriseMulti(die, false, 2));
    }
}
BENCHMARK(BM_RefreshEightRows_Buy100_Cold)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same refresh drawn again (the usual case: every purchase redraws the rows).
void BM_RefreshEightRows_Buy100_Warm(benchmark::State& state) {
    BenchGame g(state.range(0));
    for (int die = 0; die < 8; ++die) g.f.getDicePriseMulti(die, false, 2);
    for (auto _ : state) {
        for (int die = 0; die < 8; ++die)
            benchmark::DoNotOptimize(g.f.getDicePriseMulti(die, false, 2));
    }
}
BENCHMARK(BM_RefreshEightRows_Buy100_Warm)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One buy-100 press of the top die from level 20000: 100 purchases, each redrawing its row.
void BM_Buy100Press_Lv20000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BenchGame>(20000);
        g->user.gold = BigInteger::Pow(10, 3000);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            Dice& d = g->dice.dices[0];
            g->user.gold -= g->f.getDicePrise(0, static_cast<int>(d.lv));
            ++d.lv;
            benchmark::DoNotOptimize(g->f.getDicePriseMulti(0, false, 2));
        }
    }
}
BENCHMARK(BM_Buy100Press_Lv20000)->Unit(benchmark::kMillisecond);

// Gold for `levels` levels of the top die from `top`.
BigInteger goldFor(std::int64_t top, std::int64_t levels) {
    BenchGame probe(top);
    BigInteger gold = 0;
    for (std::int64_t lv = top; lv < top + levels; ++lv)
        gold += probe.f.getDicePrise(0, static_cast<int>(lv));
    return gold;
}

// Choosing the maximum step: all eight spread rows priced with gold for range(1) levels of the
// top die at range(0); range(2) says whether the memo is already filled by an earlier redraw.
void BM_SelectMaxEightRows(benchmark::State& state) {
    const std::int64_t top = state.range(0);
    const BigInteger gold = goldFor(top, state.range(1));
    const bool warm = state.range(2) != 0;
    auto fresh = [&] {
        auto g = std::make_unique<BenchGame>(top);
        g->user.gold = gold;
        return g;
    };
    auto g = fresh();
    if (warm)
        for (int die = 0; die < 8; ++die) g->f.getDicePriseMulti(die, false, 3);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            g = fresh();
            state.ResumeTiming();
        }
        for (int die = 0; die < 8; ++die)
            benchmark::DoNotOptimize(g->f.getDicePriseMulti(die, false, 3));
    }
}
BENCHMARK(BM_SelectMaxEightRows)
    ->Args({20000, 1000, 0})
    ->Args({20000, 5000, 0})
    ->Args({20000, 5000, 1})
    ->Unit(benchmark::kMillisecond);

// One row's maximum-step caption with gold for range(1) levels at range(0); range(2): memo
// already filled by an earlier redraw of the same row.
void BM_MaxModeCaption(benchmark::State& state) {
    const std::int64_t top = state.range(0);
    const BigInteger gold = goldFor(top, state.range(1));
    const bool warm = state.range(2) != 0;
    auto fresh = [&] {
        auto g = std::make_unique<BenchGame>(top);
        g->user.gold = gold;
        return g;
    };
    auto g = fresh();
    if (warm) g->f.getDicePriseMulti(0, false, 3);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            g = fresh();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(g->f.getDicePriseMulti(0, false, 3));
    }
}
BENCHMARK(BM_MaxModeCaption)
    ->Args({20000, 5000, 0})
    ->Args({20000, 5000, 1})
    ->Args({90000, 9999, 1})
    ->Unit(benchmark::kMillisecond);

// Building the running totals of the level part from nothing up to level range(0) (once a
// process; the maximum step needs them up to 9999 levels above the die).
void BM_FillPriceTotals(benchmark::State& state) {
    for (auto _ : state) {
        DiceLevelLedger totals(BattleFormulas::kMaxPricedDieLevel);
        totals.fillTo(state.range(0));
        benchmark::DoNotOptimize(totals.filled());
    }
}
BENCHMARK(BM_FillPriceTotals)->Arg(14000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The automatic player's prices of a multiplier die climbing at the far end, every discount
// held: for each ten levels the run to the tenth, the next run, and the level bought up to
// its evolution. range(1) 0: each run summed level by level (the price of each level, as the
// player summed them before runs were priced whole); 1: the runs priced at once. Each
// iteration climbs ten levels from range(0) on, in one game.
void BM_FarEndMultiplierRuns(benchmark::State& state) {
    BenchGame g(1);
    EquipData equip;
    equip.Equips.assign(EquipData::kSlots, Equip{});
    ItemDataBase items;
    items.items.resize(EquipData::kSlots);
    for (int s = 0; s < 4; ++s) {
        items.items[static_cast<std::size_t>(s * 11)].id = 12;
        equip.Equips[static_cast<std::size_t>(s * 11)].status = 1;
    }
    Achievment_Master master;
    master.achievments.resize(16);
    AchievmentData held;
    held.AchievmentList.assign(16, false);
    for (int n = 0; n < 7; ++n) {
        master.achievments[static_cast<std::size_t>(n)].type = 6;
        held.AchievmentList[static_cast<std::size_t>(n)] = true;
    }
    g.f.equip = &equip;
    g.f.itemData = &items;
    g.f.achievment_master = &master;
    g.f.achievmentData = &held;
    const bool whole = state.range(1) != 0;
    const auto run = [&](std::int64_t from, std::int64_t to) {
        if (whole) return BigInteger(g.f.getDicePriseRun(6, from, to));
        BigInteger sum = 0;
        for (std::int64_t lv = from; lv < to; ++lv)
            sum += g.f.getDicePrise(6, static_cast<int>(lv));
        return sum;
    };
    std::int64_t tenth = state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(run(tenth + 1, tenth + 10));
        benchmark::DoNotOptimize(run(tenth + 10, tenth + 20));
        benchmark::DoNotOptimize(run(tenth + 10, tenth + 11));
        tenth += 10;
    }
}
BENCHMARK(BM_FarEndMultiplierRuns)
    ->Args({90000, 0})
    ->Args({90000, 1})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
