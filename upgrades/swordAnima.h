#pragma once

#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Tween.h"

class GameMain;
class itemDrop;

// The sword button pulses while a chest is waiting.
class swordAnima : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    bool isAnim = false;
    Sequence seq;
    itemDrop* itemDrop_ = nullptr;
    void start() override;
    void update(float dt) override;

private:
    void stopPulse();
};
