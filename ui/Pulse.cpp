/*
 * Builds an endless two-step scale sequence on the node; each round ends back at scale 1.
 */
#include "ui/Pulse.h"

#include "platform/Engine.h"

Sequence startPulse(Engine& e, Node& n, float scale, float half, Ease up, Ease down) {
    TweenManager& tw = e.tweens();
    Sequence seq = tw.sequence(&n);
    seq.append(tw.scale(&n, scale, half).ease(up));
    seq.append(tw.scale(&n, 1.0f, half).ease(down));
    seq.loops(-1);
    return seq;
}
