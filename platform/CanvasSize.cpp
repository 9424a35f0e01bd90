#include "platform/CanvasSize.h"

#include <algorithm>
#include <cmath>

#include "platform/Backend.h"

namespace {
Vec2 g_canvas{kDesignWidth, kDesignHeight};
}

Vec2 canvasSizeForAspect(float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) return {kDesignWidth, kDesignHeight};
    aspect = std::clamp(aspect, kMinAspect, kMaxAspect);
    const float design = kDesignWidth / kDesignHeight;
    if (aspect >= design) return {std::round(kDesignHeight * aspect), kDesignHeight};
    return {kDesignWidth, std::round(kDesignWidth / aspect)};
}

Vec2 canvasSize() { return g_canvas; }

void setCanvasSize(Vec2 size) {
    g_canvas = {std::max(size.x, kDesignWidth), std::max(size.y, kDesignHeight)};
}

Vec2 canvasExtra() { return {g_canvas.x - kDesignWidth, g_canvas.y - kDesignHeight}; }

float edgeShiftX(float extraX) { return std::max(0.0f, extraX / 2 - kSafeInsetX); }

bool farOffCanvas(Rect r) {
    // A whole canvas of margin: text overflowing its box, a picture turning about its centre
    // and a shake all stay well within it.
    const Vec2 c = canvasSize();
    const float m = std::max(c.x, c.y);
    return r.x > c.x + m || r.x + r.w < -m || r.y > c.y + m || r.y + r.h < -m;
}
