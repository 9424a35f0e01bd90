// The battle screen's widgets, as the code that draws the battle reaches them: the dice row
// with its face pictures, the damage and hand labels, the roll timer's slider. The scene
// builder fills it; the battle scene's DiceRollView owns it and draws on it.
#pragma once

#include <array>
#include <string>

#include "platform/Math.h"

class Image;
class Slider;
class Text;

struct BattleView {
    std::array<Image*, 8> dice_image{};
    std::array<Text*, 3> dice_multi_text{};    // the values of the multiplier dice 5-7
    std::array<std::string, 6> dice_sprite{};  // face pictures, index = face - 1
    std::string dice_sprite_null;              // blank face while bouncing
    Text* txtDmg = nullptr;                    // each die's damage
    Text* txtTotalDmg = nullptr;               // the roll's total
    Text* textRole = nullptr;                  // the hand's name
    Slider* RollSlider = nullptr;              // time to the next automatic roll
    Vec3 ScaleSmall{0.6f, 0.6f, 0.6f};         // the hand name's size before it pops up
    Color fontCol = Color::white();
};
