// Base of every behaviour attached to a scene object.
//
// Lifecycle: awake() runs once when the component's tree joins a running scene (for a scene
// or template: after the whole tree is built, so builder-set fields are in place); start()
// runs once before the first update(), in the first frame the node is active in the
// hierarchy; update(dt) runs every frame while active and enabled. onApplicationPause(true)
// when the app goes to the background, onApplicationQuit() before an orderly exit,
// onDestroy() when the node is removed. Delayed calls, tasks, tweens on its node and
// observers it owns end with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Node;
class Engine;
class Renderer;
class Task;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    // The default does nothing and says so: the update phase leaves such a component out.
    // An override therefore never calls Component::update.
    virtual void update(float dt) { updates_ = false; }
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}
    // Custom drawing in tree order (after the node's image and text); opacity is inherited.
    virtual void draw(Renderer& r, float opacity) {}
    // Drawing above everything (after the whole tree), e.g. a full-screen fade.
    virtual void drawOverlay(Renderer& r) {}

    bool enabled = true;

    Node& node() const { return *node_; }
    Engine& engine() const;

    // Calls fn after delay seconds of game time (0: later in this frame's timer phase).
    void invoke(std::function<void()> fn, float delay);
    // Calls fn after delay, then every rate seconds, until cancelled.
    void invokeRepeating(std::function<void()> fn, float delay, float rate);
    void cancelInvokes();
    // Runs a coroutine owned by this component (see Task.h).
    void startTask(Task task);

    // Internal state, managed by the engine.
    Node* node_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool updates_ = true;  // false once the default update() ran: the class has none
    // How the render walk draws it, found once when it joins its node: images first, then
    // texts, then the rest. Plain ones (exactly an Image or a Text) draw through the world
    // transform the walk already has.
    enum class DrawKind : std::uint8_t { Other, Image, PlainImage, Text, PlainText };
    DrawKind drawKind_ = DrawKind::Other;
};
