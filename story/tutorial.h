// A paged tutorial screen over the battle; it holds the battle while open, and closing it
// stops its own tweens and marks the first tutorial as seen.
#pragma once

#include <vector>

#include "core/BattleHold.h"
#include "core/GameRecords.h"
#include "platform/Component.h"

class GameMain;

class tutorial : public Component {
public:
    std::vector<Node*> desc;  // pages, in order
    int count = 0;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    Node* btnNext = nullptr;
    Node* btnForward = nullptr;
    BattleHold hold;

    void awake() override;  // holds the battle from the tutorial's creation
    void start() override;
    void MoveDesc(int arg);
    void btnClose();
    void ArrowAnimation(Node* g);
};

// A pointer on a tutorial page that pulses for as long as the page shows.
class tutorial_arrow : public Component {
public:
    tutorial* tutorial_ = nullptr;
    void start() override;
};
