// The treasure chest meter and its rushes: each die evolution fills the meter by 100, a full
// meter pays a chest and raises the chest level; a chest's damage or gold rush runs for 30 or
// 60 seconds with its own music and particles. Reads and writes the hub's record and widgets.
#pragma once

#include "core/RewardMeters.h"
#include "platform/Component.h"

class GameMain;

class TreasureChest : public Component, public ChestMeters {
public:
    GameMain* main = nullptr;

    void ChestMeter() override;
    float getChestMeter() override;
    void TweenChestSlider(int start, int end) override;
    void CompleteChestSlider() override;
    void GetChest() override;
    void startChestBonus() override;
    void finishChestBonus() override;
    void updateRush(float dt) override;

private:
    float chestRequirement_ = 100.0f;  // the meter's maximum when there is no slider
};
