// Die and hand prices, the multi-buy sum, and the fast die price against the plain formula.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "FormulaFixture.h"
#include "core/common.h"

namespace {

// The die price written out literally, with no memo and no stepping.
BigInteger plainDicePrise(int die, int lv, int itemDiscounts, int achievmentDiscounts) {
    const BigInteger base = common::dice_base_prise[die];
    BigInteger price = base;
    if (lv >= 2) {
        const BigInteger A = BigInteger::Pow(118, lv) / BigInteger::Pow(100, lv);
        const BigInteger B = BigInteger::Pow(107, lv) / BigInteger::Pow(100, lv);
        const BigInteger k = ((A + B) * 8 / 10 + BigInteger(10) * lv) / 3 + lv;
        price = base + k * (base / 10);
    }
    for (int i = 0; i < itemDiscounts; ++i) price = price * 90 / 100;
    for (int i = 0; i < achievmentDiscounts; ++i) price = price * 95 / 100;
    return price;
}

TEST(DicePrise, FirstLevelsOfDiceZeroAndOne) {
    FormulaGame g;
    const long long die0[] = {10, 19, 23, 27, 32, 36, 41, 45, 50, 54, 59, 64};
    for (int lv = 1; lv <= 12; ++lv) EXPECT_EQ(g.f.getDicePrise(0, lv), BigInteger(die0[lv - 1]));
    EXPECT_EQ(g.f.getDicePrise(0, 100), BigInteger(4113776));
    const long long die1[] = {100, 190, 230, 270, 320};
    for (int lv = 1; lv <= 5; ++lv) EXPECT_EQ(g.f.getDicePrise(1, lv), BigInteger(die1[lv - 1]));
    EXPECT_EQ(g.f.getDicePrise(7, 0), BigInteger(10000000000000LL));
}

TEST(DicePrise, ItemAndAchievementDiscountsTruncateInTurn) {
    FormulaGame g;
    g.items.items[3].id = 12;
    g.items.items[40].id = 12;
    g.own(3);
    g.own(40, 2);
    g.items.items[4].id = 12;  // not owned: no discount
    g.hold(30, 0, 6);
    g.hold(44, 0, 6);
    g.master.achievments[31].type = 6;  // not held
    for (int lv : {1, 7, 100, 1000}) {
        EXPECT_EQ(g.f.getDicePrise(2, lv), plainDicePrise(2, lv, 2, 2)) << lv;
    }
    EXPECT_EQ(g.f.getDicePrise(0, 12), BigInteger(64 * 90 / 100 * 90 / 100 * 95 / 100 * 95 / 100));
}

// Every die (bases 10 to 10^13) under every mix of the four items and up to eight
// achievements (past eleven passes the price takes them one by one), at levels where the
// passes leave a residue of each size and at far levels: the plain formula's value.
TEST(DicePrise, EveryDieUnderEveryDiscountMix) {
    std::vector<int> levels = {100, 777, 2500};
    for (int lv = 2; lv < 62; ++lv) levels.push_back(lv);  // each remainder of Y by 30
    for (int items = 0; items <= 4; ++items) {
        for (int achievments = 0; achievments <= 8; ++achievments) {
            FormulaGame g;
            for (int s = 0; s < items; ++s) {
                g.items.items[static_cast<std::size_t>(s * 11)].id = 12;
                g.own(s * 11);
            }
            for (int n = 0; n < achievments; ++n) g.hold(30 + n, 0, 6);
            for (int die = 0; die < 8; ++die)
                for (int lv : levels)
                    ASSERT_EQ(g.f.getDicePrise(die, lv),
                              plainDicePrise(die, lv, items, achievments))
                        << "die " << die << " lv " << lv << " discounts " << items << "+"
                        << achievments;
        }
    }
    FormulaGame g;
    for (int s = 0; s < 4; ++s) {
        g.items.items[static_cast<std::size_t>(s * 11)].id = 12;
        g.own(s * 11);
    }
    for (int n = 0; n < 7; ++n) g.hold(30 + n, 0, 6);
    for (int lv : {30001, 99999})
        for (int die : {0, 4, 7})
            EXPECT_EQ(g.f.getDicePrise(die, lv), plainDicePrise(die, lv, 4, 7))
                << "die " << die << " lv " << lv;
}

TEST(HandPrise, Levels) {
    BattleFormulas f;
    const long long prices[] = {120, 288, 691, 1658, 3981, 9555, 22932};
    for (int lv = 1; lv <= 7; ++lv) EXPECT_EQ(f.getHandPrise(3, lv), BigInteger(prices[lv - 1]));
    EXPECT_EQ(f.getHandPrise(0, 10), BigInteger(317016));
}

// Seven hand rows at their own levels, multi-buy runs up, the panel reopened lower, and jumps
// between far levels (more regions than steppers): always the plain formula.
TEST(HandPrise, SteppedPricesMatchThePlainFormula) {
    BattleFormulas f;
    std::vector<int> levels;
    for (int row = 0; row < 7; ++row)
        for (int lv = 3000 + 37 * row; lv < 3000 + 37 * row + 100; ++lv) levels.push_back(lv);
    for (int lv : {5000, 4990, 3001, 0, 1, 9000, 200, 400, 600, 800, 1000, 1200, 1400, 1600, 3002})
        levels.push_back(lv);
    for (int lv = 1700; lv > 1500; --lv) levels.push_back(lv);
    for (int lv : levels)
        ASSERT_EQ(f.getHandPrise(2, lv),
                  BigInteger(50) * BigInteger::Pow(24, lv) / BigInteger::Pow(10, lv))
            << lv;
}

// The memo must give the formula's value whatever order levels are asked in: ascending runs,
// short gaps that are stepped over, jumps back, more distinct regions than windows.
TEST(DicePrise, FastPathMatchesThePlainFormula) {
    FormulaGame g;
    const int gap = static_cast<int>(DiceLevelPartCache::kMaxStepGap);
    const std::vector<int> levels = {1,
                                     2,
                                     3,
                                     100,
                                     99,
                                     101,
                                     1000,
                                     1001,
                                     1000 + gap,      // stepped over from the window at 1000
                                     1000 + 3 * gap,  // too far ahead: a window of its own
                                     20000,
                                     20001,
                                     20040,
                                     19999,
                                     2,
                                     5000,
                                     300,
                                     301,
                                     7000,
                                     8000,
                                     9000,
                                     10000,
                                     11000,
                                     12000,
                                     20000,
                                     13000,
                                     1000,
                                     14000,
                                     1001 + gap};
    for (int lv : levels) {
        for (int die = 0; die < 8; ++die) {
            ASSERT_EQ(g.f.getDicePrise(die, lv), plainDicePrise(die, lv, 0, 0))
                << "die " << die << " lv " << lv;
        }
    }
}

TEST(DicePrise, LongAscendingRunPastTheWindowSize) {
    DiceLevelPartCache cache;
    const std::int64_t last = 2 + DiceLevelPartCache::kMaxEntries + 50;
    for (std::int64_t lv = 2; lv <= last; ++lv) cache.get(lv);
    for (std::int64_t lv : {last, last - 1, std::int64_t{2}, std::int64_t{3}}) {
        const int l = static_cast<int>(lv);
        const BigInteger A = BigInteger::Pow(118, l) / BigInteger::Pow(100, l);
        const BigInteger B = BigInteger::Pow(107, l) / BigInteger::Pow(100, l);
        EXPECT_EQ(cache.get(lv), ((A + B) * 8 / 10 + BigInteger(10) * l) / 3 + l) << lv;
    }
}

// With few fraction bits the error bound soon gets too wide or straddles an integer, so the
// exact fall-backs run often; the quotients must stay exact throughout.
TEST(DicePrise, SteppedQuotientFallsBackToExact) {
    for (unsigned long bits : {66ul, 70ul, PowerQuotient::kFractionBits}) {
        PowerQuotient q(107, 100, bits);
        q.reset(0);
        for (int n = 1; n <= 1500; ++n) {
            q.step();
            ASSERT_EQ(BigInteger(q.quotient()), BigInteger::Pow(107, n) / BigInteger::Pow(100, n))
                << "level " << n << ", " << bits << " bits";
        }
        if (bits < 100) {
            EXPECT_GT(q.exactEvaluations(), 20) << bits;
        } else {
            EXPECT_LE(q.exactEvaluations(), 2);  // the fast path really is the usual one
        }
    }
}

// Far up a stepper starts from powers cut to the quotient's size: its quotient is the exact
// one there and on every level it steps to from there, up and down, at either fraction size.
TEST(DicePrise, SteppedQuotientStartsFarUpFromCutPowers) {
    for (const auto [m, d] : {std::pair{59ul, 50ul}, std::pair{107ul, 100ul}}) {
        for (unsigned long bits : {512ul, 1024ul}) {
            for (int n : {2048, 2049, 5555, 12345, 40001, 99999}) {
                PowerQuotient q(m, d, bits);
                q.reset(n);
                const auto exact = [&](int l) {
                    return BigInteger::Pow(static_cast<int>(m), l) /
                           BigInteger::Pow(static_cast<int>(d), l);
                };
                ASSERT_EQ(BigInteger(q.quotient()), exact(n)) << m << " " << bits << " " << n;
                for (int i = 0; i < 40; ++i) q.step();
                ASSERT_EQ(BigInteger(q.quotient()), exact(n + 40)) << m << " " << bits << " " << n;
                for (int i = 0; i < 80; ++i) q.stepDown();
                ASSERT_EQ(BigInteger(q.quotient()), exact(n - 40)) << m << " " << bits << " " << n;
            }
        }
    }
}

// k(lv) written out literally.
BigInteger plainLevelPart(int lv) {
    const BigInteger A = BigInteger::Pow(118, lv) / BigInteger::Pow(100, lv);
    const BigInteger B = BigInteger::Pow(107, lv) / BigInteger::Pow(100, lv);
    return ((A + B) * 8 / 10 + BigInteger(10) * lv) / 3 + lv;
}

// Rows of a panel a few levels apart, asked top row first: windows grow down as well as up,
// across the step gap in both directions, and past the budget (old ends dropped, then
// re-grown from an exact start) in a small memo and in the default one.
TEST(DicePrise, WindowsGrowBothWaysAndPastTheBudget) {
    const int gap = static_cast<int>(DiceLevelPartCache::kMaxStepGap);
    struct Run {
        int from, to;  // inclusive, either direction
    };
    const std::vector<Run> runs = {
        {3000, 2900},                  // down from a fresh window
        {2950, 3100},                  // back up through it and beyond
        {2900 - gap + 1, 2800 - gap},  // a jump down within the gap, then on down
        {4000, 3990},                  // a window of its own
        {3100 + gap, 3100 + gap + 5},  // a jump up within the gap
        {2, 5},                        // the bottom of the memo
        {3995, 4005},
        {2700, 2600},
    };
    for (std::size_t budget : {std::size_t{96 * 1024}, DiceLevelPartCache::kMaxBytes}) {
        DiceLevelPartCache cache(budget);
        for (const Run& r : runs) {
            const int dir = r.to >= r.from ? 1 : -1;
            for (int lv = r.from; lv != r.to + dir; lv += dir) {
                ASSERT_EQ(cache.get(lv), plainLevelPart(lv)) << "lv " << lv << " budget " << budget;
                ASSERT_LE(cache.bytes(), budget) << lv;
            }
        }
    }
}

TEST(DicePrise, SteppedQuotientGoesDownAndTakesACoefficient) {
    for (unsigned long bits : {66ul, PowerQuotient::kFractionBits}) {
        PowerQuotient q(59, 50, bits);
        q.reset(1200);
        for (int n = 1199; n >= 0; --n) {
            q.stepDown();
            ASSERT_EQ(BigInteger(q.quotient()), BigInteger::Pow(118, n) / BigInteger::Pow(100, n))
                << "level " << n << ", " << bits << " bits";
        }
    }
    const BigInteger c = BigInteger::Parse("98765432109876543210");
    PowerQuotient q(c.raw(), 103, 100);
    q.reset(0);
    for (int n = 1; n <= 800; ++n) {
        if (n % 7 == 0) {
            q.stepDown();
            q.step();
        }
        q.step();
        ASSERT_EQ(BigInteger(q.quotient()), c * BigInteger::Pow(103, n) / BigInteger::Pow(100, n))
            << n;
    }
    EXPECT_LE(q.exactEvaluations(), 2);
}

TEST(DicePrise, MemoStaysWithinItsBudget) {
    const std::size_t budget = 256 * 1024;
    DiceLevelPartCache cache(budget);
    for (int start : {3000, 9000, 500, 6000, 3000}) {
        for (int lv = start; lv < start + 300; ++lv) {
            const BigInteger A = BigInteger::Pow(118, lv) / BigInteger::Pow(100, lv);
            const BigInteger B = BigInteger::Pow(107, lv) / BigInteger::Pow(100, lv);
            ASSERT_EQ(cache.get(lv), ((A + B) * 8 / 10 + BigInteger(10) * lv) / 3 + lv) << lv;
            ASSERT_LE(cache.bytes(), budget) << lv;
        }
    }
}

// The maximum step: as many levels as the gold pays for, up to 9999.
constexpr int kMax = 3;

TEST(DicePriseMulti, SumsTheSelectedStep) {
    FormulaGame g;
    g.level(0, 1);
    const long long sums[] = {10, 10 + 19 + 23 + 27 + 32 + 36 + 41 + 45 + 50 + 54};
    for (int mode = 0; mode < 2; ++mode) {
        EXPECT_EQ(g.f.getDicePriseMulti(0, false, mode), BigInteger(sums[mode]));
    }
    g.level(3, 20000);
    BigInteger expected = 0;
    for (int lv = 20000; lv < 20100; ++lv) expected += plainDicePrise(3, lv, 0, 0);
    EXPECT_EQ(g.f.getDicePriseMulti(3, true, 2), expected);
}

TEST(DicePriseMulti, MaximumModeKeepsTheFirstLevelThatWouldPassTheGold) {
    FormulaGame g;
    g.level(0, 1);
    // Prices 10, 19, 23, ...: after 10 + 19 = 29, adding 19 again passes 47.
    g.user.gold = 47;
    EXPECT_EQ(g.f.getDicePriseMulti(0, false, kMax), BigInteger(29));
    g.user.gold = 48;
    EXPECT_EQ(g.f.getDicePriseMulti(0, false, kMax), BigInteger(52));
    g.user.gold = 0;
    EXPECT_EQ(g.f.getDicePriseMulti(0, false, kMax), BigInteger(10));

    // Gold for thousands of levels at a high level, against the plain sum.
    g.level(0, 3000);
    g.user.gold = plainDicePrise(0, 6000, 0, 0) * 1000;
    BigInteger sum = 0;
    for (int lv = 3000;; ++lv) {
        const BigInteger p = plainDicePrise(0, lv, 0, 0);
        sum += p;
        if (sum + p > g.user.gold || lv - 3000 + 1 == 9999) break;
    }
    EXPECT_EQ(g.f.getDicePriseMulti(0, false, kMax), sum);
}

TEST(DicePriseMulti, MaximumModeStopsAtTheStepCount) {
    FormulaGame g;
    g.level(0, 1);
    g.user.gold = BigInteger::Pow(10, 800);  // more than all 9999 levels together
    BigInteger expected = 0;
    for (int lv = 1; lv < 1 + 9999; ++lv) expected += plainDicePrise(0, lv, 0, 0);
    EXPECT_EQ(g.f.getDicePriseMulti(0, false, kMax), expected);
}

}  // namespace

