// A button that cannot be pressed also looks it: its picture is greyed while disabled.
#pragma once

#include "platform/Node.h"
#include "platform/Widgets.h"

inline void setButtonEnabled(Button* b, bool on) {
    if (!b) return;
    b->interactable = on;
    if (auto* img = b->node().getComponent<Image>())
        img->color = on ? Color::white() : Color{0.55f, 0.55f, 0.6f, 1.0f};
}
