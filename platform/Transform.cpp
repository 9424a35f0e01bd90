/*
 * Folds local positions and scales down from the topmost parent into one world transform, then
 * turns the result into a screen rectangle centred on the node's point.
 */
#include "platform/Transform.h"

#include <cmath>

#include "platform/Backend.h"
#include "platform/CanvasSize.h"
#include "platform/Node.h"

WorldTransform worldTransform(const Node& n) {
    WorldTransform parent;
    if (const Node* p = n.parent()) parent = worldTransform(*p);
    return childTransform(parent, n);
}

WorldTransform childTransform(const WorldTransform& parent, const Node& n) {
    WorldTransform w;
    Vec2 local{n.localPosition.x, n.localPosition.y};
    // The shift is in the parent's units, so the parent's scale applies to it below: anchor.y 1
    // with an extra height of 40 adds 20 to local.y.
    if (const Node* p = n.parent(); p && (n.anchor.x != 0 || n.anchor.y != 0)) {
        local.x += n.anchor.x * edgeShiftX(p->extra.x);
        local.y += n.anchor.y * p->extra.y / 2;
    }
    w.pos = {parent.pos.x + local.x * parent.scale.x, parent.pos.y + local.y * parent.scale.y};
    w.scale = {parent.scale.x * n.localScale.x, parent.scale.y * n.localScale.y};
    return w;
}

Vec2 canvasToScreen(Vec2 p) {
    const Vec2 c = canvasSize();
    return {c.x / 2 + p.x, c.y / 2 - p.y};
}

Rect screenRect(const Node& n) { return screenRect(n, worldTransform(n)); }

Rect screenRect(const Node& n, const WorldTransform& w) {
    Vec2 c = canvasToScreen(w.pos);
    // fabs keeps the width positive for a node mirrored by a negative scale.
    float width = n.size.x * std::fabs(w.scale.x);
    float height = n.size.y * std::fabs(w.scale.y);
    return {c.x - width / 2, c.y - height / 2, width, height};
}
