// The engine keeps its lists of live components and each node's widgets between frames: they
// must follow every change of the tree exactly as a fresh walk would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/Transform.h"
#include "platform/Widgets.h"
#include "tests/platform/PlatformTestUtil.h"

namespace {
using Events = std::vector<std::string>;

// Canvas/A, Canvas/B, Canvas/C, each with a component logging its starts and updates.
struct ThreeNodes {
    HeadlessGame g;
    Events ev;
    // Borrowed pointers: the nodes own the components, so an entry must not be used once its node
    // has been removed. The name is the key, so a second node of the same name replaces the first
    // one's entry.
    std::map<std::string, Hooks*> hooks;

    ThreeNodes() {
        loadSceneWith(g, "s", [this](Engine&, Node& root) {
            Node* canvas = root.createChild("Canvas");
            for (const char* name : {"A", "B", "C"}) add(canvas->createChild(name));
        });
        // The first frame runs the three starts. Clearing the log afterwards lets a test see only
        // what its own changes cause.
        g.stepFrames(1);
        ev.clear();
    }
    // Both callbacks hold this, so the fixture must stay where it was built: a copy's components
    // would still log into the first one. The name is copied because the callbacks run long after
    // this call has returned.
    Hooks* add(Node* n) {
        auto* h = n->addComponent<Hooks>();
        const std::string name = n->name;
        h->onStart = [this, name] { ev.push_back("start " + name); };
        h->onUpdate = [this, name](float) { ev.push_back(name); };
        hooks[name] = h;
        return h;
    }
    Events frame() {
        ev.clear();
        g.stepFrames(1);
        return ev;
    }
};
}  // namespace

TEST(LiveComponents, UpdateOrderFollowsReorderingReparentingAndActivation) {
    ThreeNodes s;
    Node* a = s.g.node("Canvas/A");
    Node* b = s.g.node("Canvas/B");
    Node* c = s.g.node("Canvas/C");
    EXPECT_EQ(s.frame(), (Events{"A", "B", "C"}));
    c->setAsFirstSibling();
    EXPECT_EQ(s.frame(), (Events{"C", "A", "B"}));
    // B moves under C: tree order is C, C/B, A.
    c->addChild(b->parent()->detachChild(b));
    EXPECT_EQ(s.frame(), (Events{"C", "B", "A"}));
    // B is still active itself but now sits below C, so hiding C must take both out of the list.
    c->setActive(false);
    EXPECT_EQ(s.frame(), (Events{"A"}));
    c->setActive(true);
    // A already follows C under Canvas, so this call changes nothing and the order must stand.
    a->setAsLastSibling();
    EXPECT_EQ(s.frame(), (Events{"C", "B", "A"}));
    // Added between frames, D starts and updates in the very next frame. All starts come before
    // the first update, so "start D" leads although D is third in tree order.
    s.add(b->createChild("D"));
    EXPECT_EQ(s.frame(), (Events{"start D", "C", "B", "D", "A"}));
    // D is a child of B and goes with it, without being marked by its own call.
    b->destroy();
    EXPECT_EQ(s.frame(), (Events{"C", "A"}));  // marked: skipped, removed at the frame's end
    EXPECT_EQ(s.g.node("Canvas/C/B"), nullptr);
    EXPECT_EQ(s.frame(), (Events{"C", "A"}));
}

