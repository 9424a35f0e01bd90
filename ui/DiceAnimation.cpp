/*
 * Hands its own node to startPulse when the component starts.
 */
#include "ui/DiceAnimation.h"

#include "platform/Engine.h"
#include "ui/Pulse.h"

void DiceAnimation::start() { startPulse(engine(), node()); }
