// Levels no play reaches, as an edited save can hold them: every price and amount stays quick
// to compute, prices past the priced levels are unaffordable and shown as "---" (logged once),
// and the strength stops growing there.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "FormulaFixture.h"
#include "platform/Log.h"
#include "save/SaveLimits.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

TEST(AbsurdLevels, PricesPastTheLimitAreUnaffordableAndQuick) {
    FormulaGame g;
    Log log;
    log.setEcho(false);
    g.f.limitLog = &log;
    g.monsters.monsters.push_back(MonsterEntry{});
    g.monsters.monsters.back().hp = "1000";
    g.monsters.monsters.back().gold = "10";
    g.user.gold = BigInteger::Pow(10, 5000);
    const auto t0 = Clock::now();
    for (std::int64_t lv : {std::int64_t{INT_MAX}, BattleFormulas::kMaxPricedDieLevel + 1}) {
        SCOPED_TRACE(lv);
        g.level(0, lv);
        g.level(5, lv);
        EXPECT_TRUE(BattleFormulas::isUnaffordable(g.f.getDicePrise(0, static_cast<int>(lv))));
        for (int mode = 0; mode < 4; ++mode) {
            const BigInteger p = g.f.getDicePriseMulti(0, false, mode);
            EXPECT_TRUE(BattleFormulas::isUnaffordable(p));
            EXPECT_EQ(g.f.getDigit(p, 0), "---");
        }
        // The strength is that of the last priced level.
        const BigInteger top = g.f.getMulti(0);
        g.level(0, BattleFormulas::kMaxPricedDieLevel);
        EXPECT_EQ(g.f.getMulti(0), top);
    }
    g.user.HandLv[3] = INT_MAX;
    EXPECT_TRUE(BattleFormulas::isUnaffordable(g.f.getHandPrise(3, INT_MAX)));
    EXPECT_GT(g.f.getHandMulti(3), 0);
    EXPECT_FALSE(
        BattleFormulas::isUnaffordable(g.f.getHandPrise(3, BattleFormulas::kMaxPricedHandLevel)));
    // The furthest stage a record may hold.
    EXPECT_GT(g.f.getMonsterHP(savelimits::kMaxStage), 0);
    EXPECT_LT(msSince(t0), 2000);
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.find("unaffordable") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The last priced level is still priced in full, below the unaffordable mark.
    EXPECT_FALSE(BattleFormulas::isUnaffordable(
        g.f.getDicePrise(7, static_cast<int>(BattleFormulas::kMaxPricedDieLevel))));
}

}  // namespace