// Nodes keep what they collected of their subtree: after any mix of changes deep in a tree
// (shown, hidden, moved, reordered, given children and components, removed) the update order
// is the order of a fresh walk over the active nodes.
TEST(LiveComponents, DeepChangesGiveTheOrderOfAFreshWalk) {
    HeadlessGame g;
    Events ev;
    std::vector<Node*> nodes;
    // Numbers the nodes so that each name is unique: the logs are compared by name, and two equal
    // names could hide a swap.
    int made = 0;
    const auto add = [&](Node* parent) {
        Node* n = parent->createChild("N" + std::to_string(made++));
        const std::string name = n->name;
        n->addComponent<Hooks>()->onUpdate = [&ev, name](float) { ev.push_back(name); };
        nodes.push_back(n);
        return n;
    };
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* top = add(&root);
        // Pass i makes node i + 1 under node i / 3: N1 to N3 go below N0, N4 to N6 below N1, and
        // the last, N40, below N13. This gives a tree several levels deep with at most three
        // children a node.
        for (int i = 0; i < 40; ++i) add(nodes[static_cast<std::size_t>(i) / 3]);
        (void)top;
    });
    g.stepFrames(1);
    // The reference the engine is held to. It reads the tree afresh, a node before its children,
    // and a hidden or destroyed node cuts off everything below it.
    const std::function<void(const Node&, Events&)> walk = [&](const Node& n, Events& out) {
        if (!n.activeSelf() || n.isDestroyed()) return;
        // A node is listed once for each Hooks it carries, since every one of them logs the node's
        // name; case 5 below gives nodes further ones.
        for (const auto& c : n.components())
            if (dynamic_cast<const Hooks*>(c.get())) out.push_back(n.name);
        for (const auto& ch : n.children()) walk(*ch, out);
    };
    // The fixed seed repeats the same changes on each run, so the step number in a failure is
    // enough to find it again.
    std::mt19937 rng(11);
    // Draws again until a node with a parent comes up. The moves below detach the node through its
    // parent, and the loop ends only if the list holds such a node.
    const auto pick = [&]() -> Node* {
        for (;;) {
            Node* n = nodes[rng() % nodes.size()];
            if (n->parent()) return n;  // the top one stays
        }
    };
    const auto grow = [&] {  // never fewer than a few to change
        while (nodes.size() < 8) add(nodes[rng() % nodes.size()]);
    };
    // A node counts as below itself. The move in case 4 relies on that: putting a node under
    // itself or under one of its descendants would close the tree into a ring.
    const auto below = [](const Node* n, const Node* of) {
        for (; n; n = n->parent())
            if (n == of) return true;
        return false;
    };
    // One change, one frame, one comparison: a stale list shows up at the step that caused it,
    // before later changes can cover it.
    for (int step = 0; step < 400; ++step) {
        grow();
        Node* n = pick();
        // Values 0 to 5 have their own case, which leaves 6 for the removal. With the one in four
        // there, a removal comes about once in 28 steps, some 14 times in 400, while case 3 adds a
        // node about once in 7.
        switch (rng() % 7) {
            case 0:
                n->setActive(!n->activeSelf());
                break;
            case 1:
                n->setAsFirstSibling();
                break;
            case 2:
                n->setAsLastSibling();
                break;
            case 3:
                add(n);
                break;
            case 4: {
                Node* to = pick();
                if (!below(to, n)) to->addChild(n->parent()->detachChild(n));
                break;
            }
            case 5: {
                const std::string name = n->name;
                n->addComponent<Hooks>()->onUpdate = [&ev, name](float) { ev.push_back(name); };
                break;
            }
            default:
                if (rng() % 4 == 0) {
                    // Freed at the frame's end with everything below it: no longer picked.
                    std::vector<const Node*> gone;
                    // The subtree has to be gathered while it still exists. Afterwards these
                    // pointers are only compared, not followed.
                    const std::function<void(const Node&)> collect = [&](const Node& x) {
                        gone.push_back(&x);
                        for (const auto& ch : x.children()) collect(*ch);
                    };
                    collect(*n);
                    std::erase_if(nodes, [&](Node* x) {
                        return std::find(gone.begin(), gone.end(), x) != gone.end();
                    });
                    n->destroy();
                }
                break;
        }
        ev.clear();
        g.stepFrames(1);
        Events want;
        // Walking after the frame is sound because the updates only log: apart from the removals,
        // which the walk would have skipped anyway, the tree is as it was during the frame.
        for (const Node* r : g.engine().roots()) walk(*r, want);
        ASSERT_EQ(ev, want) << "step " << step;
    }
}

// The list of a phase is fixed when the phase begins, but whether a listed component may run is
// checked when its turn comes. Hiding therefore works at once, while showing or adding waits for
// the next frame.
TEST(LiveComponents, ChangesDuringAPhaseKeepTheFrameSnapshot) {
    ThreeNodes s;
    Node* b = s.g.node("Canvas/B");
    Node* c = s.g.node("Canvas/C");
    // Hidden by an earlier update: skipped in the same frame.
    s.hooks["A"]->onUpdate = [&](float) {
        s.ev.push_back("A");
        c->setActive(false);
    };
    EXPECT_EQ(s.frame(), (Events{"A", "B"}));
    // Shown by an earlier update: it was not in the frame's list, so it waits a frame.
    s.hooks["A"]->onUpdate = [&](float) {
        s.ev.push_back("A");
        c->setActive(true);
    };
    EXPECT_EQ(s.frame(), (Events{"A", "B"}));
    EXPECT_EQ(s.frame(), (Events{"A", "B", "C"}));
    // Added by an update: starts (and updates) from the next frame.
    s.hooks["A"]->onUpdate = [&](float) {
        s.ev.push_back("A");
        // A updates in every frame; without the check the second frame would make another E.
        if (!b->child("E")) s.add(b->createChild("E"));
    };
    EXPECT_EQ(s.frame(), (Events{"A", "B", "C"}));
    EXPECT_EQ(s.frame(), (Events{"start E", "A", "B", "E", "C"}));
}

