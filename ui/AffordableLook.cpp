#include "ui/AffordableLook.h"

#include "platform/Widgets.h"

void AffordableLook::update(float) {
    if (!affordable) return;
    const bool on = affordable();
    if (known_ && on == shown_) return;
    show(on);
}

void AffordableLook::show(bool on) {
    if (!known_) {
        if (face) onPicture_ = face->picture;
        if (caption) captionColor_ = caption->style.color;
        known_ = true;
    }
    shown_ = on;
    if (face) {
        if (on)
            face->picture = onPicture_;
        else
            face->setPicture(offPicture);
    }
    if (caption) {
        Color c = captionColor_;
        if (!on) c.a *= captionAlpha;
        caption->style.color = c;
    }
}
