// Engine core: scenes, templates, the frame phases and deferred removal.
//
// Sections: construction | scenes and templates | look-ups | frame phases | removal
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/CanvasSize.h"
#include "platform/Observer.h"
#include "platform/TaskScheduler.h"

namespace {
std::unique_ptr<Node> makeContainer(Engine* e, const char* name) {
    auto n = std::make_unique<Node>(name);
    n->attach(e);
    return n;
}

void preorder(Node& n, std::vector<Node*>& out) {
    out.push_back(&n);
    for (auto& c : n.children()) preorder(*c, out);
}
}  // namespace

// ---- construction ------------------------------------------------------------------------

Engine::Engine(EngineServices services, std::uint64_t seed)
    : services_(std::move(services)),
      random_(seed),
      tasks_(std::make_unique<TaskScheduler>(*this)) {
    persistent_ = makeContainer(this, "(kept)");
    scene_ = makeContainer(this, "(scene)");
    markContainer(*persistent_);
    markContainer(*scene_);
    tweens_.setRandomSeed(static_cast<unsigned>(seed ^ (seed >> 32)) ^ 0x9e3779b9u);
}

Engine::~Engine() {
    // Components may reach the engine from onDestroy and their destructors: remove the
    // trees while every member is still alive.
    for (int guard = 0; guard < 8; ++guard) {
        std::vector<Node*> tops;
        for (Node* r : roots()) tops.push_back(r);
        if (tops.empty()) break;
        removeNodes(tops);
    }
    tasks_->cancelAll();
    tweens_.dropAll();
    for (ObserverBase* o : observers_)
        if (o) o->engine_ = nullptr;
    observers_.clear();
}

void Engine::markContainer(Node& n) { n.container_ = true; }

// ---- scenes and templates ----------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

void Engine::registerTemplate(const std::string& path, TemplateBuilder builder) {
    templates_[path] = std::move(builder);
}

bool Engine::hasTemplate(const std::string& path) const { return templates_.count(path) > 0; }

void Engine::loadScene(const std::string& name) {
    if (!scenes_.count(name)) {
        log().line("Scene " + name + " is not registered");
        return;
    }
    if (!stepping_ && frame_ == 0 && sceneName_.empty()) {
        buildScene(name);
        return;
    }
    pendingScene_ = name;
    hasPendingScene_ = true;
}

void Engine::buildScene(const std::string& name) {
    sceneName_ = name;
    ++building_;
    scenes_[name](*this, *scene_);
    while (!buildSteps_.empty()) runBuildStep();
    --building_;
    awakeTree(*scene_);
    // The first scene is built before the first frame; its starts and first drawing spread.
    if (loadBudget_ > 0) load_ = Load::Starts;
}

void Engine::spreadLoading(double budgetSeconds, bool warmUp) {
    loadBudget_ = std::max(0.0, budgetSeconds);
    loadWarmUp_ = warmUp;
}

void Engine::showWhenReady(Node* n) {
    if (!n || !loadWarmUp_ || loadBudget_ <= 0 || n->engine() != this) return;
    if (load_ != Load::None && load_ != Load::Hold) return;  // a scene load makes it ahead
    if (std::find(held_.begin(), held_.end(), n) != held_.end()) return;
    held_.push_back(n);
    if (load_ == Load::None) {
        load_ = Load::Hold;
        heldReady_ = false;
        holdStart_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        holdFrames_ = 0;
    }
}

void Engine::preparePictures(const std::vector<TextureId>& textures) {
    if (!loadWarmUp_ || loadBudget_ <= 0) return;
    for (TextureId t : textures)
        if (t != 0 && std::find(ahead_.begin(), ahead_.end(), t) == ahead_.end())
            ahead_.push_back(t);
}

void Engine::endHold() {
    held_.clear();
    heldReady_ = false;
    if (load_ == Load::Hold) load_ = Load::None;
}

void Engine::buildStep(std::function<void()> step) {
    if (building_ == 0) {  // outside a scene build there is nothing to wait for
        if (step) step();
        return;
    }
    buildSteps_.push_back(std::move(step));
}

