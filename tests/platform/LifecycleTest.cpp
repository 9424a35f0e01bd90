// Frame order, lifecycle of components, deferred removal, scenes, templates and look-ups.
#include <gtest/gtest.h>

#include "platform/Observer.h"
#include "platform/Task.h"
#include "platform/Widgets.h"
#include "tests/platform/PlatformTestUtil.h"

namespace {
using Events = std::vector<std::string>;

// Started in frame 1, it waits once and so records its event in frame 2. It keeps only the
// pointer, so the list has to outlive the coroutine.
Task waitAFrame(Events* ev) {
    co_await NextFrame{};
    ev->push_back("task");
}

// Prepares one event for each late phase of frame 2. start runs in frame 1 and sets up the timer,
// task, tween and observer, and update then asks for the removal and the scene change. ev must be
// set between addComponent and the first frame.
class FrameOrderProbe : public Component {
public:
    Events* ev = nullptr;
    Observer<std::uint64_t> frames;
    void start() override {
        invoke([this] { ev->push_back("timer"); }, 0.5f / 60);  // due during frame 2
        startTask(waitAFrame(ev));
        // One and a half frames long, so the tween is still running after frame 1 and completes in
        // frame 2.
        engine()
            .tweens()
            .floatTo([] { return 0.0f; }, [](float) {}, 1, 1.5f / 60, &node())
            .onComplete([this] { ev->push_back("tween"); });
        // The frame count differs in each frame, so the observer is sure to see a change in frame
        // 2.
        frames.observe(
            engine(), [this] { return engine().frameCount(); },
            [this](const std::uint64_t&) { ev->push_back("observer"); });
        auto* doomed = node().createChild("Doomed")->addComponent<Hooks>();
        doomed->onDestroyed = [this] { ev->push_back("destroy"); };
    }
    void update(float) override {
        if (engine().frameCount() != 2) return;
        ev->push_back("update");
        // Both calls only leave a request. Their events come after the observer's, though they are
        // made here in the middle of the updates.
        node().child("Doomed")->destroy();
        engine().loadScene("next");
        // Made during the updates: starts in the next frame, not this one.
        node().createChild("Late")->addComponent<Hooks>()->onStart = [this] {
            ev->push_back("late start");
        };
    }
};
}  // namespace

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    HeadlessGame g;
    Events ev;
    g.engine().registerScene("next", [&](Engine&, Node& root) {
        ev.push_back("scene");
        auto* h = root.createChild("Next")->addComponent<Hooks>();
        h->onAwake = [&] { ev.push_back("awake"); };
        h->onDraw = [&](Renderer&) { ev.push_back("render"); };
    });
    loadSceneWith(g, "first", [&](Engine&, Node& root) {
        Node* canvas = root.createChild("Canvas");
        // addComponent returns before any start has run, so the probe has its list in time.
        canvas->addComponent<FrameOrderProbe>()->ev = &ev;
        Node* pad = canvas->createChild("Pad");
        // The pointer event below goes to (568, 320), the centre of the canvas, where this pad
        // lies. Without a size there would be nothing to hit.
        pad->size = {100, 100};
        auto* handler = pad->addComponent<PointerHandler>();
        handler->onDown = [&ev, pad] {
            ev.push_back("input");
            // Input comes before the starts, so a component made by a press still starts in the
            // same frame, unlike one made during the updates.
            pad->createChild("FromInput")->addComponent<Hooks>()->onStart = [&ev] {
                ev.push_back("start");
            };
        };
    });
    g.stepFrames(1);
    // Frame 1 only ran the starts and set things up; the list must hold frame 2 alone.
    ev.clear();
    g.engine().pushPointer({PointerEvent::Kind::Down, {568, 320}});
    g.stepFrames(1);
    // The last three events come from the new scene: it is built, awakes and is drawn in the very
    // frame that asked for it. No "late start" may appear here.
    EXPECT_EQ(ev, (Events{"input", "start", "update", "timer", "task", "tween", "observer",
                          "destroy", "scene", "awake", "render"}));
}

