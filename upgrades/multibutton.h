// The step selector of the dice panel (buy 1, 10, 100 or as many as the gold pays for).
// The choice is the hub's MultiButton and is kept in the player record.
#pragma once

#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class DiceControllerMaster;
class GameMain;
class Image;

class multibutton : public Component {
public:
    GameMain* gamemain = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Image* btn = nullptr;  // highlight that slides under the selected step
    DiceControllerMaster* dicemaster = nullptr;
    Vec3 pos;

    // Places the highlight, then restores the saved step.
    void start() override;
    // Handler of the four step buttons, id 0-3.
    void MultiButtonMove(int id);

    // Local x of the highlight under step id.
    static float highlightX(int id) { return static_cast<float>(id) * 75.0f - 150.0f; }

private:
    Tween slide_;
};