namespace {

// Die prices level by level as the game priced them before running totals: the undiscounted
// price (the memo, checked against the formula above) through each discount pass in turn.
struct LevelByLevel {
    FormulaGame plain;  // the same die, no discounts
    int die, items, achievments;
    LevelByLevel(int d, std::int64_t lv, int i, int a) : die(d), items(i), achievments(a) {
        plain.level(d, lv);
    }
    BigInteger price(std::int64_t lv) {
        BigInteger p = plain.f.getDicePrise(die, static_cast<int>(lv));
        for (int i = 0; i < items; ++i) p = p * 90 / 100;
        for (int i = 0; i < achievments; ++i) p = p * 95 / 100;
        return p;
    }
    BigInteger multi(int mode, const BigInteger& gold) {
        const int count = plain.f.UpgradeMulti[static_cast<std::size_t>(mode)];
        const std::int64_t L = plain.dice.dices[die].lv;
        BigInteger sum = 0;
        for (int step = 0; step < count; ++step) {
            if (L + step > BattleFormulas::kMaxPricedDieLevel)
                return BattleFormulas::unaffordable();
            const BigInteger p = price(L + step);
            sum += p;
            if (mode == kMax && sum + p > gold) break;
        }
        return sum;
    }
};

}  // namespace

// Late states drawn at random (level, die, every mix of item and achievement discounts, gold
// from none to far past 9999 levels, and gold that stops the maximum step at a chosen level,
// exactly or one short): the sum from running totals equals the level-by-level one.
TEST(DicePriseMulti, RunningTotalsMatchPricingEachLevel) {
    std::mt19937 rng(20);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    struct Case {
        int lv, die, items, achievments, mode, goldKind;
    };
    std::vector<Case> cases = {
        {0, 0, 0, 0, kMax, 2},      {1, 7, 4, 7, kMax, 3},     {2, 3, 4, 7, 2, 0},
        {99990, 0, 4, 7, 2, 0},     {99901, 4, 4, 7, 2, 0},    {99902, 5, 1, 0, 2, 0},
        {100000, 2, 4, 7, kMax, 3}, {100001, 2, 0, 0, 0, 0},   {95000, 6, 4, 7, kMax, 3},
        {90001, 7, 0, 0, kMax, 3},  {65000, 1, 4, 7, kMax, 2}, {20000, 3, 4, 7, kMax, 4},
        {20033, 0, 2, 5, kMax, 5},  {5000, 7, 3, 1, kMax, 4},  {70, 4, 4, 7, kMax, 5},
        {30000, 2, 4, 7, kMax, 6},  {30000, 2, 4, 7, kMax, 7}, {95000, 1, 4, 7, kMax, 7},
        {20000, 0, 0, 0, kMax, 7},  {50000, 6, 4, 7, kMax, 6}, {50000, 6, 4, 7, kMax, 8},
        {95000, 1, 4, 7, kMax, 9},  {95000, 1, 4, 7, kMax, 6},
    };
    for (int i = 0; i < 24; ++i)
        cases.push_back(
            {pick(0, 100000), pick(0, 7), pick(0, 4), pick(0, 7), pick(0, 3), pick(0, 5)});
    for (const Case& c : cases) {
        FormulaGame g;
        for (int s = 0; s < c.items; ++s) {
            g.items.items[static_cast<std::size_t>(s * 11)].id = 12;
            g.own(s * 11);
        }
        for (int n = 0; n < c.achievments; ++n) g.hold(30 + n, 0, 6);
        g.level(c.die, c.lv);
        LevelByLevel ref(c.die, c.lv, c.items, c.achievments);
        // 0: none, 1: a little, 2: past 9999 levels, 3: 100,000 digits, 4 and 5: the sum of a
        // chosen number of levels, and one short of it; for the whole run of 9999 levels, 6:
        // its sum and its last price (all taken), 7: twice its sum, 8: one short of that, 9:
        // one short of the first (the last level stops it).
        const int stop = pick(0, 9998);
        switch (c.goldKind) {
            case 0:
                g.user.gold = 0;
                break;
            case 1:
                g.user.gold = 1000;
                break;
            case 2:
                g.user.gold = BigInteger::Pow(10, 9000);
                break;
            case 3:
                g.user.gold = BigInteger::Pow(10, 100000) - 1;
                break;
            case 6:
            case 7:
            case 8:
            case 9: {
                BigInteger s = 0, last = 0;
                for (int j = 0; j < 9999 && c.lv + j <= 100000; ++j)
                    s += last = ref.price(c.lv + j);
                g.user.gold = c.goldKind == 6   ? s + last
                              : c.goldKind == 7 ? s * 2
                              : c.goldKind == 8 ? s * 2 - 1
                                                : s + last - 1;
                break;
            }
            default: {
                BigInteger s = 0;
                for (int j = 0; j <= stop && c.lv + j <= 100000; ++j) s += ref.price(c.lv + j);
                g.user.gold = c.goldKind == 4 ? s : s - 1;
            }
        }
        if (c.lv <= 100000) EXPECT_EQ(g.f.getDicePrise(c.die, c.lv), ref.price(c.lv)) << c.lv;
        EXPECT_EQ(g.f.getDicePriseMulti(c.die, false, c.mode), ref.multi(c.mode, g.user.gold))
            << "lv " << c.lv << " die " << c.die << " discounts " << c.items << "+" << c.achievments
            << " mode " << c.mode << " gold " << c.goldKind << " stop " << stop;
    }
}