TEST(Lifecycle, AwakeAfterBuildThenStartBeforeFirstUpdate) {
    HeadlessGame g;
    Events ev;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        auto* a = root.createChild("A")->addComponent<Hooks>();
        // The pointer is captured by value, since the builder's local variable is gone when the
        // later handlers run.
        a->onAwake = [&, a] {
            // Fields set by the builder after addComponent are already there.
            ev.push_back("awake A sees B=" +
                         std::to_string(a->node().engine()->find("B") != nullptr));
        };
        a->onStart = [&] { ev.push_back("start A"); };
        a->onUpdate = [&](float) { ev.push_back("update A"); };
        root.createChild("B");
    });
    // No frame has run yet. Awake belongs to the loading of the scene, and B is found although it
    // was made after A.
    EXPECT_EQ(ev, (Events{"awake A sees B=1"}));
    g.stepFrames(2);
    // Start comes once, in the same frame as the first update and before it.
    EXPECT_EQ(ev, (Events{"awake A sees B=1", "start A", "update A", "update A"}));
}

TEST(Lifecycle, InactiveNodeStartsWhenShownAndSkipsUpdates) {
    HeadlessGame g;
    int starts = 0, updates = 0;
    Node* panel = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        panel = root.createChild("Panel");
        // Only the parent is switched off. The row below stays active itself, yet must neither
        // start nor update.
        panel->setActive(false);
        auto* h = panel->createChild("Row")->addComponent<Hooks>();
        h->onStart = [&] { ++starts; };
        h->onUpdate = [&](float) { ++updates; };
    });
    g.stepFrames(3);
    EXPECT_EQ(starts, 0);
    panel->setActive(true);
    g.stepFrames(2);
    EXPECT_EQ(starts, 1);
    // Start and the first update share the first frame after showing, so two frames give two
    // updates.
    EXPECT_EQ(updates, 2);
}

// Components without an update of their own (pictures, texts) leave the update walk after
// their first frame; the others keep tree order, also around nodes added and shown later.
TEST(Lifecycle, UpdatesKeepTreeOrderAroundComponentsWithoutOne) {
    HeadlessGame g;
    Events ev;
    Node* root = nullptr;
    Node* hidden = nullptr;
    // Puts the updating component between two that have no update, so that dropping those from the
    // walk could disturb its place. The name is captured by copy because the handler outlives this
    // call.
    const auto row = [&](Node* parent, const std::string& name) {
        Node* n = parent->createChild(name);
        n->addComponent<Image>();
        n->addComponent<Hooks>()->onUpdate = [&ev, name](float) { ev.push_back(name); };
        n->addComponent<Text>();
        return n;
    };
    loadSceneWith(g, "s", [&](Engine&, Node& r) {
        root = r.createChild("Canvas");
        row(root, "a");
        hidden = row(root, "b");
        // Hidden before the first frame, so b joins the walk only after the pictures and texts of
        // a and c have left it.
        hidden->setActive(false);
        row(root, "c");
    });
    g.stepFrames(2);
    EXPECT_EQ(ev, (Events{"a", "c", "a", "c"}));
    ev.clear();
    hidden->setActive(true);
    // A parent updates before its children, and those before the parent's next sibling.
    row(root->childAt(0), "a2");  // under a: before b and c in tree order
    g.stepFrames(2);
    EXPECT_EQ(ev, (Events{"a", "a2", "b", "c", "a", "a2", "b", "c"}));
}

TEST(Lifecycle, AddedComponentAwakesAtOnceInARunningScene) {
    HeadlessGame g;
    loadSceneWith(g, "s", [](Engine&, Node& root) { root.createChild("Canvas"); });
    g.stepFrames(1);
    bool awoken = false;
    auto* h = std::make_unique<Node>("Loose")->addComponent<Hooks>();  // detached: no awake
    (void)h;
    // The handler is set while the tree is still detached, so it is in place when add runs the
    // awakes, before add returns.
    auto tree = std::make_unique<Node>("Popup");
    tree->addComponent<Hooks>()->onAwake = [&] { awoken = true; };
    EXPECT_FALSE(awoken);
    g.engine().add(std::move(tree), g.node("Canvas"));
    EXPECT_TRUE(awoken);
    awoken = false;
    g.node("Canvas")->addComponent<Hooks>()->onAwake = [&] { awoken = true; };
    EXPECT_FALSE(awoken);  // the handler was set after addComponent returned
    // The flag tells that awake ran inside addComponent, where no handler could have been set yet.
    Hooks* late = g.node("Canvas")->createChild("X")->addComponent<Hooks>();
    EXPECT_TRUE(late->awoken_);
}