void Engine::runBuildStep() {
    std::function<void()> step = std::move(buildSteps_.front());
    buildSteps_.pop_front();
    // What this step queues runs next, in the order it was queued.
    std::deque<std::function<void()>> later = std::move(buildSteps_);
    buildSteps_.clear();
    if (step) step();
    for (auto& s : later) buildSteps_.push_back(std::move(s));
}

void Engine::changeScene() {
    if (!hasPendingScene_) return;
    hasPendingScene_ = false;
    std::unique_ptr<Node> old = std::move(scene_);
    scene_ = makeContainer(this, "(scene)");
    markContainer(*scene_);
    for (int guard = 0; guard < 8 && !old->children().empty(); ++guard) {
        std::vector<Node*> tops;
        for (auto& c : old->children()) tops.push_back(c.get());
        removeNodes(tops);
    }
    old.reset();
    treeChanged();
    endHold();
    if (loadBudget_ <= 0) {
        buildScene(pendingScene_);
        return;
    }
    // Built in the frames that follow; awakes wait until every step has run.
    sceneName_ = pendingScene_;
    load_ = Load::Build;
    ++building_;
}

Node* Engine::instantiate(const std::string& path, Node* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        log().line(path + " is missing");
        return nullptr;
    }
    std::unique_ptr<Node> tree = it->second(*this);
    if (!tree) {
        log().line(path + " is missing");
        return nullptr;
    }
    return add(std::move(tree), parent);
}

Node* Engine::add(std::unique_ptr<Node> tree, Node* parent) {
    if (!tree) return nullptr;
    Node* target = parent ? parent : scene_.get();
    Node* n = target->addChild(std::move(tree));
    n->attach(this);
    awakeTree(*n);
    return n;
}

void Engine::dontDestroyOnLoad(Node* n) {
    if (!n) return;
    while (n->parent()) n = n->parent();
    if (n->owner_ != scene_.get()) return;  // already kept, or not in the scene
    persistent_->addChild(scene_->detachChild(n));
}

// ---- look-ups ----------------------------------------------------------------------------

const std::vector<Node*> Engine::roots() const {
    std::vector<Node*> out;
    out.reserve(persistent_->children().size() + scene_->children().size());
    for (auto& c : persistent_->children()) out.push_back(c.get());
    for (auto& c : scene_->children()) out.push_back(c.get());
    return out;
}

namespace {
Node* findActive(Node& n, std::string_view name) {
    if (!n.activeSelf()) return nullptr;
    if (n.name == name) return &n;
    for (auto& c : n.children())
        if (Node* f = findActive(*c, name)) return f;
    return nullptr;
}
}  // namespace

Node* Engine::find(std::string_view name) const {
    for (const Node* holder : {persistent_.get(), scene_.get()})
        for (auto& r : holder->children())
            if (Node* f = findActive(*r, name)) return f;
    return nullptr;
}

Node* Engine::findPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view top = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Node* r : roots()) {
        if (r->name != top) continue;
        if (Node* f = r->findPath(rest)) return f;
    }
    return nullptr;
}

// ---- frame phases ------------------------------------------------------------------------

namespace {
void fitNode(Node& n, Vec2 parentExtra) {
    if (n.designSize == Vec2{}) n.designSize = n.size;
    n.extra = parentExtra;
    n.size = {n.designSize.x + parentExtra.x, n.designSize.y + parentExtra.y};
    for (Node* c : n.stretchChildren()) fitNode(*c, n.extra);
}
}  // namespace

void Engine::fitToCanvas() {
    const Vec2 extra = canvasExtra();
    const Vec2 design{kDesignWidth, kDesignHeight};
    for (Node* holder : {persistent_.get(), scene_.get()}) {
        holder->extra = extra;
        for (auto& r : holder->children()) {
            // A top-level node laid out at the whole design canvas fills the canvas.
            if (!r->stretch() && r->designSize == Vec2{} && r->size == design) r->setStretch(true);
            if (r->stretch()) fitNode(*r, extra);
        }
    }
}

void Engine::step(float dt) {
    fitToCanvas();
    if (load_ == Load::Hold && heldReady_) endHold();
    if (load_ != Load::None) {
        loadSlice(dt);
        return;
    }
    stepping_ = true;
    dt_ = dt;
    time_ += dt;
    ++frame_;
    runInput();
    runStarts();
    runUpdates();
    runTimers();
    tasks_->resumeDue();
    tweens_.update(dt);
    pollObservers();
    runDestroys();
    changeScene();
    stepping_ = false;
}

