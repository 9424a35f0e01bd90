// The logical canvas: 1136 x 640 by design, widened or heightened to the window's shape
// (between 4:3 and 21:9) so a phone screen of any shape is filled without bars. The design
// rectangle always fits inside it, centred.
#pragma once

#include "platform/Math.h"

inline constexpr float kDesignWidth = 1136.0f;
inline constexpr float kDesignHeight = 640.0f;
inline constexpr float kMinAspect = 4.0f / 3.0f;
inline constexpr float kMaxAspect = 21.0f / 9.0f;

// Long phones put camera cut-outs and rounded corners at the short edges: on a canvas wider
// than designed, things that keep to the left or right edge stay this far inside (never
// nearer the centre than designed). The canvas less these insets is the safe area.
inline constexpr float kSafeInsetX = 60.0f;

// How far a node keeping to the left or right edge (anchor x = +-1) moves out from its
// designed place, for a parent that is `extraX` wider than designed.
float edgeShiftX(float extraX);

// Canvas size for a window of that width / height (clamped to the supported shapes).
Vec2 canvasSizeForAspect(float aspect);
// The canvas size of this process (the design size until a backend sets another).
Vec2 canvasSize();
void setCanvasSize(Vec2 size);
// How much larger than designed the canvas is, per axis.
Vec2 canvasExtra();