TEST(Destroy, IsDeferredToTheEndOfTheFrame) {
    HeadlessGame g;
    int destroyedCalls = 0, victimUpdates = 0, victimTimers = 0, observed = 0;
    float tweened = 0, watched = 0;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        auto* killer = root.createChild("Killer")->addComponent<Hooks>();
        Node* victim = root.createChild("Victim");
        victim->createChild("Child");
        auto* v = victim->addComponent<Hooks>();
        v->onDestroyed = [&] { ++destroyedCalls; };
        v->onUpdate = [&](float) { ++victimUpdates; };
        // The observer is a member, so it goes when the component is removed with its node.
        struct Watch : Component {
            Observer<float> o;
        };
        auto* w = victim->child("Child")->addComponent<Watch>();
        // Set up at start so that everything that can outlive a node by mistake is tied to the
        // victim: a repeating timer, a tween owned by its child and an observer in that child.
        v->onStart = [&, v, w] {
            // No delay and an interval of one frame: about one call per frame.
            v->invokeRepeating([&] { ++victimTimers; }, 0, 1.0f / 60);
            // From 0 to 100 in 10 s, far longer than the test runs, so the tween can only stop
            // because its node went.
            v->engine().tweens().floatTo([&] { return tweened; }, [&](float x) { tweened = x; },
                                         100, 10, v->node().child("Child"));
            w->o.observe(
                v->engine(), [&] { return watched; }, [&](const float&) { ++observed; });
        };
        killer->onUpdate = [&, killer](float) {
            // Frame 3 is the first one after the counts are noted below, so what happens in the
            // frame of the removal can be told apart.
            if (killer->engine().frameCount() != 3) return;
            Node* vn = killer->engine().find("Victim");
            vn->destroy();
            vn->destroy();  // twice is once
            // Still there for the rest of the frame, marked.
            EXPECT_TRUE(vn->isDestroyed());
            // The mark reaches the children at once, though the nodes themselves stay until the
            // end of the frame.
            EXPECT_TRUE(vn->child("Child")->isDestroyed());
            EXPECT_EQ(killer->engine().find("Victim"), vn);
        };
    });
    g.stepFrames(2);
    // Taken after frame 2, just before the frame in which the victim is removed.
    const int updatesBefore = victimUpdates, timersBefore = victimTimers, observedBefore = observed;
    const float tweenBefore = tweened;
    g.stepFrames(1);
    EXPECT_EQ(g.node("Victim"), nullptr);
    // The second destroy call must not lead to a second callback.
    EXPECT_EQ(destroyedCalls, 1);
    EXPECT_EQ(victimUpdates, updatesBefore);  // Victim comes after Killer: no update once marked
    // An observer that was still alive would see this change in the next frames and raise its
    // count.
    watched = 5;
    g.stepFrames(5);
    EXPECT_EQ(victimTimers, timersBefore + 1);  // the frame-3 call ran before the removal
    EXPECT_GT(tweened, tweenBefore);
    const float frozen = tweened;
    g.stepFrames(2);
    // Two more frames leave the value alone, so nothing drives it after the removal.
    EXPECT_EQ(tweened, frozen);
    EXPECT_EQ(observed, observedBefore);
    // The tween has been taken off the list too, not just left standing.
    EXPECT_EQ(g.engine().tweens().activeCount(), 0);
}