// One game's maximum-step sums as a die climbs (a level, a few, the most a kept total is
// carried over, past it, back down): each is the level-by-level sum, whether or not the
// levels between were priced one by one in between, with gold for all levels and for some.
TEST(DicePriseMulti, SumsStayExactAsTheDieClimbs) {
    for (const bool pricedBetween : {true, false}) {
        FormulaGame g;
        for (int s = 0; s < 4; ++s) {
            g.items.items[static_cast<std::size_t>(s * 11)].id = 12;
            g.own(s * 11);
        }
        for (int n = 0; n < 7; ++n) g.hold(30 + n, 0, 6);
        const int die = 5;
        std::int64_t was = 30000;
        LevelByLevel ref(die, was, 4, 7);
        for (const std::int64_t lv : {30000, 30001, 30010, 30074, 30140, 30139, 30141}) {
            if (pricedBetween)
                for (std::int64_t l = was; l < lv; ++l) g.f.getDicePrise(die, static_cast<int>(l));
            was = lv;
            g.level(die, lv);
            ref.plain.level(die, lv);
            for (const bool allOfThem : {true, false}) {
                BigInteger gold = BigInteger::Pow(10, 100000) - 1;
                if (!allOfThem) {
                    gold = 0;
                    for (std::int64_t l = lv; l < lv + 5000; ++l) gold += ref.price(l);
                }
                g.user.gold = gold;
                ASSERT_EQ(g.f.getDicePriseMulti(die, false, kMax), ref.multi(kMax, gold))
                    << "lv " << lv << " priced between " << pricedBetween << " all " << allOfThem;
            }
        }
    }
}

