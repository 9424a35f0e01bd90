// Keeps a node at a fixed offset from another node's place on screen, wherever the screen's
// shape puts that one (a tutorial arrow over a HUD element that keeps to an edge).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class Node;

class FollowNode : public Component {
public:
    Node* target = nullptr;
    Vec2 offset;  // from the target's centre, in canvas units

    void start() override { follow(); }
    void update(float) override { follow(); }
    void follow();
};
