/*
 * Each update takes one step and returns. parsed_ marks the path at next_ as prefetched, so the
 * following update prepares it and moves on; past the last path the component switches itself off.
 */
#include "ui/LayoutsAhead.h"

#include "platform/Engine.h"
#include "platform/Layout.h"

void LayoutsAhead::update(float) {
    if (done()) {
        enabled = false;
        return;
    }
    if (settleFrames > 0) {
        --settleFrames;
        return;
    }
    const std::string& path = paths[next_];
    if (!parsed_) {
        parsed_ = layout::prefetch(engine(), path);
        if (!parsed_) ++next_;  // unreadable: its load will say so
        return;
    }
    layout::prepare(engine(), path);
    parsed_ = false;
    ++next_;
}
