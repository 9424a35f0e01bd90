// The slash of a hit, whose key frames start the impact and deliver the damage.
#pragma once

#include "core/Hand.h"
#include "core/MonsterEffects.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"

class Monster;

// A hit effect: the slash animation, whose key frames start the impact and deliver the hit.
class effect_slash : public Component, public HitEffect {
public:
    effect_slash* hit = nullptr;
    BigInteger damage = 0;
    Hand role = Hand::none;
    Monster* monster = nullptr;
    void awake() override;
    // Keeps the hit to deliver and starts the slash.
    void play(const BigInteger& d, Hand r) override {
        damage = d;
        role = r;
        startEffect();
    }
    void startEffect();
    void startEffect_hit();
    void endEffect();
    void endEffect_Hit();
};
