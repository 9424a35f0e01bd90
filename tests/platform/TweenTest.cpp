// Tweens: easing endpoints, exact timing over frames, sequences, loops, kills, jump and shake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "tests/platform/PlatformTestUtil.h"

namespace {
constexpr float kDt = 1.0f / 60;

struct TweenFixture : ::testing::Test {
    TweenManager tw;
    Node n{"n"};
    void frames(int k, float dt = kDt) {
        for (int i = 0; i < k; ++i) tw.update(dt);
    }
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                   Ease::OutCubic, Ease::OutBack, Ease::InBack, Ease::OutBounce, Ease::OutCirc,
                   Ease::InCirc, Ease::InOutCirc, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(evaluateEase(e, 0), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1), 1.0f);
    }
    struct Mid {
        Ease e;
        float at, want;
    };
    for (Mid m : {Mid{Ease::Default, 0.5f, 0.75f}, Mid{Ease::Linear, 0.3f, 0.3f},
                  Mid{Ease::InQuad, 0.5f, 0.25f}, Mid{Ease::InOutSine, 0.5f, 0.5f},
                  Mid{Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)}}) {
        EXPECT_NEAR(evaluateEase(m.e, m.at), m.want, 1e-6f);
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenFixture, MoveAndScaleLandExactlyAfterTheirFrames) {
    n.localPosition = {0.1f, 0.2f, 0};
    bool done = false;
    tw.move(&n, {100.3f, -7.7f, 0}, 0.5f).onComplete([&] { done = true; });
    tw.scale(&n, 1.2f, 0.5f).ease(Ease::OutBack);
    frames(29);
    EXPECT_FALSE(done);
    EXPECT_NE(n.localPosition.x, 100.3f);
    frames(1);  // 30 frames of 1/60 s
    EXPECT_TRUE(done);
    EXPECT_EQ(n.localPosition, (Vec3{100.3f, -7.7f, 0}));
    EXPECT_EQ(n.localScale, (Vec3{1.2f, 1.2f, 1.2f}));
    EXPECT_EQ(tw.activeCount(), 0);
}

// A tween asked for on no node (a lookup that found nothing) takes its time and completes,
// alone or in a sequence; it used to stop the frame with an empty reader at its start.
TEST_F(TweenFixture, ATweenOnNoNodeTakesItsTimeAndCompletes) {
    int completes = 0;
    tw.fade(static_cast<Image*>(nullptr), 0, 0.5f).onComplete([&] { ++completes; });
    tw.floatTo({}, {}, 1, 0.5f).onComplete([&] { ++completes; });
    Sequence s = tw.sequence();
    s.append(tw.moveX(nullptr, 3, 0.25f)).append(tw.scale(&n, 2.0f, 0.25f));
    s.onComplete([&] { ++completes; });
    frames(29);
    EXPECT_EQ(completes, 0);
    frames(1);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(n.localScale, (Vec3{2, 2, 2}));
}

TEST_F(TweenFixture, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
    tw.moveX(&n, 10, 1).delay(0.5f).ease(Ease::Linear);
    n.localPosition.x = 4;  // changed after making the tween, before it starts
    frames(20);
    EXPECT_EQ(n.localPosition.x, 4);
    n.localPosition.x = 6;  // still in the delay: this is the start
    frames(40);             // 1 s in all: half way from 6
    EXPECT_NEAR(n.localPosition.x, 8, 1e-4);
}

TEST_F(TweenFixture, SequenceAppendJoinInsertAndCallbacksKeepExactTimes) {
    std::vector<std::pair<std::string, double>> ev;
    double t = 0;
    Node m{"m"};
    Sequence s = tw.sequence();
    s.append(tw.moveX(&n, 10, 0.2f).ease(Ease::Linear))
        .join(tw.moveY(&m, 5, 0.1f).onComplete([&] {
            ev.push_back({"join done", t});
        }))
        .append(tw.scale(&n, 2, 0.1f))
        .appendInterval(0.05f)
        .appendCallback([&] {
            ev.push_back({"callback", t});
        })
        .insert(0.15f, tw.moveX(&m, 3, 0.1f))
        .onComplete([&] {
            ev.push_back({"complete", t});
        });
    EXPECT_NEAR(s.duration(), 0.35f, 1e-6);
    // 0.07 s frames do not land on the step boundaries; the leftover carries over.
    for (int i = 0; i < 6; ++i) {
        t += 0.07;
        tw.update(0.07f);
        if (i == 2) {  // t = 0.21: the first move is done, the scale is 0.01 into 0.1 s
            EXPECT_EQ(n.localPosition.x, 10);
            EXPECT_NEAR(n.localScale.x, 1 + evaluateEase(Ease::OutQuad, 0.1f), 1e-5);
            EXPECT_EQ(m.localPosition.y, 5);
        }
    }
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].first, "join done");
    EXPECT_NEAR(ev[0].second, 0.14, 1e-9);  // first update at or after 0.1
    EXPECT_EQ(ev[1].first, "callback");
    EXPECT_NEAR(ev[1].second, 0.35, 1e-9);
    EXPECT_EQ(ev[2].first, "complete");
    EXPECT_EQ(n.localScale.x, 2);
    EXPECT_EQ(m.localPosition.x, 3);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenFixture, ChainedStepsOnOneTargetStartFromWhereThePreviousEnded) {
    // The pulse of an affordable row: up to 1.2, back to 1, forever.
    Sequence s = tw.sequence(&n);
    s.append(tw.scale(&n, 1.2f, 0.8f).ease(Ease::OutCirc))
        .append(tw.scale(&n, 1.0f, 0.8f).ease(Ease::InCirc))
        .loops(-1);
    frames(48);
    EXPECT_FLOAT_EQ(n.localScale.x, 1.2f);
    frames(47);
    EXPECT_GT(n.localScale.x, 1.0f);
    frames(1);  // 1.6 s: back at 1 (the next loop has just begun)
    EXPECT_NEAR(n.localScale.x, 1.0f, 1e-3);
    frames(96 * 3 + 24);  // loops restart from the start values
    EXPECT_GT(n.localScale.x, 1.1f);
    EXPECT_TRUE(s.isActive());
}

