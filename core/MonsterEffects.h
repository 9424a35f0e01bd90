// What the monster plays around a hit and a defeat. Declared here so the battle does not
// reach up into the shared effects (ui/) that implement it; the scene builder wires them.
#pragma once

#include "core/Hand.h"
#include "platform/BigInteger.h"

// The hit presentation of one hand; when it ends it calls Monster::HitEffectComplete with the
// damage and hand it was given.
class HitEffect {
public:
    virtual ~HitEffect() = default;
    virtual void play(const BigInteger& damage, Hand role) = 0;
};

// Shows the gold a defeat paid (the rising label, the coin burst).
class GoldGainEffect {
public:
    virtual ~GoldGainEffect() = default;
    virtual void showGold(const BigInteger& gold) = 0;
};
