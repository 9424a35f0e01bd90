// Teaches a newcomer how to leave stage 1: while a further stage is open, the automatic
// advance is off and the game is still young, the stage arrow and the "自動" switch breathe.
// They stop as soon as the player moves on or turns the advance on.
#pragma once

#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Tween.h"

class GameMain;
class Node;

class StageHint : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Node* nextStage = nullptr;  // the arrow to the next stage
    Node* autoNext = nullptr;   // the "自動" switch
    // Past this stage the player knows the way.
    static constexpr int kTeachUpToStage = 10;

    void update(float dt) override;
    bool pulsing() const { return pulsing_; }
    // Whether the hint shows for a record: a further stage open, no automatic advance.
    static bool wanted(int stage, int stageMax, bool autoNext);

private:
    void stop();
    bool pulsing_ = false;
    Sequence arrow_, toggle_;
};
