/*
 * Turns a slash animation's named key frames into calls. The event at the impact starts the linked
 * effect's own animation; endEffect hides the slash and hands the damage and role kept by play to
 * the monster.
 */
#include "ui/HitEffect.h"

#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

void effect_slash::awake() {
    if (auto* anim = node().getComponent<AnimationPlayer>()) {
        anim->eventHandlers["startEffect_hit"] = [this] { startEffect_hit(); };
        anim->eventHandlers["endEffect"] = [this] { endEffect(); };
        anim->eventHandlers["endEffect_Hit"] = [this] { endEffect_Hit(); };
    }
}

void effect_slash::startEffect() {
    node().setActive(true);
    if (auto* anim = node().getComponent<AnimationPlayer>()) {
        anim->play("effect_slash");
    } else {
        endEffect();  // no animation: deliver the hit at once
    }
}

void effect_slash::startEffect_hit() {
    if (!hit) return;
    hit->node().setActive(true);
    if (auto* anim = hit->node().getComponent<AnimationPlayer>()) anim->play("hit_effect");
}

void effect_slash::endEffect() {
    node().setActive(false);
    if (monster) monster->HitEffectComplete(damage, role);
}

// Only hides the node. The damage goes out through endEffect alone, so ending this way delivers no
// hit.
void effect_slash::endEffect_Hit() { node().setActive(false); }