// Unlike updates, the start phase goes on until nothing new is left to start, so nodes shown or
// made by a start do not wait a frame.
TEST(LiveComponents, AStartThatShowsOrAddsNodesStartsThemInTheSamePhase) {
    HeadlessGame g;
    Events ev;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* hidden = root.createChild("Hidden");
        hidden->setActive(false);
        hidden->addComponent<Hooks>()->onStart = [&] { ev.push_back("start hidden"); };
        auto* opener = root.createChild("Opener")->addComponent<Hooks>();
        // The two pointers are locals of the scene loader, which has returned when this runs, so
        // they are copied. The log belongs to the test and can be held by reference.
        opener->onStart = [&, hidden, opener] {
            ev.push_back("start opener");
            hidden->setActive(true);
            opener->node().createChild("Made")->addComponent<Hooks>()->onStart = [&] {
                ev.push_back("start made");
            };
        };
        // Disabled until the opener's first update: starts in the next frame's phase.
        auto* late = root.createChild("Late")->addComponent<Hooks>();
        late->enabled = false;
        late->onStart = [&] { ev.push_back("start late"); };
        opener->onUpdate = [&, late](float) { late->enabled = true; };
    });
    g.stepFrames(1);
    EXPECT_EQ(ev, (Events{"start opener", "start hidden", "start made"}));
    g.stepFrames(1);
    // The log was not cleared between the frames, so this also shows that nothing started twice.
    EXPECT_EQ(ev, (Events{"start opener", "start hidden", "start made", "start late"}));
}

namespace {
// An image with its own drawing: the render walk must call it, not the plain image's.
class MarkedImage : public Image {
public:
    int draws = 0;
    void draw(Renderer& r, float opacity) override {
        // Counts the call and still draws through the base class, so the image also appears in the
        // renderer's count.
        ++draws;
        Image::draw(r, opacity);
    }
};
}  // namespace

TEST(WidgetCache, LookUpsFollowAddedComponentsAndDerivedTypes) {
    HeadlessGame g;
    loadSceneWith(g, "s", [](Engine&, Node& root) { root.createChild("Canvas"); });
    g.stepFrames(1);
    Node* canvas = g.node("Canvas");
    canvas->size = {100, 100};
    // Asking before anything is there matters: if the misses are kept, the components added below
    // must replace them.
    EXPECT_EQ(canvas->getComponent<Image>(), nullptr);
    EXPECT_EQ(canvas->getComponent<Button>(), nullptr);
    canvas->addComponent<Hooks>();
    auto* marked = canvas->addComponent<MarkedImage>();
    auto* plain = canvas->addComponent<Image>();
    EXPECT_EQ(canvas->getComponent<Image>(), marked);  // the first that is an Image
    EXPECT_EQ(canvas->getComponent<MarkedImage>(), marked);
    Node* row = canvas->createChild("Row");
    row->size = {50, 10};
    auto* rowImage = row->addComponent<Image>();
    auto* button = row->addComponent<Button>();
    EXPECT_EQ(row->getComponent<Button>(), button);
    EXPECT_EQ(canvas->getComponentInChildren<Button>(), button);
    // A node's own components come first, in the order they were added, then those of its
    // children.
    EXPECT_EQ(canvas->getComponentsInChildren<Image>(),
              (std::vector<Image*>{marked, plain, rowImage}));
    EXPECT_EQ(g.engine().findComponent<Button>(), button);
    g.stepFrames(1);
    // Just one frame has been drawn since the image was added, so one call is expected.
    EXPECT_EQ(marked->draws, 1);
    EXPECT_EQ(g.renderer().drawCount(), 3);  // three plain rectangles
}

namespace {
class Service : public Component {};
}  // namespace