TEST_F(TweenFixture, EndlessLoopCarriesTheOvershootIntoTheNextLoop) {
    tw.moveX(&n, 10, 1).ease(Ease::Linear).loops(-1);
    frames(4, 0.3f);  // 1.2 s: 0.2 into the second loop
    EXPECT_NEAR(n.localPosition.x, 2, 1e-4);
    frames(10, 0.3f);  // 4.2 s
    EXPECT_NEAR(n.localPosition.x, 2, 1e-3);
    Tween counted = tw.moveY(&n, 4, 0.5f).ease(Ease::Linear).loops(3);
    int completes = 0;
    counted.onComplete([&] { ++completes; });
    frames(7, 0.25f);  // 1.75 s of 1.5
    EXPECT_EQ(n.localPosition.y, 4);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenFixture, KillWithAndWithoutCompleting) {
    int done = 0;
    Tween a = tw.moveX(&n, 10, 1).onComplete([&] { ++done; });
    frames(10);
    const float mid = n.localPosition.x;
    a.kill();
    frames(10);
    EXPECT_EQ(n.localPosition.x, mid);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(a.isActive());

    Tween b = tw.moveX(&n, 20, 1).onComplete([&] { ++done; });
    frames(10);
    b.kill(true);
    EXPECT_EQ(n.localPosition.x, 20);
    EXPECT_EQ(done, 1);
    b.kill(true);  // a second kill does nothing
    EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, KillAllKillTargetAndKillByIdAreSafeInsideCallbacks) {
    Node other{"other"};
    tw.moveX(&n, 5, 1);
    tw.sequence().append(tw.moveY(&n, 5, 1));  // a sequence holding a tween on n
    Tween keep = tw.moveX(&other, 5, 1);
    tw.killTarget(&n);
    frames(1);
    EXPECT_EQ(n.localPosition, (Vec3{0, 0, 0}));
    EXPECT_TRUE(keep.isActive());

    tw.moveY(&other, 9, 1).setId(7);
    tw.killById(7, true);
    EXPECT_EQ(other.localPosition.y, 9);

    int after = 0;
    Sequence s = tw.sequence();
    s.appendCallback([&] { tw.killAll(); }).append(tw.moveX(&n, 1, 0.1f)).appendCallback([&] {
        ++after;
    });
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(tw.activeCount(), 0);
    EXPECT_FALSE(keep.isActive());
}

TEST_F(TweenFixture, KillHookRunsOnceOnEveryKindOfKillButNotOnFinishing) {
    int kills = 0;
    auto hooked = [&](Tween t) { return t.onKill([&] { ++kills; }); };

    hooked(tw.moveX(&n, 1, 0.1f));
    frames(10);  // finished on its own
    EXPECT_EQ(kills, 0);

    Tween a = hooked(tw.moveX(&n, 1, 1));
    a.kill();
    a.kill();
    EXPECT_EQ(kills, 1);

    std::vector<std::string> order;
    Tween b = tw.moveX(&n, 7, 1).onComplete([&] { order.push_back("complete"); }).onKill([&] {
        order.push_back("kill at " + std::to_string(n.localPosition.x));
    });
    frames(3);
    b.kill(true);  // the end value is in place when the hook runs
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "kill at 7.000000"}));

    kills = 0;
    Node other{"other"};
    hooked(tw.moveX(&n, 1, 1)).setId(3);
    hooked(tw.moveX(&other, 1, 1));
    hooked(tw.moveY(&other, 1, 1));
    tw.killById(3);
    EXPECT_EQ(kills, 1);
    tw.killTarget(&other);
    EXPECT_EQ(kills, 3);
    hooked(tw.moveX(&n, 1, 1).loops(-1));
    frames(5);
    tw.killAll(true);  // an endless one cannot complete, but it is killed
    EXPECT_EQ(kills, 4);
}

