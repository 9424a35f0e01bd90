/*
 * Asks affordable() on each update and restyles the button only when the answer changes. The first
 * answer is applied in any case, since nothing has been shown yet.
 */
#include "ui/AffordableLook.h"

#include "platform/Widgets.h"

void AffordableLook::update(float) {
    if (!affordable) return;
    const bool on = affordable();
    if (known_ && on == shown_) return;
    show(on);
}

void AffordableLook::show(bool on) {
    // The button's own look is recorded once, before the first restyle; taken later, it could be
    // the grey one.
    if (!known_) {
        if (face) onPicture_ = face->picture;
        if (caption) captionLook_ = {caption->style.color, caption->style.outline};
        if (label) labelLook_ = {label->style.color, label->style.outline};
        known_ = true;
    }
    shown_ = on;
    if (face) {
        if (on)
            face->picture = onPicture_;
        else
            face->setPicture(offPicture);
    }
    auto restyle = [&](Text* t, const Look& own) {
        if (!t) return;
        t->style.color = on ? own.color : offText;
        t->style.outline = on ? own.outline : offOutline;
    };
    restyle(caption, captionLook_);
    restyle(label, labelLook_);
}
