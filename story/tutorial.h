// A paged tutorial screen over the battle; closing it stops every tween and marks the first
// tutorial as seen.
#pragma once

#include <vector>

#include "platform/Component.h"

class GameMain;

class tutorial : public Component {
public:
    std::vector<Node*> desc;  // pages, in order
    int count = 0;
    GameMain* main = nullptr;
    Node* btnNext = nullptr;
    Node* btnForward = nullptr;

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
