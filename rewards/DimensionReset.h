// The dimension meter and the two resets. The meter follows this dimension's gold up to the
// target and then grows by a little per kill; moving on (DimengeonReset) starts the stages
// again with the overflow above 100 % kept as a lasting bonus; HardReset starts a new game.
#pragma once

#include <functional>
#include <string>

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

private:
    void closeRun();  // the battle stops for good; pending hits and kills pay nothing
    // Fades to the scene; the records change once the cover is complete.
    void moveOn(const std::string& scene, std::function<void()> change);
};
