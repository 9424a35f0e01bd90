// The shipped achievement list: each position's lasting bonus is the one its text promises,
// with the number the battle really applies, and the goals climb within each group.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/MasterData.h"
#include "platform/headless/HeadlessGame.h"

namespace {

Achievment_Master shipped() {
    std::ifstream f(defaultAssetsDir() / "data/AchievmentMaster.json", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    auto m = Achievment_Master::fromJson(s.str());
    return m ? *m : Achievment_Master{};
}

bool says(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The damage factor one entry of 11-16 gives alone, in percent, as the battle computes it.
int damagePercent(int arg) {
    float x = 1.0f + static_cast<float>(arg) * 0.01f;
    return static_cast<int>(x * 100.0f) - 100;
}

}  // namespace

TEST(AchievmentMaster, EveryBonusIsTheOneItsTextNames) {
    Achievment_Master m = shipped();
    ASSERT_EQ(m.achievments.size(), 50u);
    for (std::size_t i = 0; i < m.achievments.size(); ++i) {
        const AchievmentMaster& a = m.achievments[i];
        const std::string& t = a.info;
        std::string arg = std::to_string(a.arg);
        SCOPED_TRACE(std::to_string(i) + " " + a.title + " " + t);
        EXPECT_EQ(a.id, static_cast<int>(i));
        EXPECT_FALSE(a.title.empty());
        EXPECT_GT(a.num, 0);
        EXPECT_GT(a.bp, 0);
        if (i <= 4) {
            EXPECT_TRUE(says(t, "宝箱の必要量 -" + arg + "%"));
            EXPECT_GT(a.arg, 0);
            EXPECT_LT(a.arg, 100);
        } else if (i <= 10) {
            EXPECT_EQ(a.arg, 0);  // only 0 doubles; 1 to 199 would add a single coin
            EXPECT_TRUE(says(t, "撃破ゴールド +100%"));
        } else if (i <= 16) {
            EXPECT_TRUE(says(t, "ダメージ +" + std::to_string(damagePercent(a.arg)) + "%"));
            EXPECT_GT(damagePercent(a.arg), 0);
        } else if (i <= 24) {
            EXPECT_TRUE(says(t, "ダイスの跳ねる時間 -" + arg + "%"));
            EXPECT_GT(a.arg, 0);
            EXPECT_LT(a.arg, 100);
        } else if (i <= 29) {
            int points = static_cast<int>(static_cast<float>(a.arg) * 0.01f);
            EXPECT_GE(points, 1);
            EXPECT_TRUE(says(t, "全ての役の倍率 +" + std::to_string(points) + "%"));
        } else if (i >= 37 && i <= 43) {
            EXPECT_TRUE(says(t, "自動ロール間隔 -" + arg + "%"));
            EXPECT_GT(a.arg, 0);
            EXPECT_LT(a.arg, 100);
        } else {
            EXPECT_FALSE(says(t, "（")) << "no lasting bonus at this position";
        }
        EXPECT_EQ(says(t, "ダイスの値段 -5%"), a.type == 6);
    }
}

TEST(AchievmentMaster, GoalsClimbFromTheFirstMinutesWithinEachType) {
    Achievment_Master m = shipped();
    std::int64_t last[8] = {};
    int firstOfType[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < m.achievments.size(); ++i) {
        const AchievmentMaster& a = m.achievments[i];
        ASSERT_GE(a.type, 1);
        ASSERT_LE(a.type, 7);
        EXPECT_GT(a.num, last[a.type]) << i;
        last[a.type] = a.num;
        if (firstOfType[a.type] < 0) firstOfType[a.type] = static_cast<int>(i);
    }
    // Something within reach of a new player: ten rolls by hand, stage 10, 1000 gold.
    EXPECT_LE(m.achievments[static_cast<std::size_t>(firstOfType[1])].num, 10);
    EXPECT_LE(m.achievments[static_cast<std::size_t>(firstOfType[2])].num, 10);
    EXPECT_LE(m.achievments[static_cast<std::size_t>(firstOfType[4])].num, 1000);
    // And something for the far late game.
    EXPECT_GE(last[7], 100 * 60);
    EXPECT_GE(last[4], 1000000000000000000LL);
}
