// The dimension meter and the two resets. The meter follows this dimension's gold up to the
// target and then grows by a little per kill; moving on (DimengeonReset) starts the stages
// again with the overflow above 100 % kept as a lasting bonus; HardReset starts a new game.
#pragma once

#include "core/RewardMeters.h"
#include "platform/Component.h"

class GameMain;

class DimensionReset : public Component, public DimensionMeters {
public:
    GameMain* main = nullptr;

    void DimengeonMeter(const BigInteger& gold) override;
    void DimengeonReset() override;
    void HardReset() override;
    void ShowDimengeonResetAlert() override;
    void CloseDimengeonResetAlert() override;
};
