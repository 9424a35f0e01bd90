// Holds the eight dice rows of the upgrade panel so a row can reach another by die number.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "platform/Engine.h"

class DiceController;

class DiceControllerMaster : public Component {
public:
    // Row controllers indexed by DiceID (0-4 face dice, 5-7 multiplier dice).
    std::array<DiceController*, 8> diceControllers{};
    // The frame in which a row last made a slow first price (see DiceController::SetView).
    std::uint64_t slowFirstPriceFrame = 0;

    // The panel's first frame is the battle's first, which has enough to do: slow first
    // prices begin in the next one.
    void start() override { slowFirstPriceFrame = engine().frameCount(); }
};
