// Counted holds on the battle: the battle is free only when every overlay has let go.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "core/BattleHold.h"

TEST(BattleHold, TheBattleIsFreeOnlyWhenEveryHoldIsLetGo) {
    BattleHolds holds;
    BattleHold story = holds.take();
    std::optional<BattleHold> tutorial(holds.take());
    EXPECT_EQ(holds.count(), 2);
    story.release();
    story.release();  // a second release changes nothing
    EXPECT_TRUE(holds.any());
    BattleHold moved = std::move(*tutorial);  // a moved hold still counts once
    tutorial.reset();
    EXPECT_EQ(holds.count(), 1);
    moved = holds.take();  // replacing a hold lets the old one go
    EXPECT_EQ(holds.count(), 1);
    moved.release();
    EXPECT_FALSE(holds.any());
}

TEST(BattleHold, AHoldOutlivingTheBattleIsHarmless) {
    BattleHold late;
    {
        BattleHolds holds;
        late = holds.take();
        EXPECT_TRUE(late.active());
    }
    EXPECT_FALSE(late.active());
    late.release();
}