// ---- spread loading ----------------------------------------------------------------------

void Engine::loadSlice(float dt) {
    stepping_ = true;  // a scene change asked for meanwhile waits for a frame's phase 8
    // One piece of the build a frame: the builder, then each step it queued.
    if (load_ == Load::Build) {
        scenes_[sceneName_](*this, *scene_);
        load_ = Load::Steps;
    } else if (load_ == Load::Steps) {
        if (!buildSteps_.empty()) runBuildStep();
    } else if (load_ == Load::Awake) {
        if (awakeSlice(loadBudget_)) load_ = Load::Starts;
    } else if (load_ == Load::Starts) {
        // The starts see the time and frame number of the scene's first frame, in which they
        // would run when the scene is built at once.
        const double time = time_;
        const std::uint64_t frame = frame_;
        dt_ = dt;
        time_ += dt;
        ++frame_;
        const bool done = startSlice(loadBudget_);
        time_ = time;
        frame_ = frame;
        if (done) {
            warmedUp_ = false;
            load_ = loadWarmUp_ ? Load::WarmUp : Load::None;
        }
    } else if (load_ == Load::WarmUp) {
        if (warmedUp_) load_ = Load::None;
    }
    if (load_ == Load::Steps && buildSteps_.empty()) {
        --building_;
        load_ = Load::Awake;
    }
    stepping_ = false;
}

bool Engine::startSlice(double budget) {
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    // The same passes as runStarts, in the same order, cut wherever the budget runs out.
    for (;;) {
        if (startNext_ >= startPass_.size()) {
            if (startPasses_ > 0) {
                if (!liveDirty_)
                    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
                if (!startAny_ || startPasses_ >= 8) {
                    startPass_.clear();
                    startNext_ = 0;
                    startPasses_ = 0;
                    return true;
                }
            }
            refreshLive();
            startPass_ = unstarted_;
            startNext_ = 0;
            startAny_ = false;
            ++startPasses_;
            continue;
        }
        Component* c = startPass_[startNext_++];
        if (c->started_ || !c->awoken_ || !c->enabled) continue;
        Node& n = c->node();
        if (n.isDestroyed() || (liveDirty_ && !n.activeInHierarchy())) continue;
        c->started_ = true;
        c->start();
        startAny_ = true;
        if (std::chrono::duration<double>(clock::now() - t0).count() >= budget) return false;
    }
}

bool Engine::awakeSlice(double budget) {
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    if (!awakeCollected_) {
        awakeCollected_ = true;
        awakePass_.clear();
        awakeNext_ = 0;
        collectComponents(*scene_, awakePass_, false);
    }
    // An awake may take long (a first use of a large number): the rest waits for a frame.
    while (awakeNext_ < awakePass_.size()) {
        Component* c = awakePass_[awakeNext_++];
        if (c->awoken_) continue;
        c->awoken_ = true;
        c->awake();
        if (std::chrono::duration<double>(clock::now() - t0).count() >= budget) return false;
    }
    awakePass_.clear();
    awakeNext_ = 0;
    awakeCollected_ = false;
    return true;
}

void Engine::collectComponents(Node& n, std::vector<Component*>& out, bool activeOnly) const {
    if (activeOnly && !n.activeSelf()) return;
    for (auto& c : n.components()) out.push_back(c.get());
    for (auto& ch : n.children()) collectComponents(*ch, out, activeOnly);
}

// The unstarted and the updating components of collectComponents(n, out, true), in its order,
// from what each node keeps of its subtree: after a change only the nodes above it walk their
// children again, the rest is copied (less what started or showed it has no update since).
void Engine::appendLive(const Node& n, std::vector<Component*>& unstarted,
                        std::vector<Component*>& updaters) const {
    if (!n.activeSelf()) return;
    auto take = [&](const auto& components, std::vector<Component*>& notStarted,
                    std::vector<Component*>& updating) {
        for (auto& c : components) {
            if (!c->started_) notStarted.push_back(c.get());
            if (c->updates_) updating.push_back(c.get());
        }
    };
    if (n.children().empty()) {
        take(n.components(), unstarted, updaters);
        return;
    }
    if (n.liveBelowStale_) {
        n.unstartedBelow_.clear();
        n.updatersBelow_.clear();
        take(n.components(), n.unstartedBelow_, n.updatersBelow_);
        for (auto& ch : n.children()) appendLive(*ch, n.unstartedBelow_, n.updatersBelow_);
        n.liveBelowStale_ = false;
    } else {
        std::erase_if(n.unstartedBelow_, [](const Component* c) { return c->started_; });
        std::erase_if(n.updatersBelow_, [](const Component* c) { return !c->updates_; });
    }
    unstarted.insert(unstarted.end(), n.unstartedBelow_.begin(), n.unstartedBelow_.end());
    updaters.insert(updaters.end(), n.updatersBelow_.begin(), n.updatersBelow_.end());
}

