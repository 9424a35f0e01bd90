/*
 * Converts the target's world position plus the offset into the parent's local space, at start and
 * on each update. A zero parent scale counts as 1, and z is left alone.
 */
#include "ui/FollowNode.h"

#include "platform/Node.h"
#include "platform/Transform.h"

void FollowNode::follow() {
    Node* parent = node().parent();
    if (!target || !parent || target->isDestroyed()) return;
    const WorldTransform to = worldTransform(*target);
    const WorldTransform from = worldTransform(*parent);
    const float sx = from.scale.x != 0 ? from.scale.x : 1;
    const float sy = from.scale.y != 0 ? from.scale.y : 1;
    node().localPosition.x = (to.pos.x + offset.x - from.pos.x) / sx;
    node().localPosition.y = (to.pos.y + offset.y - from.pos.y) / sy;
}
