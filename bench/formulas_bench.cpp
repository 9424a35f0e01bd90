// Speed of the battle rules where amounts get huge: number display and die prices.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/BattleFormulas.h"
#include "core/common.h"

namespace {

struct BenchGame {
    UserData user;
    DiceData dice;
    BattleFormulas f;
    explicit BenchGame(std::int64_t lv) {
        for (int i = 0; i < 8; ++i) dice.dices.push_back(Dice{i, lv, 1, true});
        f.data = &user;
        f.dice = &dice;
    }
};

BigInteger tenThousandDigits() {
    std::string text(10000, '7');
    text[0] = '1';
    return BigInteger::Parse(text);
}

void BM_getDigit_10000Digits(benchmark::State& state) {
    BenchGame g(1);
    g.user.DigitTypeJpn = state.range(0) != 0;
    const BigInteger n = tenThousandDigits();
    for (auto _ : state) benchmark::DoNotOptimize(g.f.getDigit(n, 0));
}
BENCHMARK(BM_getDigit_10000Digits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// All eight rows in the buy-100 step, each time on a fresh game (empty memo).
void BM_RefreshEightRows_Buy100_Lv20000_Cold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<BenchGame>(20000);
        state.ResumeTiming();
        for (int die = 0; die < 8; ++die)
            benchmark::DoNotOptimize(g->f.getDicePriseMulti(die, false, 2));
    }
}
BENCHMARK(BM_RefreshEightRows_Buy100_Lv20000_Cold)->Unit(benchmark::kMillisecond);

// The same refresh drawn again (the usual case: every purchase redraws the rows).
void BM_RefreshEightRows_Buy100_Lv20000_Warm(benchmark::State& state) {
    BenchGame g(20000);
    for (int die = 0; die < 8; ++die) g.f.getDicePriseMulti(die, false, 2);
    for (auto _ : state) {
        for (int die = 0; die < 8; ++die)
            benchmark::DoNotOptimize(g.f.getDicePriseMulti(die, false, 2));
    }
}
BENCHMARK(BM_RefreshEightRows_Buy100_Lv20000_Warm)->Unit(benchmark::kMillisecond);

// One buy-100 press from level 20000: 100 purchases, each redrawing its row.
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

// The maximum step's caption with gold for about range(0) levels from level 20000; range(1)
// says whether the memo is already filled by an earlier redraw.
void BM_MaxModeCaption_Lv20000(benchmark::State& state) {
    const auto levels = static_cast<int>(state.range(0));
    const bool warm = state.range(1) != 0;
    BigInteger gold = 0;
    {
        BenchGame probe(20000);
        for (int lv = 20000; lv < 20000 + levels; ++lv) gold += probe.f.getDicePrise(0, lv);
    }
    auto fresh = [&] {
        auto g = std::make_unique<BenchGame>(20000);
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
BENCHMARK(BM_MaxModeCaption_Lv20000)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
