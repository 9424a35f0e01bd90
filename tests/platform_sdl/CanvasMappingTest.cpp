#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/sdl/CanvasMapping.h"

namespace {

struct FitCase {
    int outW, outH;
    CanvasViewport want;
};

TEST(CanvasMapping, FitsCentredWithBars) {
    const FitCase cases[] = {
        {1136, 640, {0, 0, 1136, 640, 1.0f}},               // exact
        {2272, 1280, {0, 0, 2272, 1280, 2.0f}},             // high density
        {1280, 1024, {0, 151, 1280, 721, 1280 / 1136.0f}},  // taller: bars above and below
        {2000, 640, {432, 0, 1136, 640, 1.0f}},             // wider: bars left and right
        {568, 640, {0, 160, 568, 320, 0.5f}},
    };
    for (const auto& c : cases) {
        CanvasViewport v = fitCanvas(c.outW, c.outH, kCanvasWidth, kCanvasHeight);
        EXPECT_EQ(v.x, c.want.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(v.y, c.want.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(v.w, c.want.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(v.h, c.want.h) << c.outW << "x" << c.outH;
        EXPECT_FLOAT_EQ(v.scale, c.want.scale) << c.outW << "x" << c.outH;
    }
    CanvasViewport none = fitCanvas(0, 0, kCanvasWidth, kCanvasHeight);
    EXPECT_EQ(none.w, 0);
}

TEST(CanvasMapping, PointerPositionsLandOnTheCanvas) {
    // A 1000-point window drawn at 2x with bars left and right.
    CanvasViewport v = fitCanvas(4000, 1280, kCanvasWidth, kCanvasHeight);
    ASSERT_EQ(v.x, 864);
    auto map = [&](float wx, float wy) {
        Vec2 px = windowToOutput(wx, wy, 2000, 640, 4000, 1280);
        return outputToCanvas(v, px.x, px.y);
    };
    EXPECT_EQ(map(432, 0), (Vec2{0, 0}));
    EXPECT_EQ(map(1000, 320), (Vec2{568, 320}));
    EXPECT_EQ(map(1568, 640), (Vec2{1136, 640}));
    // In the bars: outside the canvas, so nothing on it is hit.
    Vec2 bar = map(100, 320);
    EXPECT_LT(bar.x, 0);
    // Touch positions come as fractions of the output.
    Vec2 centre = outputToCanvas(v, 0.5f * 4000, 0.5f * 1280);
    EXPECT_EQ(centre, (Vec2{568, 320}));
}

}  // namespace
