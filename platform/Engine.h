// The engine: scenes, templates, the frame loop, and the services every component reaches.
//
// Frame order of step(dt), fixed and tested:
//   1. input      queued pointer events and scripted clicks reach buttons, toggles, handlers
//   2. starts     start() of every component not yet started whose node is active
//   3. updates    update(dt) of every started, enabled component on an active node, tree order
//   4. timers     delayed and repeating calls, then resumable tasks whose wait is over
//   5. tweens     every running tween advances; completion callbacks run
//   6. observers  each observer reads its value and reports a change
//   7. destroys   nodes queued by destroy() are removed (onDestroy, tweens, calls, tasks end)
//   8. scene      a requested scene change: the old scene goes (but nodes kept across scenes),
//                 the new one is built and its components awake
//   9. render     (by the runner) draw the tree and overlays
// A scene change may be spread over several frames (spreadLoading): those frames run none of
// the phases above and do not advance game time, so the new scene's first frame is the same
// as when it is built at once.
// Changes made to the tree during a walk are queued, not refused: nodes created in a frame
// start in the next starts phase (the same frame's phase 2 when created before it).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Backend.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/Tween.h"

class TaskScheduler;
class ObserverBase;

struct EngineServices {
    Renderer* renderer = nullptr;
    AudioDevice* audio = nullptr;
    Log* log = nullptr;
    Resources* resources = nullptr;
    Prefs* prefs = nullptr;
    Settings* settings = nullptr;
    SystemInfo* system = nullptr;
    Clock* clock = nullptr;
    std::filesystem::path dataFolder;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&, Node& sceneRoot)>;
    using TemplateBuilder = std::function<std::unique_ptr<Node>(Engine&)>;

    Engine(EngineServices services, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes and templates by name / resource path.
    void registerScene(const std::string& name, SceneBuilder builder);
    void registerTemplate(const std::string& path, TemplateBuilder builder);
    bool hasTemplate(const std::string& path) const;
    // Requests a scene change at the end of this frame (phase 8); before the first frame,
    // the scene is built at once. An unknown name logs and changes nothing.
    void loadScene(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    // With a budget above 0, a scene change is loaded over as many frames as it needs, each
    // doing about `budgetSeconds` of work: the builder, then each step it queued, the awakes
    // and the starts a few at a time, and with `warmUp` the pictures and texts of the first
    // drawing (made by render in slices). The screen shows only the kept nodes meanwhile
    // (the fade's cover). The first scene, built before the first frame, spreads its starts
    // and warm-up. 0 (the default): built at once at the end of the frame.
    void spreadLoading(double budgetSeconds, bool warmUp);
    // A scene change is being loaded, or a node shown when ready is being made: step() does a
    // slice of it and nothing else, and game time stands still.
    bool loading() const { return load_ != Load::None && !(load_ == Load::Hold && heldReady_); }
    // Shows a node added during play (an overlay: a story, a tutorial, a panel) only once the
    // pictures and texts of its first drawing are made, whatever its fade: until then the
    // game holds as under a scene load (frames outside game time, so play stays the same),
    // the screen shows everything else, and render makes them a slice a frame. It shows
    // anyway after about a second. Only with spreadLoading's warm-up; else it shows at once.
    void showWhenReady(Node* n);
    // Makes these pictures ahead (decoded, uploaded), a slice in each frame to come, so that
    // their first draw, soon, finds them ready. Only with spreadLoading's warm-up.
    void preparePictures(const std::vector<TextureId>& textures);
    // While a scene builder or one of its steps runs: queues `step` to run after it (a step
    // queued by a step runs right after that step, before the ones queued earlier). When
    // loading spreads, each step gets a frame of its own; else all run before the awakes.
    void buildStep(std::function<void()> step);
    // Builds a template under parent (or as a top-level node of the scene when null); its
    // components awake at once. An unknown path logs "<path> is missing" and returns null.
    Node* instantiate(const std::string& path, Node* parent = nullptr);
    // Adds a built tree to the scene (top level when parent is null) and awakes it.
    Node* add(std::unique_ptr<Node> tree, Node* parent = nullptr);

    // Look-ups over the scene and the nodes kept across scenes.
    Node* find(std::string_view name) const;      // first active node with that name
    Node* findPath(std::string_view path) const;  // "Canvas/Panel/Button" from a top-level node
    template <class T>
    T* findComponent() const;                // first component of type T anywhere
    const std::vector<Node*> roots() const;  // top-level nodes: kept ones first, then scene
    // Keeps a top-level node (and its subtree) across scene changes.
    void dontDestroyOnLoad(Node* n);

    // One frame.
    void step(float dt);
    // Application pause / resume and orderly quit: the hooks of every component run.
    void applicationPause(bool paused);
    void applicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Input, consumed in phase 1 of the next step.
    void pushPointer(const PointerEvent& e);
    // Scripted click on the node at a path (a Button's click, a Toggle's click, or a
    // PointerHandler down+up). Logs and returns false when nothing clickable is there.
    bool clickPath(const std::string& path);
    // A finger's tap on the node at a path: a press and a release at the centre of its
    // rectangle, queued for the next input phase, so it goes through the hit test like any
    // other touch. Returns "" when queued; otherwise queues nothing and says why the press
    // would not reach that node (missing, inactive, off screen, or which node would take it).
    std::string tapPath(const std::string& path);
    // What tapPath would say, and where it would press (screen, top-left origin) into *at.
    std::string tapProblem(const std::string& path, Vec2* at = nullptr) const;
    // The node a press at a screen point (canvas units, top-left origin) reaches: the last
    // drawn active node there with a button, toggle, pointer handler or a raycast image.
    Node* hitTest(Vec2 p) const;

    // Draws the scene (top-level nodes by sortOrder, then tree order) and the overlays.
    void render(Color clear = Color::black());

    // Time of the current frame.
    float deltaTime() const { return dt_; }
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frame_; }

    // Services.
    Random& random() { return random_; }
    TweenManager& tweens() { return tweens_; }
    TaskScheduler& tasks() { return *tasks_; }
    Log& log() const { return *services_.log; }
    Resources& resources() const { return *services_.resources; }
    Prefs& prefs() const { return *services_.prefs; }
    Settings& settings() const { return *services_.settings; }
    SystemInfo& system() const { return *services_.system; }
    Clock& clock() const { return *services_.clock; }
    AudioDevice& audio() const { return *services_.audio; }
    Renderer& renderer() const { return *services_.renderer; }
    const std::filesystem::path& dataFolder() const { return services_.dataFolder; }

    // Internal hooks used by components, observers and tasks.
    void addObserver(ObserverBase* o);
    void removeObserver(ObserverBase* o);
    void awakeTree(Node& n);
    void nodeDestroyed(Node& n);  // called while a node is being removed
    struct Timer {
        Component* owner;
        std::function<void()> fn;
        double due;
        float rate;  // 0: once; below 0: every frame
        bool cancelled = false;
        std::uint64_t seq = 0;  // set by addTimer: ties at the same due time keep call order
    };
    void addTimer(Timer t);
    void cancelTimers(const Component* owner);
    void queueDestroy() { destroyPending_ = true; }  // a node was marked by destroy()
    void treeJoined(Node& n);           // a subtree was added under a node of the engine
    void componentAdded(Component& c);  // awakes it when its tree is already running
    void componentGone(Component* c);   // a component is freed: its calls and tasks end
    int timerCount() const;             // pending delayed and repeating calls
    // A node of the engine was added, moved, removed, shown or hidden, or got a component:
    // the lists the start and update phases walk are collected again before their next use.
    void treeChanged() {
        liveDirty_ = true;
        ++treeVersion_;
    }

private:
    // Sizes the nodes that fill the canvas (and the stretching nodes below them) to the
    // current canvas size; runs at the start of every step and render.
    void fitToCanvas();
    EngineServices services_;
    Random random_;
    TweenManager tweens_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, TemplateBuilder> templates_;
    std::unique_ptr<Node> persistent_;  // nodes kept across scenes
    std::unique_ptr<Node> scene_;
    std::string sceneName_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::vector<ObserverBase*> observers_;
    std::vector<Timer> timers_;
    std::deque<PointerEvent> pointerQueue_;
    Node* pressedNode_ = nullptr;
    bool pressLive_ = false;  // the press began on an enabled, interactable control
    float dt_ = 0;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool quitRequested_ = false;
    bool stepping_ = false;
    bool destroyPending_ = false;
    bool pollingObservers_ = false;
    int building_ = 0;  // > 0 while a scene builder runs: awake waits for the end
    std::uint64_t timerSeq_ = 0;
    // Of the components of the active tree in tree order, those not yet started and those
    // with an update of their own (most are pictures and texts); rebuilt only at the start of
    // a phase when the tree has changed since (liveDirty_). While liveDirty_ is still false
    // every node in them is active in the hierarchy.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updaters_;
    bool liveDirty_ = true;
    // Counts the changes of the tree: a look-up made since the last one still holds.
    std::uint64_t treeVersion_ = 0;
    // The last findComponent answers (a service asked for on every purchase, say).
    struct Found {
        const std::type_info* type = nullptr;
        std::uint64_t version = 0;
        void* component = nullptr;
    };
    mutable std::array<Found, 8> found_{};
    mutable std::size_t nextFound_ = 0;
    std::vector<Node*> drawRoots_;  // reused by render

    void runInput();
    void runStarts();
    void runUpdates();
    void runTimers();
    void pollObservers();
    void runDestroys();
    void changeScene();
    void buildScene(const std::string& name);
    // ---- spread loading
    enum class Load { None, Build, Steps, Awake, Starts, WarmUp, Hold };
    Load load_ = Load::None;
    double loadBudget_ = 0;
    bool loadWarmUp_ = false;
    bool warmedUp_ = false;   // render walked the whole tree with every picture and text ready
    bool warmAside_ = false;  // what is off the canvas is still being made ahead
    std::deque<std::function<void()>> buildSteps_;
    std::vector<Component*> startPass_;  // the starts pass under way, as runStarts walks it
    std::size_t startNext_ = 0;
    int startPasses_ = 0;
    bool startAny_ = false;
    void runBuildStep();
    void loadSlice(float dt);
    bool startSlice(double deadline);  // true when the starts are done
    // The scene's awakes a few at a time, in the order awakeTree calls them.
    std::vector<Component*> awakePass_;
    std::size_t awakeNext_ = 0;
    bool awakeCollected_ = false;
    bool awakeSlice(double budget);  // true when every component of the scene is awake
    void warmUp(Renderer& r);
    // ---- nodes shown when ready, pictures made ahead
    std::vector<Node*> held_;  // not drawn while the hold lasts
    bool heldReady_ = false;
    double holdStart_ = 0;          // seconds on the steady clock
    std::uint64_t holdFrames_ = 0;  // renders since the hold began
    std::deque<TextureId> ahead_;
    void warmHeld(Renderer& r);
    void prepareAhead(Renderer& r);
    void endHold();
    void removeNodes(const std::vector<Node*>& tops);
    static void markContainer(Node& n);
    void pointerDown(Vec2 p);
    void pointerUp(Vec2 p);
    void rootsInDrawOrder(std::vector<Node*>& out) const;
    void collectComponents(Node& n, std::vector<Component*>& out, bool activeOnly) const;
    void appendLive(const Node& n, std::vector<Component*>& unstarted,
                    std::vector<Component*>& updaters) const;
    void refreshLive();
};

template <class T>
T* Engine::findComponent() const {
    for (const Found& f : found_)
        if (f.version == treeVersion_ && f.type && *f.type == typeid(T))
            return static_cast<T*>(f.component);
    T* out = nullptr;
    for (const Node* holder : {persistent_.get(), scene_.get()}) {
        for (auto& r : holder->children())
            if ((out = r->getComponentInChildren<T>())) break;
        if (out) break;
    }
    found_[nextFound_] = {&typeid(T), treeVersion_, out};
    nextFound_ = (nextFound_ + 1) % found_.size();
    return out;
}
