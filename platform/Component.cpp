// Component base: delayed calls and tasks, all owned by the component.
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Task.h"
#include "platform/TaskScheduler.h"

Component::~Component() {
    // Normally the engine has already ended these when the node was removed; a node freed
    // outside the engine (a detached tree dropped by its holder) ends them here.
    if (node_ && node_->engine()) node_->engine()->componentGone(this);
}

Engine& Component::engine() const { return *node_->engine(); }

void Component::invoke(std::function<void()> fn, float delay) {
    if (!node_ || !node_->engine()) return;
    Engine& e = engine();
    e.addTimer({this, std::move(fn), e.time() + (delay > 0 ? delay : 0), 0.0f});
}

void Component::invokeRepeating(std::function<void()> fn, float delay, float rate) {
    if (!node_ || !node_->engine()) return;
    Engine& e = engine();
    // A rate of zero or less repeats once a frame.
    e.addTimer({this, std::move(fn), e.time() + (delay > 0 ? delay : 0), rate > 0 ? rate : -1});
}

void Component::cancelInvokes() {
    if (node_ && node_->engine()) engine().cancelTimers(this);
}

void Component::startTask(Task task) {
    if (!node_ || !node_->engine()) return;  // the task is destroyed unrun
    engine().tasks().start(this, std::move(task));
}