TEST_F(TweenFixture, KillingASequenceRunsTheHooksOfTheTweensStillUnderWay) {
    std::vector<std::string> order;
    auto hook = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
    Sequence inner = tw.sequence();
    inner.append(tw.moveY(&n, 1, 0.5f).onKill(hook("innerY")));
    Sequence s = tw.sequence();
    s.append(tw.moveX(&n, 1, 0.2f).onKill(hook("done before the kill")));
    s.append(tw.scale(&n, 2, 0.5f).onKill(hook("scale")));
    s.join(inner.onKill(hook("inner")));
    s.onKill(hook("sequence"));
    frames(30);  // 0.5 s: the first step is over, the others are under way
    tw.killAll();
    EXPECT_EQ(order, (std::vector<std::string>{"scale", "innerY", "inner", "sequence"}));
    inner.kill();  // already ended with its sequence
    EXPECT_EQ(order.size(), 4u);
}

TEST(TweenKillHook, ANodeRemovedWithItsTweensEndsThemSilently) {
    HeadlessGame g;
    int kills = 0, completes = 0;
    Node* n = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) { n = root.createChild("n"); });
    TweenManager& tw = g.engine().tweens();
    tw.moveX(n, 5, 1).onKill([&] { ++kills; }).onComplete([&] { ++completes; });
    tw.sequence(n).append(tw.moveY(n, 5, 1)).onKill([&] { ++kills; });
    g.stepFrames(2);
    n->destroy();
    g.stepFrames(2);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tw.activeCount(), 0);
}

TEST_F(TweenFixture, JumpArcsAndEndsExactlyAtTheEnd) {
    n.localPosition = {0, -24, 0};
    tw.jump(&n, {0, -24, 0}, 40, 1, 0.5f).ease(Ease::Linear);
    frames(15);  // half way: the top of the hop
    EXPECT_NEAR(n.localPosition.y, 16, 1e-3);
    frames(15);
    EXPECT_EQ(n.localPosition, (Vec3{0, -24, 0}));
    tw.jump(&n, {30, 0, 0}, 10, 3, 0.6f).ease(Ease::Linear);
    frames(6);  // a sixth of the way: the top of the first of three hops
    EXPECT_NEAR(n.localPosition.y, -24 + 4 + 10, 1e-3);
    EXPECT_NEAR(n.localPosition.x, 5, 1e-3);
    frames(30);
    EXPECT_EQ(n.localPosition, (Vec3{30, 0, 0}));
}

TEST_F(TweenFixture, ShakeMovesAroundAndReturnsToTheStart) {
    n.localPosition = {12, 34, 0};
    tw.setRandomSeed(5);
    tw.shakePosition(&n, 0.5f, 8);
    float maxDist = 0;
    std::vector<Vec3> path;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        path.push_back(n.localPosition);
        maxDist = std::max(maxDist, std::hypot(n.localPosition.x - 12, n.localPosition.y - 34));
    }
    EXPECT_EQ(n.localPosition, (Vec3{12, 34, 0}));
    EXPECT_GT(maxDist, 2.0f);
    EXPECT_LE(maxDist, 8.0f + 1e-3f);
    // The same seed shakes the same way.
    TweenManager again;
    again.setRandomSeed(5);
    Node m{"m"};
    m.localPosition = {12, 34, 0};
    again.shakePosition(&m, 0.5f, 8);
    for (int i = 0; i < 10; ++i) again.update(kDt);
    EXPECT_EQ(m.localPosition, path[9]);
}

TEST_F(TweenFixture, WidgetValuesFollowTheirTweens) {
    Image img;
    Text txt;
    CanvasGroup group;
    Slider slider;
    slider.maxValue = 100;
    tw.color(&img, {1, 0, 0, 1}, 0.1f);
    tw.fade(&txt, 0, 0.1f);
    tw.fade(&group, 0.25f, 0.1f);
    tw.sliderValue(&slider, 150, 0.1f);  // the slider clamps
    float f = 3;
    tw.floatTo([&] { return f; }, [&](float v) { f = v; }, -1, 0.1f);
    frames(6);
    EXPECT_EQ(img.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(txt.style.color.a, 0);
    EXPECT_EQ(group.alpha, 0.25f);
    EXPECT_EQ(slider.value(), 100);
    EXPECT_EQ(f, -1);
}

TEST_F(TweenFixture, KillUnderStopsTheTweensOfASubtreeOnly) {
    Node* child = n.addChild(std::make_unique<Node>("child"));
    Node* grandchild = child->addChild(std::make_unique<Node>("grandchild"));
    Node other{"other"};
    std::vector<std::string> killed;
    Tween onChild = tw.moveX(child, 1, 1).onKill([&] { killed.push_back("child"); });
    Tween onGrand = tw.scale(grandchild, 2, 1).onKill([&] { killed.push_back("grandchild"); });
    Tween onParent = tw.moveY(&n, 1, 1);
    Tween elsewhere = tw.moveX(&other, 1, 1);
    frames(3);
    tw.killUnder(child);
    EXPECT_EQ(killed, (std::vector<std::string>{"child", "grandchild"}));
    EXPECT_TRUE(onParent.isActive());  // above the subtree
    EXPECT_TRUE(elsewhere.isActive());
}