// findComponent keeps its answers until the tree changes: each change gives a fresh one.
TEST(WidgetCache, FoundComponentsFollowTheTree) {
    HeadlessGame g;
    loadSceneWith(g, "s", [](Engine&, Node& root) {
        root.createChild("A");
        root.createChild("B");
    });
    g.stepFrames(1);
    Engine& e = g.engine();
    Node* a = g.node("A");
    Node* b = g.node("B");
    EXPECT_EQ(e.findComponent<Service>(), nullptr);
    EXPECT_EQ(e.findComponent<Service>(), nullptr);  // the kept answer
    auto* second = b->createChild("Deep")->addComponent<Service>();
    EXPECT_EQ(e.findComponent<Service>(), second);
    auto* first = a->addComponent<Service>();
    EXPECT_EQ(e.findComponent<Service>(), first);  // earlier in tree order
    // No component is added or removed here. The order alone changes the answer, as Deep now comes
    // before A.
    b->setAsFirstSibling();
    EXPECT_EQ(e.findComponent<Service>(), second);
    EXPECT_EQ(e.findComponent<Button>(), nullptr);  // another type, another answer
    b->destroy();
    // destroy() only marks the node; the frame's end removes it, and Deep with it.
    g.stepFrames(1);
    EXPECT_EQ(e.findComponent<Service>(), first);
    a->destroy();
    g.stepFrames(1);
    EXPECT_EQ(e.findComponent<Service>(), nullptr);
}

// The box is compared exactly, not nearly: the render walk has to reach the same floats as
// screenRect. The uneven scales and offsets make a different order of rounding likely to show.
TEST(RenderWalk, TextBoxesMatchScreenRectsUnderScaledParentsAndAPressedButton) {
    HeadlessGame g;
    Node* label = nullptr;
    Button* button = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* canvas = root.createChild("Canvas");
        canvas->localScale = {0.7f, 1.3f, 1};
        canvas->localPosition = {13.1f, -7.3f, 0};
        Node* holder = canvas->createChild("Holder");
        holder->localPosition = {101.7f, 33.3f, 0};
        holder->localScale = {1.1f, 0.9f, 1};
        button = holder->addComponent<Button>();
        label = holder->createChild("Label");
        label->localPosition = {-17.9f, 5.5f, 0};
        label->size = {123.4f, 45.6f};
        label->addComponent<Text>()->text = "Lv.5000";
    });
    g.stepFrames(1);
    ASSERT_EQ(g.renderer().texts().size(), 1u);
    const Rect want = screenRect(*label);
    const Rect got = g.renderer().texts()[0].box;
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
    button->pressed = true;
    g.stepFrames(1);
    ASSERT_EQ(g.renderer().texts().size(), 1u);
    // The label is a child of the button's node and so shrinks with it. The extra factor can round
    // differently, hence the looser comparison.
    EXPECT_FLOAT_EQ(g.renderer().texts()[0].box.w, want.w * 0.95f);
    EXPECT_EQ(button->node().localScale, (Vec3{1.1f, 0.9f, 1}));  // restored after drawing
}

TEST(HeadlessRenderer, KeepsTheLastFramesTextsAndCanCountThemOnly) {
    HeadlessRenderer r;
    // Each frame draws its texts and one rectangle, so the draw count is the number of texts plus
    // one: 5 for four texts, 3 for two.
    auto frame = [&r](std::vector<std::string> texts) {
        r.beginFrame(Color::black());
        for (const auto& t : texts) r.drawText(t, {1, 2, 3, 4}, TextStyle{}, 0.5f);
        r.fillRect({}, Color::white());
        r.endFrame();
    };
    frame({"first label of a frame", "bb", "ccc"});
    // Fewer texts than the frame before, one of them longer: neither the third entry nor the ends
    // of old strings may remain.
    frame({"x", "a much longer label than any before it"});
    ASSERT_EQ(r.texts().size(), 2u);
    EXPECT_EQ(r.texts()[0].text, "x");
    EXPECT_EQ(r.texts()[1].text, "a much longer label than any before it");
    EXPECT_EQ(r.texts()[1].opacity, 0.5f);
    EXPECT_FALSE(r.drewText("ccc"));
    frame({"one", "two", "three", "four"});
    EXPECT_EQ(r.texts().size(), 4u);
    // Part of a text is enough for a match: "thr" is found in "three".
    EXPECT_TRUE(r.drewText("thr"));
    EXPECT_EQ(r.drawCount(), 5);
    // With recording off the texts are no longer kept, but their draws and the frame still count.
    r.setRecordTexts(false);
    frame({"skipped", "too"});
    EXPECT_TRUE(r.texts().empty());
    EXPECT_EQ(r.drawCount(), 3);
    EXPECT_EQ(r.frames(), 4);
}
