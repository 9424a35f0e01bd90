/*
 * Polls the story every frame and turns its state into two prompts: a bobbing marker between
 * lines, and a skip control that pulses while an entry holds.
 */
#include "story/ReadingCues.h"

#include <cmath>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "story/Story.h"

void ReadingCues::start() {
    // The bob is an offset from this resting height; adding it to the current height would make
    // the marker drift.
    if (marker) baseY = marker->localPosition.y;
}

void ReadingCues::update(float dt) {
    if (!story) return;
    t += dt;
    const bool holding = story->acceptsInput() && story->holding();
    if (marker) {
        marker->setActive(story->acceptsInput() && story->eventmessage &&
                          !story->eventmessage->isShowMsg && !holding && story->count > 0);
        marker->localPosition.y = baseY + 4.0f * std::sin(t * 6.0f);
    }
    if (skip) {
        float k = holding ? 1.0f + 0.06f * std::sin(t * 5.0f) : 1.0f;
        skip->localScale = {k, k, 1};
    }
    if (skipLabel) skipLabel->text = holding ? "つぎへ" : "スキップ";
}