void Engine::refreshLive() {
    if (!liveDirty_) return;
    liveDirty_ = false;
    unstarted_.clear();
    updaters_.clear();
    for (const Node* holder : {persistent_.get(), scene_.get()})
        for (auto& r : holder->children()) appendLive(*r, unstarted_, updaters_);
}

void Engine::runStarts() {
    // Starts can create nodes; those start in this phase too (a few passes at most).
    for (int pass = 0; pass < 8; ++pass) {
        refreshLive();
        bool any = false;
        // Indexing: a start may change the tree, which only marks the lists stale.
        for (std::size_t i = 0; i < unstarted_.size(); ++i) {
            Component* c = unstarted_[i];
            if (c->started_ || !c->awoken_ || !c->enabled) continue;
            Node& n = c->node();
            if (n.isDestroyed() || (liveDirty_ && !n.activeInHierarchy())) continue;
            c->started_ = true;
            c->start();
            any = true;
        }
        if (!liveDirty_) std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
        if (!any) break;
    }
}

void Engine::runUpdates() {
    refreshLive();
    // Components added by an update wait for the next frame: the list is not rebuilt here.
    // Only components with an update of their own are walked; one whose update turns out to
    // be the default leaves the list afterwards.
    bool idleFound = false;
    for (std::size_t i = 0, count = updaters_.size(); i < count; ++i) {
        Component* c = updaters_[i];
        if (!c->started_ || !c->enabled) continue;
        Node& n = c->node();
        if (n.isDestroyed() || (liveDirty_ && !n.activeInHierarchy())) continue;
        c->update(dt_);
        if (!c->updates_) idleFound = true;
    }
    if (idleFound && !liveDirty_)
        std::erase_if(updaters_, [](const Component* c) { return !c->updates_; });
}

void Engine::addTimer(Timer t) {
    t.seq = ++timerSeq_;
    timers_.push_back(std::move(t));
}

void Engine::cancelTimers(const Component* owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.cancelled = true;
}

int Engine::timerCount() const {
    return static_cast<int>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.cancelled; }));
}

void Engine::runTimers() {
    const double now = time_ + 1e-6;
    const std::uint64_t lastSeq = timerSeq_;  // calls made in this phase wait for the next
    std::vector<std::uint64_t> firedEveryFrame;
    // Calls run in order of due time, then of request. The calls due are sorted once a round
    // (a burst of effects asks for many at once); a repeating call due again within the frame
    // ends the round, so it runs between the others in the same order a one-by-one pick of
    // the earliest would give.
    // Timers are only appended (and marked cancelled) while the phase runs, so an index
    // names the same timer throughout.
    struct Due {
        double due;
        std::uint64_t seq;
        std::size_t index;
        bool operator<(const Due& o) const { return due < o.due || (due == o.due && seq < o.seq); }
    };
    std::vector<Due> due;
    int fired = 0;
    while (fired < 100000) {
        due.clear();
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            const Timer& t = timers_[i];
            if (!t.cancelled && t.seq <= lastSeq && t.due <= now) due.push_back({t.due, t.seq, i});
        }
        if (due.empty()) break;
        std::sort(due.begin(), due.end());
        bool again = false;
        for (std::size_t k = 0; k < due.size() && !again && fired < 100000; ++k) {
            Timer& t = timers_[due[k].index];
            if (t.cancelled) continue;  // by a call made earlier in the round
            ++fired;
            if (t.rate == 0) {
                t.cancelled = true;
            } else if (t.rate < 0) {
                t.due = std::numeric_limits<double>::infinity();
                firedEveryFrame.push_back(t.seq);
            } else {
                t.due += t.rate;
                again = t.due <= now;
            }
            // Taken out of the vector: the call may add timers and move it. A call that runs
            // once is done with it (the timer is cancelled and goes at the sweep below).
            std::function<void()> fn = t.rate == 0 ? std::move(t.fn) : t.fn;
            if (fn) fn();
        }
    }
    for (auto& t : timers_)
        if (std::find(firedEveryFrame.begin(), firedEveryFrame.end(), t.seq) !=
            firedEveryFrame.end())
            t.due = time_;
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Engine::addObserver(ObserverBase* o) { observers_.push_back(o); }

