// Static tables shared by the battle formulas and the stage music.
#pragma once

#include <array>
#include <string_view>

#include "platform/BigInteger.h"

class common {
public:
    // Folder of the save files inside the persistent data folder.
    static constexpr std::string_view DIRECTORY_NAME = "Data";

    // Price of each die's first level, dice 0-7. Read-only after static initialisation.
    static const std::array<BigInteger, 8> dice_base_prise;

    // Stage music by the bgID of a monster entry (0-28). Each area of the monster table has
    // its own field music: entries 2, 5, 12, 14, 16, 18, 19 and 20, which no stage used, name
    // the themes "8" to "15" of the areas that shared one before.
    static constexpr std::array<std::string_view, 29> BGMList{
        "1", "3",  "8", "1",  "4",  "9",  "5", "2", "5", "3",  "6", "3", "10", "3", "11",
        "2", "12", "7", "13", "14", "15", "4", "1", "3", "99", "3", "1", "3",  "98"};

    // The die strength factors (Dice_Multi) are not kept here: they belong to one game's
    // formulas (BattleFormulas), so two games or two tests never share or leak them.
};
