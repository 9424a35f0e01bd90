// The chest and dimension meters on screen. Each follows the values the reward code keeps
// (read once a frame, redrawn on change), so the reward code only counts.
#pragma once

#include <utility>

#include "core/GameRecords.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Observer.h"

class GameMain;
class Node;
class Slider;
class Text;
class TreasureChest;

// The chest meter's slider (maximum: the requirement, value: the filling level) and the stock
// label "x " followed by the chests in stock.
class ChestMeterView : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    TreasureChest* chest = nullptr;
    Slider* slider = nullptr;
    Text* count = nullptr;

    void start() override;

private:
    Observer<std::pair<float, float>> meter_;  // requirement, shown level
    Observer<int> count_;
};

// The dimension meter: slider and percentage of dim_val, and the button to the next dimension,
// shown from 100 % on.
class DimensionMeterView : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Slider* slider = nullptr;
    Text* percent = nullptr;
    Node* nextButton = nullptr;

    void start() override;

private:
    Observer<BigInteger> value_;
};
