// The chest meter and the dimension meter, which every evolution and every defeat feed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "core/common.h"
#include "rewards/DimensionReset.h"
#include "rewards/TreasureChest.h"
#include "services/AudioManager.h"
#include "tests/scene/SceneFixture.h"

TEST(ChestMeter, RequirementByChestLevel) {
    SceneGame g;
    g.enterBattle();
    const std::pair<int, float> cases[] = {{1, 100}, {2, 110}, {3, 127}, {4, 156}, {5, 200},
                                           {6, 270}, {7, 381}, {8, 562}, {9, 867}, {10, 1392}};
    for (auto [lv, req] : cases) {
        g.data().ChestLv = lv;
        EXPECT_FLOAT_EQ(g.main().getChestMeter(), req) << lv;
    }
    g.data().ChestLv = 73;
    EXPECT_TRUE(std::isinf(g.main().getChestMeter()));
    g.data().ChestLv = 1;
    g.data().BPShopLv[7] = 5;  // no modifier applies at level 1
    EXPECT_FLOAT_EQ(g.main().getChestMeter(), 100);
}

TEST(ChestMeter, EvolutionsAwardChestsAndCarryTheRest) {
    SceneGame g;
    g.enterBattle();
    GameMain& m = g.main();
    m.ChestMeter();
    g.game.stepSeconds(0.7);
    EXPECT_EQ(g.data().ChestNum, 1);  // level 1: one evolution is a chest
    EXPECT_EQ(g.data().ChestLv, 2);
    EXPECT_EQ(g.data().ChestMeter, 0);
    const Slider* slider = g.game.node("Canvas/Meters/ChestSlider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->maxValue, 110);  // the meter shows the next requirement, empty
    EXPECT_FLOAT_EQ(slider->value(), 0);
    g.data().ChestMeter = 100;  // carried
    m.ChestMeter();
    g.game.stepSeconds(1.5);
    EXPECT_EQ(g.data().ChestNum, 2);
    EXPECT_EQ(g.data().ChestMeter, 90);
    EXPECT_FLOAT_EQ(m.getChestMeter(), 127);
    EXPECT_EQ(g.game.textAt("Canvas/Meters/ChestNum"), "x 2");
    EXPECT_FLOAT_EQ(slider->maxValue, 127);
    EXPECT_FLOAT_EQ(slider->value(), 90);
    // Two quick evolutions never award twice for the same points.
    g.data().ChestMeter = 0;
    m.ChestMeter();
    m.ChestMeter();
    g.game.stepSeconds(1.5);
    EXPECT_EQ(g.data().ChestNum, 3);
    EXPECT_EQ(g.data().ChestMeter, 200 - 127);
}

TEST(ChestMeter, AMeterShortOfItsChestWritesNothingWhenItsSliderStops) {
    SceneGame g;
    g.enterBattle();
    g.data().ChestLv = 5;  // a requirement of 200: one step leaves the meter short
    g.main().getChestMeter();
    g.main().ChestMeter();
    SaveStore& store = *g.main().context->store;
    g.data().SaveUserData();  // the step as the evolution that made it saves it
    g.game.stepFrames(1);
    ASSERT_TRUE(store.flush());
    // Every write replaces the file: the same file afterwards is no write.
    const auto file = g.game.dataDir() / "Data" / "UserData";
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    g.game.stepSeconds(0.7);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(g.data().ChestNum, 0);
}

TEST(ChestRush, RunsCountsDownAndRestoresTheStageMusic) {
    SceneGame g;
    g.enterBattle();
    GameMain& m = g.main();
    // The boss of stage 50 has music of its own, unlike stage 51's monster.
    g.data().stage = 50;
    g.monster().stageMove(0);
    const auto& table = m.records().monster->monsters;
    const std::string bossMusic(common::BGMList[table[49].bgID]);
    ASSERT_NE(bossMusic, std::string(common::BGMList[table[50].bgID]));
    m.ChestBonusType = 3;
    g.game.stepFrames(2);
    auto* chest = g.game.node("Canvas")->getComponent<TreasureChest>();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(m.rushRunning());
    EXPECT_EQ(chest->ChestTimer, 30.0f);
    EXPECT_GE(g.sounds("GoldRush"), 1);
    g.game.stepSeconds(29.6);
    std::string left = g.game.textAt("Canvas/FeverCount");
    EXPECT_EQ(left.rfind('.', 0), 0u) << left;  // below one second: no leading zero
    g.game.stepSeconds(1);
    EXPECT_FALSE(m.rushRunning());
    EXPECT_EQ(m.ChestBonusType, 0);
    EXPECT_FALSE(g.game.node("Canvas/FeverText")->activeSelf());
    EXPECT_EQ(AudioManager::Instance(g.game.engine())->currentBGM(), bossMusic);
}

TEST(DimensionMeter, PercentOfTheTargetThenLeadingDigitSteps) {
    SceneGame g;
    g.enterBattle();
    GameMain& m = g.main();
    m.DimengeonMeter(BigInteger(750000));  // half of 1,500,000
    EXPECT_EQ(g.data().dim_val, BigInteger(50));
    g.game.stepFrames(1);  // the meter is redrawn once a frame
    EXPECT_EQ(g.game.textAt("Canvas/Meters/DimPercent"), "50%");
    EXPECT_FALSE(g.game.node("Canvas/NextDimengeon")->activeSelf());
    g.data().dim_val = 97;
    m.DimengeonMeter(BigInteger(900000));  // crosses the target: +3 for a leading 9
    EXPECT_EQ(g.data().dim_val, BigInteger(100));
    g.game.stepFrames(1);
    EXPECT_TRUE(g.game.node("Canvas/NextDimengeon")->activeSelf());
    EXPECT_EQ(g.game.textAt("Canvas/Meters/DimPercent"), "100%");
    m.DimengeonMeter(BigInteger(5000));  // leading 5: +1
    EXPECT_EQ(g.data().dim_val, BigInteger(101));
    m.DimengeonMeter(BigInteger(0));  // nothing paid past the target still adds 1
    EXPECT_EQ(g.data().dim_val, BigInteger(102));
    EXPECT_EQ(g.data().showTutorial3, 1);
}

TEST(DimensionReset, KeepsWhatLastsAndTriplesTheTarget) {
    SceneGame g;
    g.enterBattle();
    g.game.stepFrames(2);  // the first start's login bonus is paid before the numbers are set
    GameMain& m = g.main();
    g.data().bp = 40;
    g.data().BPShopLv[0] = 2;
    g.data().gold = 12345;
    g.data().stage = 9;
    g.data().dim_val = 135;
    g.data().ChestNum = 2;
    m.records().equip->Equips[3].status = 1;
    m.records().equip->Equips[4].status = 2;
    m.DimengeonReset();
    g.game.stepSeconds(2);  // the fade reloads the battle
    EXPECT_EQ(g.game.engine().activeSceneName(), "MainGame");
    GameMain& n = g.main();
    EXPECT_EQ(n.records().data->dim_xp, BigInteger(135));
    EXPECT_EQ(n.records().data->dimengeon, 1);
    EXPECT_EQ(g.game.node("Canvas")->getComponent<DimensionReset>()->dim_base, BigInteger(4500000));
    // Kept, plus the goals met in the new scene: the first dimension move (2) and the first
    // equipment bought with BP (1).
    EXPECT_EQ(n.records().data->bp, 40 + 2 + 1);
    EXPECT_EQ(n.records().data->BPShopLv[0], 2);
    EXPECT_EQ(n.records().data->gold, BigInteger(0));
    EXPECT_EQ(n.records().data->stage, 1);
    EXPECT_EQ(n.records().data->ChestNum, 0);
    EXPECT_EQ(n.records().equip->Equips[3].status, 0);
    EXPECT_EQ(n.records().equip->Equips[4].status, 2);
    EXPECT_EQ(n.records().dice->dices[0].lv, 1);
}

TEST(DimensionReset, BelowAHundredPercentChangesNothing) {
    SceneGame g;
    g.enterBattle();
    g.data().dim_val = 99;
    g.data().gold = 777;
    g.main().DimengeonReset();
    g.game.stepSeconds(1);
    EXPECT_EQ(g.data().gold, BigInteger(777));
    EXPECT_EQ(g.data().dimengeon, 0);
}