namespace {

mpz_class fromU128ForTest(QuotientRun::u128 v) {
    const std::uint64_t words[2] = {static_cast<std::uint64_t>(v),
                                    static_cast<std::uint64_t>(v >> 64)};
    mpz_class z;
    mpz_import(z.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words);
    return z;
}

// floor(m^n / d^n) written out, kept: the run tests ask for the same far levels many times.
const BigInteger& literalQuotient(unsigned long m, unsigned long d, int n) {
    static std::map<std::tuple<unsigned long, unsigned long, int>, BigInteger> kept;
    auto [it, fresh] = kept.try_emplace({m, d, n});
    if (fresh)
        it->second =
            BigInteger::Pow(static_cast<int>(m), n) / BigInteger::Pow(static_cast<int>(d), n);
    return it->second;
}

// The die price written out from the two quotients, like plainDicePrise, with them kept.
BigInteger literalPrise(int die, std::int64_t level, int items, int achievments) {
    if (level < 2 || level > BattleFormulas::kMaxPricedDieLevel)
        return level < 2 ? plainDicePrise(die, static_cast<int>(level), items, achievments)
                         : BattleFormulas::unaffordable();
    const int lv = static_cast<int>(level);
    const BigInteger S = literalQuotient(59, 50, lv) + literalQuotient(107, 100, lv);
    const BigInteger k = (S * 8 / 10 + BigInteger(10) * lv) / 3 + lv;
    const BigInteger base = common::dice_base_prise[die];
    BigInteger price = base + k * (base / 10);
    for (int i = 0; i < items; ++i) price = price * 90 / 100;
    for (int i = 0; i < achievments; ++i) price = price * 95 / 100;
    return price;
}

void giveDiscounts(FormulaGame& g, int items, int achievments) {
    for (int s = 0; s < items; ++s) {
        g.items.items[static_cast<std::size_t>(s * 11)].id = 12;
        g.own(s * 11);
    }
    for (int n = 0; n < achievments; ++n) g.hold(30 + n, 0, 6);
}

}  // namespace

