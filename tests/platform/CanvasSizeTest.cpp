// The canvas follows the window's shape; anchored nodes keep to their edges, stretched ones grow.
#include <gtest/gtest.h>

#include "platform/CanvasSize.h"
#include "platform/Transform.h"
#include "tests/platform/PlatformTestUtil.h"

TEST(CanvasSize, FollowsTheWindowShapeWithinTheSupportedRange) {
    struct Case {
        float aspect;
        Vec2 want;
    };
    const Case cases[] = {
        {1136.0f / 640.0f, {1136, 640}},
        {16.0f / 9.0f, {1138, 640}},
        {19.5f / 9.0f, {1387, 640}},
        {21.0f / 9.0f, {1493, 640}},
        {3.0f, {1493, 640}},
        {4.0f / 3.0f, {1136, 852}},
        {1.0f, {1136, 852}},
        {0.0f, {1136, 640}},
    };
    for (const Case& c : cases) {
        const Vec2 got = canvasSizeForAspect(c.aspect);
        EXPECT_NEAR(got.x, c.want.x, 1) << c.aspect;
        EXPECT_NEAR(got.y, c.want.y, 1) << c.aspect;
    }
}

TEST(CanvasSize, AnchoredNodesKeepToTheirEdgesAndBackdropsFill) {
    HeadlessGame g;
    Node *corner = nullptr, *centre = nullptr, *backdrop = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* canvas = root.createChild("Canvas");
        canvas->size = {1136, 640};
        corner = canvas->createChild("Corner");
        corner->localPosition = {-500, 280, 0};
        corner->anchor = {-1, 1};
        centre = canvas->createChild("Centre");
        backdrop = canvas->createChild("Backdrop");
        backdrop->size = {1136, 640};
        backdrop->setStretch(true);
    });
    setCanvasSize({1387, 640});
    g.stepFrames(1);
    EXPECT_FLOAT_EQ(worldTransform(*corner).pos.x, -500 - (125.5f - kSafeInsetX));
    EXPECT_FLOAT_EQ(worldTransform(*corner).pos.y, 280);
    EXPECT_FLOAT_EQ(worldTransform(*centre).pos.x, 0);
    EXPECT_EQ(backdrop->size, (Vec2{1387, 640}));
    EXPECT_FLOAT_EQ(screenRect(*backdrop).x, 0);
    setCanvasSize({1136, 640});
    g.stepFrames(1);
    EXPECT_EQ(backdrop->size, (Vec2{1136, 640}));
    EXPECT_FLOAT_EQ(worldTransform(*corner).pos.x, -500);
}

// The fitting pass keeps the stretching children of each node between frames: a child added,
// one removed, moved elsewhere or switched to stretching (or back) after the first fit is
// fitted (or left alone) from the next frame on.
TEST(CanvasSize, StretchingChildrenAddedOrSwitchedLaterAreFitted) {
    HeadlessGame g;
    Node *panel = nullptr, *early = nullptr, *late = nullptr, *other = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* canvas = root.createChild("Canvas");
        canvas->size = {1136, 640};
        panel = canvas->createChild("Panel");
        panel->size = {1136, 640};
        panel->setStretch(true);
        early = panel->createChild("Early");
        early->size = {100, 50};
        early->setStretch(true);
        late = panel->createChild("Late");
        late->size = {100, 50};
        other = canvas->createChild("Holder")->createChild("Other");  // under one that does not
        other->size = {10, 10};
        other->setStretch(true);
    });
    setCanvasSize({1387, 640});
    g.stepFrames(1);
    EXPECT_EQ(panel->size, (Vec2{1387, 640}));
    EXPECT_EQ(early->size, (Vec2{351, 50}));
    EXPECT_EQ(late->size, (Vec2{100, 50}));  // not stretching
    EXPECT_EQ(other->size, (Vec2{10, 10}));
    late->setStretch(true);
    Node* added = panel->createChild("Added");
    added->size = {20, 20};
    added->setStretch(true);
    early->setStretch(false);
    early->size = {100, 50};
    g.stepFrames(1);
    EXPECT_EQ(late->size, (Vec2{351, 50}));
    EXPECT_EQ(added->size, (Vec2{271, 20}));
    EXPECT_EQ(early->size, (Vec2{100, 50}));
    // Moved under the panel, it stretches with it; destroyed, it is no longer walked.
    std::unique_ptr<Node> moved = other->parent()->detachChild(other);
    panel->addChild(std::move(moved));
    late->destroy();
    g.stepFrames(1);
    EXPECT_EQ(other->size, (Vec2{261, 10}));
    setCanvasSize({1136, 640});
    g.stepFrames(1);
    EXPECT_EQ(other->size, (Vec2{10, 10}));
    EXPECT_EQ(added->size, (Vec2{20, 20}));
}
