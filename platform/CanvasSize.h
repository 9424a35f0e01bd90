// The logical canvas: 1136 x 640 by design, widened or heightened to the window's shape
// (between 4:3 and 21:9) so a phone screen of any shape is filled without bars. The design
// rectangle always fits inside it, centred: that is the safe area for anything tappable.
#pragma once

#include "platform/Math.h"

inline constexpr float kDesignWidth = 1136.0f;
inline constexpr float kDesignHeight = 640.0f;
inline constexpr float kMinAspect = 4.0f / 3.0f;
inline constexpr float kMaxAspect = 21.0f / 9.0f;

// Canvas size for a window of that width / height (clamped to the supported shapes).
Vec2 canvasSizeForAspect(float aspect);
// The canvas size of this process (the design size until a backend sets another).
Vec2 canvasSize();
void setCanvasSize(Vec2 size);
// How much larger than designed the canvas is, per axis.
Vec2 canvasExtra();
