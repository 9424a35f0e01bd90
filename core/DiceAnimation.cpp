/*
 * Pulses its own node without end, growing to 1.2 and easing back to 1.0.
 */
#include "core/DiceAnimation.h"

#include "platform/Engine.h"

void DiceAnimation::start() {
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.scale(&node(), 1.2f, 0.8f).ease(Ease::OutCirc));
    s.append(tw.scale(&node(), 1.0f, 0.8f).ease(Ease::InCirc));
    s.loops(-1);
}