// A run's quotients from a stepper standing at or above its top, against the powers: every
// run length, distance below the stepper and remainder size, low and far levels, from
// steppers with few fraction bits (an exact evaluation every few levels) and the game's. With
// only 6 bits of the fraction deciding the floors, some runs are refused as uncertain, and
// none is ever wrong.
TEST(DicePrise, QuotientRunMatchesThePowers) {
    int refused = 0, refusedAtFull = 0, checked = 0;
    for (const auto& [m, d] : {std::pair{59ul, 50ul}, std::pair{107ul, 100ul}}) {
        for (unsigned long bits : {66ul, 70ul, 2048ul}) {
            for (int start : {11, 37, 2047, 5550, 40001, 99900}) {
                PowerQuotient q(m, d, bits);
                q.reset(start);
                for (int run = 0; run < 8; ++run) {
                    const int J = 1 + (run * 7 + start) % QuotientRun::kMaxLevels;
                    const int below = (run * 3 + start) % (QuotientRun::kMaxLevels - J + 1);
                    const std::int64_t from = q.level() - below - (J - 1);
                    const int digits = (run * 5 + static_cast<int>(bits)) % 23;
                    for (const int used : {64, 6}) {
                        QuotientRun r;
                        if (!sumQuotientRun(q, from, J, digits, r, used)) {
                            ++(used == 64 ? refusedAtFull : refused);
                            continue;
                        }
                        ++checked;
                        const BigInteger modulus = BigInteger(30) * BigInteger::Pow(10, digits);
                        BigInteger sum = 0;
                        for (int j = 0; j < J; ++j) {
                            const BigInteger& exact =
                                literalQuotient(m, d, static_cast<int>(from) + j);
                            sum += exact;
                            ASSERT_EQ(BigInteger(mpz_class(exact.raw() % modulus.raw())),
                                      BigInteger(fromU128ForTest(r.residue[j])))
                                << m << "/" << d << " " << bits << " bits, level " << from << " + "
                                << j << ", stepper at " << q.level() << ", digits " << digits;
                        }
                        ASSERT_EQ(BigInteger(r.sum), sum)
                            << m << "/" << d << " " << bits << " bits, level " << from << ", " << J
                            << " levels, stepper at " << q.level();
                    }
                    q.stepBy(run % 3 == 2 ? -4 : J + 3);
                }
            }
        }
    }
    EXPECT_GT(refused, 10);  // the refusal is really taken
    EXPECT_LE(refusedAtFull, 1);
    EXPECT_GT(checked, 200);
}

