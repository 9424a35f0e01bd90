// Holds the eight dice rows of the upgrade panel so a row can reach another by die number.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"

class DiceController;

class DiceControllerMaster : public Component {
public:
    // Row controllers indexed by DiceID (0-4 face dice, 5-7 multiplier dice).
    std::array<DiceController*, 8> diceControllers{};
    // The frame in which a row last made a slow first price (see DiceController::SetView).
    std::uint64_t slowFirstPriceFrame = 0;
};
