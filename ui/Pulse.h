// The breathing pulse of things that invite a tap (an affordable upgrade, the title's start
// glow, a waiting chest): scale up to `scale` and back to 1, each half taking `half` seconds,
// for ever. The returned sequence is the handle to stop it.
#pragma once

#include "platform/Tween.h"

class Engine;
class Node;

Sequence startPulse(Engine& e, Node& n, float scale = 1.2f, float half = 0.8f,
                    Ease up = Ease::OutCirc, Ease down = Ease::InCirc);