// Steppers jumping together (as a die's two quotients do, their divisions side by side) and
// alone, up by more levels than a division takes and down, against the powers.
TEST(DicePrise, SteppersJumpTogetherLikeAlone) {
    PowerQuotient a(59, 50, 2048), b(107, 100, 2048), alone(107, 100, 2048);
    a.reset(65001);
    b.reset(65001);
    alone.reset(65001);
    for (const int jump : {10, 1, 27, 13, 14, -4, -30, 9, 40}) {
        PowerQuotient* both[] = {&a, &b};
        PowerQuotient::stepBy(both, 2, jump);
        alone.stepBy(jump);
        const int n = static_cast<int>(a.level());
        ASSERT_EQ(b.level(), n);
        ASSERT_EQ(alone.level(), n);
        ASSERT_EQ(BigInteger(a.quotient()), literalQuotient(59, 50, n)) << n;
        ASSERT_EQ(BigInteger(b.quotient()), literalQuotient(107, 100, n)) << n;
        ASSERT_EQ(BigInteger(alone.quotient()), literalQuotient(107, 100, n)) << n;
    }
}

// Long divisions by words side by side, against GMP's: one to five at once (past four they
// go one by one), numbers of one to 400 limbs in every order of length, multiplied by a word
// (or 1) and less an amount up to two words, shifts of 0 to 70 bits, divisors 1 (the product
// alone) to near 2^62, in place and into another number.
TEST(DicePrise, WordDivisionsSideBySideMatchOneByOne) {
    std::mt19937_64 rng(7);
    gmp_randclass random(gmp_randinit_default);
    random.seed(11);
    for (int round = 0; round < 400; ++round) {
        const int count = 1 + round % 5;
        std::vector<mpz_class> in(static_cast<std::size_t>(count)), out(in.size()),
            expected(in.size());
        std::vector<WordDivision> jobs;
        for (std::size_t k = 0; k < in.size(); ++k) {
            std::uint64_t odd = (rng() >> 2) | 1;
            if (round % 3 == 0) odd >>= rng() % 62;
            odd |= 1;
            if ((round + static_cast<int>(k)) % 11 == 0) odd = 1;
            const unsigned shift = static_cast<unsigned>(rng() % (round % 7 == 0 ? 71 : 24));
            const std::uint64_t times = round % 4 == 0 ? 1 : rng() >> (rng() % 64);
            const auto limbs = static_cast<unsigned long>(1 + rng() % (k == 0 ? 400 : 40 + k * 90));
            in[k] = random.get_z_bits(64 * limbs) + 1;
            const mpz_class n = in[k] * mpz64::fromU64(times);
            // Less what makes it a multiple of odd, and some multiples of odd more.
            mpz_class less = n % mpz64::fromU64(odd);
            if (n > less + mpz64::fromU64(odd) * 3)
                less += mpz64::fromU64(odd) * mpz64::fromU64(rng() % 4);
            mpz_class divisor = mpz64::fromU64(odd);
            mpz_mul_2exp(divisor.get_mpz_t(), divisor.get_mpz_t(), shift);
            const mpz_class numerator = n - less;
            mpz_fdiv_q(expected[k].get_mpz_t(), numerator.get_mpz_t(), divisor.get_mpz_t());
            const bool inPlace = (round + static_cast<int>(k)) % 2 == 0;
            mpz_class& target = inPlace ? in[k] : out[k];
            out[k] = 12345;  // overwritten
            const std::uint64_t lessLow = mpz_getlimbn(less.get_mpz_t(), 0);
            const std::uint64_t lessHigh =
                mpz_size(less.get_mpz_t()) > 1 ? mpz_getlimbn(less.get_mpz_t(), 1) : 0;
            jobs.push_back({target.get_mpz_t(), in[k].get_mpz_t(), odd, shift, times,
                            static_cast<WideWord>(lessHigh) << 64 | lessLow});
        }
        divideExactlyByWords(jobs.data(), count);
        for (std::size_t k = 0; k < in.size(); ++k)
            ASSERT_EQ(mpz_class(jobs[k].out), expected[k]) << "round " << round << " job " << k;
    }
}

