// Where the logical canvas sits in the window's pixels: scaled to fit, centred, letterboxed.
#pragma once

#include "platform/Math.h"

struct CanvasViewport {
    int x = 0, y = 0;  // top-left of the canvas in output pixels
    int w = 0, h = 0;  // canvas size in output pixels
    float scale = 1;   // output pixels per canvas unit
};

// Largest canvas that fits the output at the canvas's aspect ratio, centred.
CanvasViewport fitCanvas(int outputW, int outputH, float canvasW, float canvasH);
// An output pixel position to canvas units (may fall outside the canvas in the bars).
Vec2 outputToCanvas(const CanvasViewport& v, float px, float py);
// A window position in points (mouse events) to output pixels, for high-density screens
// where the drawable has more pixels than the window has points.
Vec2 windowToOutput(float wx, float wy, int windowW, int windowH, int outputW, int outputH);
