// Where a node lands on screen: world transform from the local ones, and its screen rectangle.
#pragma once

#include "platform/Math.h"

class Node;

// World position (canvas units, centre origin, y up) and accumulated scale of a node.
struct WorldTransform {
    Vec2 pos;
    Vec2 scale{1, 1};
};
WorldTransform worldTransform(const Node& n);
// A node's world transform from its parent's (the default one for a top-level node).
WorldTransform childTransform(const WorldTransform& parent, const Node& n);
// Canvas point (centre origin, y up) to screen (top-left origin, y down).
Vec2 canvasToScreen(Vec2 p);
// The node's UI rectangle on screen, scaled by the world scale.
Rect screenRect(const Node& n);
Rect screenRect(const Node& n, const WorldTransform& world);  // world: the node's own