void Engine::removeObserver(ObserverBase* o) {
    for (auto& p : observers_)
        if (p == o) p = nullptr;
    if (!pollingObservers_) std::erase(observers_, nullptr);
}

void Engine::pollObservers() {
    pollingObservers_ = true;
    for (std::size_t i = 0; i < observers_.size(); ++i)
        if (ObserverBase* o = observers_[i]) o->poll();
    pollingObservers_ = false;
    std::erase(observers_, nullptr);
}

void Engine::applicationPause(bool paused) {
    std::vector<Component*> list;
    for (Node* r : roots()) collectComponents(*r, list, false);
    for (Component* c : list)
        if (c->awoken_ && !c->node().isDestroyed()) c->onApplicationPause(paused);
}

void Engine::applicationQuit() {
    std::vector<Component*> list;
    for (Node* r : roots()) collectComponents(*r, list, false);
    for (Component* c : list)
        if (c->awoken_ && !c->node().isDestroyed()) c->onApplicationQuit();
}

// ---- awakening ---------------------------------------------------------------------------

void Engine::awakeTree(Node& n) {
    std::vector<Component*> list;
    collectComponents(n, list, false);
    for (Component* c : list) {
        if (c->awoken_) continue;
        c->awoken_ = true;
        c->awake();
    }
}

void Engine::treeJoined(Node& n) {
    if (building_ == 0) awakeTree(n);
}

void Engine::componentAdded(Component& c) {
    if (building_ > 0 || c.awoken_) return;
    // Only a node that is part of the scene (or the kept nodes) is running.
    const Node* top = &c.node();
    while (top->parent()) top = top->parent();
    if (top->owner_ != scene_.get() && top->owner_ != persistent_.get()) return;
    c.awoken_ = true;
    c.awake();
}

void Engine::componentGone(Component* c) {
    ++treeVersion_;  // no look-up may hand it out again
    cancelTimers(c);
    tasks_->cancel(c);
}

// ---- removal -----------------------------------------------------------------------------

namespace {
void collectDestroyed(Node& n, std::vector<Node*>& out) {
    for (auto& c : n.children()) {
        if (c->isDestroyed())
            out.push_back(c.get());
        else
            collectDestroyed(*c, out);
    }
}
}  // namespace

void Engine::runDestroys() {
    for (int guard = 0; guard < 16 && destroyPending_; ++guard) {
        destroyPending_ = false;
        std::vector<Node*> tops;
        collectDestroyed(*persistent_, tops);
        collectDestroyed(*scene_, tops);
        if (!tops.empty()) removeNodes(tops);
    }
}

void Engine::removeNodes(const std::vector<Node*>& tops) {
    std::vector<Node*> all;
    for (Node* t : tops) preorder(*t, all);
    // Every onDestroy runs before anything is freed, so they may still reach each other.
    for (Node* n : all) {
        n->markDestroyed();
        for (std::size_t i = 0; i < n->components().size(); ++i) {
            Component* c = n->components()[i].get();
            if (c->awoken_) c->onDestroy();
        }
    }
    for (Node* n : all) nodeDestroyed(*n);
    for (Node* t : tops)
        if (t->owner_) t->owner_->detachChild(t);  // frees the subtree
}

void Engine::nodeDestroyed(Node& n) {
    tweens_.dropTarget(&n);
    if (!held_.empty()) {
        std::erase(held_, &n);
        if (held_.empty() && load_ == Load::Hold) heldReady_ = true;
    }
    for (auto& c : n.components()) componentGone(c.get());
    if (pressedNode_ == &n) pressedNode_ = nullptr;
}