// Runs of a die's levels priced at once, against the formula written out: every die, random
// late levels and lengths (one level to past a tenth), the discount mixes (none, items only,
// the far end's eleven passes, past eleven where each pass is taken in turn), levels 0 and 1,
// runs across the last priced level, and empty runs.
TEST(DicePriseRun, MatchesThePlainFormula) {
    std::mt19937 rng(65);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    struct Case {
        int die, items, achievments;
        std::int64_t from, to;
    };
    std::vector<Case> cases = {
        {5, 4, 7, 65001, 65010},
        {6, 4, 7, 65010, 65020},
        {7, 4, 7, 99991, 100000},
        {7, 0, 0, 20000, 20010},
        {5, 1, 0, 2, 12},
        {0, 4, 7, 0, 10},
        {3, 4, 8, 30000, 30010},
        {6, 4, 7, 99995, 100005},
        {2, 2, 3, 500, 500},
        {4, 3, 2, 2047, 2049},
        {1, 0, 5, 100001, 100003},
        // 2n - j = 1 and 2 (n passes, base 10^(j+1)): the division's smallest powers of two.
        {1, 1, 0, 30000, 30010},
        {3, 1, 1, 5000, 5010},
        {0, 0, 1, 70001, 70011},
        {2, 2, 0, 40000, 40010},
    };
    for (int i = 0; i < 30; ++i) {
        const std::int64_t from = pick(2, 100000);
        cases.push_back({pick(0, 7), pick(0, 4), pick(0, 8), from, from + pick(1, 25)});
    }
    for (const Case& c : cases) {
        FormulaGame g;
        giveDiscounts(g, c.items, c.achievments);
        BigInteger expected = 0;
        for (std::int64_t lv = c.from; lv < c.to; ++lv)
            expected += literalPrise(c.die, lv, c.items, c.achievments);
        ASSERT_EQ(g.f.getDicePriseRun(c.die, c.from, c.to), expected)
            << "die " << c.die << " levels " << c.from << ".." << c.to << " discounts " << c.items
            << "+" << c.achievments;
    }
}

