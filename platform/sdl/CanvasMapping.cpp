/*
 * Converts between window points, output pixels and canvas units; a mouse position goes through
 * windowToOutput() and then outputToCanvas(), using the viewport from fitCanvas().
 */
#include "platform/sdl/CanvasMapping.h"

#include <algorithm>
#include <cmath>

CanvasViewport fitCanvas(int outputW, int outputH, float canvasW, float canvasH) {
    CanvasViewport v;
    if (outputW <= 0 || outputH <= 0 || canvasW <= 0 || canvasH <= 0) return v;
    // The tighter side decides: a 1136x640 canvas in 1280x720 gets scale 1.125, so 1278x720 with x
    // = 1.
    v.scale = std::min(outputW / canvasW, outputH / canvasH);
    v.w = std::max(1, static_cast<int>(std::lround(canvasW * v.scale)));
    v.h = std::max(1, static_cast<int>(std::lround(canvasH * v.scale)));
    // Rounding must not push the canvas past the output.
    v.w = std::min(v.w, outputW);
    v.h = std::min(v.h, outputH);
    v.x = (outputW - v.w) / 2;
    v.y = (outputH - v.h) / 2;
    return v;
}

Vec2 outputToCanvas(const CanvasViewport& v, float px, float py) {
    if (v.scale <= 0) return {};
    return {(px - v.x) / v.scale, (py - v.y) / v.scale};
}

Vec2 windowToOutput(float wx, float wy, int windowW, int windowH, int outputW, int outputH) {
    float sx = windowW > 0 ? static_cast<float>(outputW) / windowW : 1.0f;
    float sy = windowH > 0 ? static_cast<float>(outputH) / windowH : 1.0f;
    return {wx * sx, wy * sy};
}
