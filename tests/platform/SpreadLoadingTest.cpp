// A scene change loaded over several frames plays exactly as one built at once.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Widgets.h"
#include "tests/platform/PlatformTestUtil.h"

namespace {
using Events = std::vector<std::string>;

std::string at(Engine& e) {
    char b[48];
    std::snprintf(b, sizeof b, " t=%.4f f=%llu", e.time(),
                  static_cast<unsigned long long>(e.frameCount()));
    return b;
}

// A component that logs its awake, start, first updates and a timer set in its start.
Hooks* probe(Engine& e, Node& parent, const std::string& name, Events* ev) {
    auto* h = parent.createChild(name)->addComponent<Hooks>();
    h->onAwake = [ev, name] { ev->push_back("awake " + name); };
    h->onStart = [&e, h, ev, name] {
        ev->push_back("start " + name + at(e));
        h->invoke([&e, ev, name] { ev->push_back("timer " + name + at(e)); }, 0.05f);
    };
    h->onUpdate = [&e, ev, name, n = 0](float) mutable {
        if (n++ < 2) ev->push_back("update " + name + at(e));
    };
    return h;
}

// The title-like first scene, then a change to a scene built in nested steps; the log of a
// run up to 0.3 s of game time, and how many frames loaded.
Events play(double budget, int* loadingFrames) {
    HeadlessGame g;
    Events ev;
    Engine& e = g.engine();
    e.spreadLoading(budget, true);
    e.registerScene("battle", [&ev](Engine& en, Node& root) {
        Node* canvas = root.createChild("Canvas");
        probe(en, *canvas, "A", &ev);
        en.buildStep([&en, canvas, &ev] {
            probe(en, *canvas, "B", &ev);
            en.buildStep([&en, canvas, &ev] { probe(en, *canvas, "C", &ev); });
        });
        en.buildStep([&en, canvas, &ev] { probe(en, *canvas, "D", &ev); });
    });
    loadSceneWith(g, "first", [&ev](Engine& en, Node& root) { probe(en, root, "T", &ev); });
    *loadingFrames = 0;
    while (e.time() < 0.3) {
        if (e.frameCount() == 5 && !e.loading() && e.activeSceneName() == "first")
            e.loadScene("battle");
        const double before = e.time();
        if (e.loading()) {
            ++*loadingFrames;
            g.stepFrames(1);
            EXPECT_EQ(e.time(), before);  // no game time passes while loading
        } else {
            g.stepFrames(1);
        }
    }
    std::string order;
    if (Node* c = g.node("Canvas"))
        for (auto& n : c->children()) order += n->name;
    ev.push_back("order " + order);
    return ev;
}
}  // namespace

TEST(SpreadLoading, PlaysTheSameAsASceneBuiltAtOnce) {
    int atOnce = 0, spread = 0;
    const Events reference = play(0, &atOnce);
    EXPECT_EQ(atOnce, 0);
    EXPECT_EQ(reference.back(), "order ABCD");  // a step's own steps run right after it
    // A budget no work fits in: every piece of the load gets a frame of its own.
    EXPECT_EQ(play(1e-12, &spread), reference);
    EXPECT_GE(spread, 8);  // first scene: starts, warm-up; battle: build, 4 steps, awake, starts
    EXPECT_EQ(play(0.003, &spread), reference);
}

TEST(SpreadLoading, OnlyTheKeptNodesShowWhileLoading) {
    HeadlessGame g;
    Engine& e = g.engine();
    e.spreadLoading(1e-12, true);
    int drawn = 0;
    loadSceneWith(g, "s", [&drawn](Engine&, Node& root) {
        root.createChild("Scene")->addComponent<Hooks>()->onDraw = [&drawn](Renderer&) { ++drawn; };
    });
    Node* kept = e.add(std::make_unique<Node>("Cover"));
    e.dontDestroyOnLoad(kept);
    int coverDrawn = 0;
    kept->addComponent<Hooks>()->onDraw = [&coverDrawn](Renderer&) { ++coverDrawn; };
    g.stepFrames(1);
    EXPECT_TRUE(e.loading());
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(coverDrawn, 1);
    for (int i = 0; i < 20 && e.loading(); ++i) g.stepFrames(1);
    EXPECT_FALSE(e.loading());
    g.stepFrames(1);
    EXPECT_GT(drawn, 0);
}

// An overlay opened during play (a story fading in) shows only once its first drawing is made;
// the game holds meanwhile, outside game time, and the rest of the screen still shows.
TEST(SpreadLoading, AnOverlayShownWhenReadyHoldsTheGameUntilItsDrawingIsMade) {
    for (const bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "warm-up" : "no warm-up");
        HeadlessGame g;
        Engine& e = g.engine();
        e.spreadLoading(0.003, warm);
        int battleDrawn = 0;
        loadSceneWith(g, "s", [&battleDrawn](Engine&, Node& root) {
            root.createChild("Battle")->addComponent<Hooks>()->onDraw = [&battleDrawn](Renderer&) {
                ++battleDrawn;
            };
        });
        for (int i = 0; i < 20 && e.loading(); ++i) g.stepFrames(1);
        ASSERT_FALSE(e.loading());
        g.stepFrames(3);
        // Made ahead (drawn to another renderer than the screen's) and shown, fade or not.
        int made = 0, shown = 0;
        auto overlay = std::make_unique<Node>("Story");
        overlay->addComponent<CanvasGroup>()->alpha = 0;
        overlay->createChild("Window")->addComponent<Hooks>()->onDraw = [&](Renderer& r) {
            ++(&r == &e.renderer() ? shown : made);
        };
        Node* story = e.add(std::move(overlay));
        e.showWhenReady(story);
        const double t = e.time();
        const std::uint64_t f = e.frameCount();
        int held = 0;
        for (; held < 20 && e.loading(); ++held) {
            const int before = battleDrawn;
            g.stepFrames(1);
            EXPECT_EQ(e.time(), t);
            EXPECT_EQ(e.frameCount(), f);
            EXPECT_EQ(battleDrawn, before + 1);  // the battle stays on screen
        }
        EXPECT_EQ(held, warm ? 1 : 0);
        EXPECT_EQ(made, warm ? 1 : 0);
        EXPECT_EQ(shown, 0);
        story->getComponent<CanvasGroup>()->alpha = 1;
        g.stepFrames(1);
        EXPECT_EQ(e.frameCount(), f + 1);
        EXPECT_EQ(shown, 1);

        // Opened and gone within one frame: nothing is waited for.
        e.find("Battle")->getComponent<Hooks>()->onUpdate = [&e, once = true](float) mutable {
            if (!once) return;
            once = false;
            Node* popup = e.add(std::make_unique<Node>("Popup"));
            e.showWhenReady(popup);
            popup->destroy();
        };
        g.stepFrames(1);
        EXPECT_FALSE(e.loading());
        g.stepFrames(1);
        EXPECT_EQ(e.frameCount(), f + 3);
    }
}
