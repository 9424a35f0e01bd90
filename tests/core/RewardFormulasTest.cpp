// Monster HP and gold past the table, and the kill reward.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "FormulaFixture.h"

namespace {

struct MonsterTable : ::testing::Test {
    FormulaGame g;
    void SetUp() override {
        for (const char* hp : {"100", "2000", "1000000"}) {
            MonsterEntry m;
            m.hp = hp;
            m.gold = std::string(hp) + "0";
            g.monsters.monsters.push_back(m);
        }
    }
};

TEST_F(MonsterTable, InsideTheTableReadsTheEntry) {
    EXPECT_EQ(g.f.getMonsterHP(0), BigInteger(100));
    EXPECT_EQ(g.f.getMonsterHP(2), BigInteger(1000000));
    EXPECT_EQ(g.f.getMonsterGold(1), BigInteger(20000));
}

TEST_F(MonsterTable, PastTheTableGrowsFromTheLastEntry) {
    // N = 3: id 3 is 103 %, id 4 the last entry itself, then 103 %, 106.09 %, ...
    const long long hp[] = {1030000, 1000000, 1030000, 1060900, 1092727};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(g.f.getMonsterHP(3 + k), BigInteger(hp[k])) << 3 + k;
    EXPECT_EQ(g.f.getMonsterGold(6), BigInteger(10609000));
}

// A run of defeats, the stage buttons back and forth, jumps and a changed table: each value is
// the plain formula's, whichever stage was asked for before.
TEST_F(MonsterTable, StepsFromThePreviousStageExactly) {
    g.monsters.monsters.back().hp = "98765432109876543";
    const auto plain = [&](int id, bool hp) {
        const int e = std::abs(id - 3 - 1);
        const auto& last = g.monsters.monsters.back();
        return BigInteger::Parse(hp ? last.hp : last.gold) * BigInteger::Pow(103, e) /
               BigInteger::Pow(100, e);
    };
    std::vector<int> ids;
    for (int id = 2; id < 1500; ++id) ids.push_back(id);
    for (int id : {1499, 1498, 1497, 1498, 3, 4, 5, 4, 3, 9000, 8999, 9001, 40, 1, 40})
        ids.push_back(id);
    for (int id : ids) {
        ASSERT_EQ(g.f.getMonsterHP(id),
                  id < 3 ? BigInteger::Parse(g.monsters.monsters[id].hp) : plain(id, true))
            << id;
        if (id >= 3) {
            ASSERT_EQ(g.f.getMonsterGold(id), plain(id, false)) << id;
        }
    }
    g.monsters.monsters.back().gold = "7";  // another table: no value of the old one is kept
    EXPECT_EQ(g.f.getMonsterGold(41), plain(41, false));
}

// The stepper is kept for the process (a battle entered again finds its stage): games with
// other tables, of other lengths or other last entries, asked in turn, each get their own.
TEST_F(MonsterTable, GamesWithOtherTablesInTurn) {
    FormulaGame longer;  // the same last entry one stage further on
    longer.monsters.monsters = g.monsters.monsters;
    longer.monsters.monsters.insert(longer.monsters.monsters.begin(), MonsterEntry{});
    FormulaGame other;
    other.monsters.monsters = g.monsters.monsters;
    other.monsters.monsters.back().hp = "123456789";
    const auto plain = [](const FormulaGame& game, int id) {
        const auto n = static_cast<int>(game.monsters.monsters.size());
        const int e = std::abs(id - n - 1);
        return BigInteger::Parse(game.monsters.monsters.back().hp) * BigInteger::Pow(103, e) /
               BigInteger::Pow(100, e);
    };
    for (int id : {500, 501, 502, 501, 2000, 7}) {
        ASSERT_EQ(g.f.getMonsterHP(id), plain(g, id)) << id;
        ASSERT_EQ(longer.f.getMonsterHP(id), plain(longer, id)) << id;
        ASSERT_EQ(other.f.getMonsterHP(id), plain(other, id)) << id;
    }
}

TEST(MonsterValues, NoTableGivesZero) {
    BattleFormulas f;
    EXPECT_EQ(f.getMonsterHP(0), BigInteger(0));
    FormulaGame g;
    EXPECT_EQ(g.f.getMonsterGold(5), BigInteger(0));
}

TEST(KillReward, GoldEquipmentCountsOnce) {
    FormulaGame g;
    g.own(7);
    EXPECT_EQ(g.f.getKillReward(1000), BigInteger(1200));
    g.own(19, 2);
    EXPECT_EQ(g.f.getKillReward(1000), BigInteger(1200));
    FormulaGame other;
    other.own(43);
    EXPECT_EQ(other.f.getKillReward(1000), BigInteger(1200));
}

TEST(KillReward, BpShopAndDimensionTruncate) {
    FormulaGame g;
    g.user.BPShopLv[2] = 1;  // x105/100
    EXPECT_EQ(g.f.getKillReward(999), BigInteger(1048));
    g.user.BPShopLv[2] = 0;
    g.user.dim_xp = 150;
    EXPECT_EQ(g.f.getKillReward(101), BigInteger(151));  // 151.5, the half gold dropped
}

TEST(KillReward, GoldAchievements) {
    struct Case {
        std::vector<std::pair<int, int>> held;  // index, arg
        long long reward;
    };
    const Case cases[] = {
        {{}, 1000},
        {{{5, 0}}, 2000},           // factor 1: doubles
        {{{5, 0}, {10, 0}}, 3000},  // each adds once
        {{{6, 50}}, 1001},          // factor 0: one gold instead
        {{{6, 200}}, 1001},         // factor -1: the bonus is not negative
        {{{4, 0}, {11, 0}}, 1000},  // outside the gold group
    };
    for (const auto& c : cases) {
        FormulaGame g;
        for (const auto& [n, arg] : c.held) g.hold(n, arg);
        EXPECT_EQ(g.f.getKillReward(1000), BigInteger(c.reward)) << c.held.size();
    }
}

TEST(KillReward, GoldRushAfterTheReward) {
    FormulaGame g;
    const std::pair<int, long long> cases[] = {
        {0, 1234}, {1, 1234}, {2, 1234}, {3, 12340}, {4, 6170}};
    for (const auto& [type, gold] : cases) {
        EXPECT_EQ(g.f.applyGoldRush(g.f.getKillReward(1234), type), BigInteger(gold)) << type;
    }
}

}  // namespace