TEST(Scenes, ChangeKeepsNodesMarkedToSurvive) {
    HeadlessGame g;
    int audioAwakes = 0, titleDestroyed = 0;
    g.engine().registerScene("MainGame", [](Engine&, Node& root) { root.createChild("Canvas"); });
    loadSceneWith(g, "title", [&](Engine& e, Node& root) {
        Node* audio = root.createChild("AudioManager");
        auto* h = audio->addComponent<Hooks>();
        h->onAwake = [&, &e = e, audio] {
            ++audioAwakes;
            // Called from awake, so the node is already marked when a scene change can first be
            // asked for.
            e.dontDestroyOnLoad(audio);
        };
        root.createChild("Title")->addComponent<Hooks>()->onDestroyed = [&] { ++titleDestroyed; };
    });
    g.stepFrames(1);
    g.loadScene("MainGame");
    EXPECT_EQ(g.engine().activeSceneName(), "title");  // at the end of the next frame
    g.stepFrames(1);
    EXPECT_EQ(g.engine().activeSceneName(), "MainGame");
    // The title's own node goes with its scene and hears of it exactly once.
    EXPECT_EQ(titleDestroyed, 1);
    EXPECT_EQ(g.node("Title"), nullptr);
    ASSERT_NE(g.node("AudioManager"), nullptr);
    ASSERT_NE(g.node("Canvas"), nullptr);
    EXPECT_EQ(g.engine().roots().front()->name, "AudioManager");  // kept nodes come first
    // The kept node is carried over as it is and does not awake a second time.
    EXPECT_EQ(audioAwakes, 1);

    // An unknown scene is only logged. The running one stays, so a wrong name does not leave the
    // game empty.
    g.loadScene("nowhere");
    g.stepFrames(1);
    EXPECT_EQ(g.engine().activeSceneName(), "MainGame");
    EXPECT_TRUE(g.log().contains("nowhere"));
}

TEST(Templates, InstantiateAwakesAndMissingOneLogs) {
    HeadlessGame g;
    loadSceneWith(g, "s", [](Engine&, Node& root) { root.createChild("Canvas"); });
    bool awoken = false;
    // The function only builds a detached tree. Placing it in the scene and running its awakes is
    // the work of instantiate, so handlers set here are heard.
    g.engine().registerTemplate("Prefab/EventCanvas", [&](Engine&) {
        auto n = std::make_unique<Node>("EventCanvas(Clone)");
        n->createChild("Window");
        n->addComponent<Hooks>()->onAwake = [&] { awoken = true; };
        return n;
    });
    Node* made = g.engine().instantiate("Prefab/EventCanvas");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(awoken);
    // Without a parent the copy becomes a top-level node, which a path can start from.
    EXPECT_EQ(g.engine().findPath("EventCanvas(Clone)/Window"), made->child("Window"));
    Node* under = g.engine().instantiate("Prefab/EventCanvas", g.node("Canvas"));
    EXPECT_EQ(under->parent(), g.node("Canvas"));

    // An unknown template gives null and a message, so callers have to check the result.
    EXPECT_EQ(g.engine().instantiate("Prefab/Nothing"), nullptr);
    EXPECT_TRUE(g.log().contains("Prefab/Nothing is missing"));
}

TEST(LookUps, FindAndFindPath) {
    HeadlessGame g;
    loadSceneWith(g, "s", [](Engine&, Node& root) {
        Node* canvas = root.createChild("Canvas");
        Node* hidden = canvas->createChild("Hidden");
        // This button comes first in tree order, so find can return the other one only by passing
        // over nodes under a hidden parent.
        hidden->setActive(false);
        hidden->createChild("Button");
        canvas->createChild("Panel")->createChild("Button");
        root.createChild("UICanvas");
    });
    Engine& e = g.engine();
    EXPECT_EQ(e.find("Button"), e.findPath("Canvas/Panel/Button"));  // first active one
    EXPECT_EQ(e.find("Hidden"), nullptr);
    EXPECT_NE(e.findPath("Canvas/Hidden/Button"), nullptr);  // paths reach hidden nodes
    // A leading slash makes no difference.
    EXPECT_EQ(e.findPath("/Canvas/Panel"), e.find("Panel"));
    EXPECT_EQ(e.findPath("Canvas/Nope/Button"), nullptr);
    EXPECT_EQ(e.findPath("Panel"), nullptr);  // paths start at a top-level node
    EXPECT_EQ(e.find("Panel")->path(), "Canvas/Panel");
    // The scene root given to the builder does not show up as a parent: top-level nodes have none.
    EXPECT_EQ(e.find("Canvas")->parent(), nullptr);
    Node* ui = e.find("UICanvas");
    // Reordering works for top-level nodes as well, although they have no parent, and the engine's
    // list of roots follows it.
    ui->setAsFirstSibling();
    EXPECT_EQ(ui->siblingIndex(), 0);
    EXPECT_EQ(e.roots().front(), ui);
}