// Three multiplier dice climbing as the automatic player buys them (a run to the next tenth, a
// level before an evolution, the rest of the tenth), with the run steppers jumping between
// them, a step back down, a jump far down and up again: each run is the level-by-level sum.
// One die climbs 9,000 levels, past where its steppers run out of fraction and are evaluated
// exactly again.
TEST(DicePriseRun, ClimbingRunsMatchPricingEachLevel) {
    FormulaGame g;
    giveDiscounts(g, 4, 7);
    std::deque<LevelByLevel> refs;  // built in place: a game is not copied
    for (int die = 5; die <= 7; ++die) refs.emplace_back(die, 1, 4, 7);
    const auto check = [&](int die, std::int64_t from, std::int64_t to) {
        BigInteger expected = 0;
        for (std::int64_t lv = from; lv < to; ++lv) expected += refs[die - 5].price(lv);
        ASSERT_EQ(g.f.getDicePriseRun(die, from, to), expected)
            << "die " << die << " levels " << from << ".." << to;
    };
    std::array<std::int64_t, 3> at{65001, 80001, 99001};
    for (int round = 0; round < 30; ++round) {
        for (int i = 0; i < 3; ++i) {
            const std::int64_t lv = at[static_cast<std::size_t>(i)];
            const std::int64_t tenth = (lv / 10 + 1) * 10;
            check(5 + i, lv, tenth);          // to the next tenth (9 levels)
            check(5 + i, tenth, tenth + 10);  // the next candidate
            check(5 + i, tenth, tenth + 1);   // bought up to the evolution
            at[static_cast<std::size_t>(i)] = tenth + 1;
        }
    }
    check(5, at[0] - 5, at[0] + 3);      // a few levels down
    check(5, at[0] - 300, at[0] - 290);  // a few hundred: jumps down
    check(5, 30000, 30010);              // far down: an exact start
    check(5, at[0] + 10, at[0] + 20);    // and far up again
    for (std::int64_t lv = 20001; lv < 29001; lv += 10) {
        const BigInteger& run = g.f.getDicePriseRun(6, lv, lv + 10);
        BigInteger expected = 0;
        for (std::int64_t l = lv; l < lv + 10; ++l) expected += refs[1].price(l);
        ASSERT_EQ(run, expected) << lv;
    }
}
