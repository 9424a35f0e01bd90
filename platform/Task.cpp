// Resumable tasks: the awaiters and the scheduler that drives them in game time.
#include "platform/Task.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/TaskScheduler.h"

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Task::~Task() {
    if (h_) h_.destroy();
}

void NextFrame::await_suspend(Task::Handle h) const {
    if (auto* s = h.promise().scheduler) s->waitFrame(h);
}

void WaitSeconds::await_suspend(Task::Handle h) const {
    if (auto* s = h.promise().scheduler) s->waitSeconds(h, seconds);
}

TaskScheduler::~TaskScheduler() { cancelAll(); }

void TaskScheduler::start(Component* owner, Task task) {
    Task::Handle h = task.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back({h, owner, engine_.frameCount(), engine_.time()});
    run(entries_.size() - 1);
    compact();
}

void TaskScheduler::run(std::size_t index) {
    Task::Handle h = entries_[index].h;
    // A task suspends by calling waitFrame/waitSeconds, which may move entries_; mark the
    // entry as waiting forever until the awaiter says otherwise.
    entries_[index].due = 1e300;
    Task::Handle prev = running_;
    running_ = h;
    ++busy_;
    h.resume();
    --busy_;
    running_ = prev;
    Entry* e = entryOf(h);
    if (!e) return;
    if (h.done() || e->cancelled) {
        e->cancelled = true;
    }
}

void TaskScheduler::resumeDue() {
    const std::uint64_t frame = engine_.frameCount();
    const double now = engine_.time() + 1e-6;
    // Tasks started during this phase wait for a later frame by construction (frame check).
    const std::size_t n = entries_.size();
    ++busy_;
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || e.frame >= frame || e.due > now) continue;
        run(i);
    }
    --busy_;
    compact();
}

void TaskScheduler::cancel(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
    compact();
}

void TaskScheduler::cancelAll() {
    for (auto& e : entries_) e.cancelled = true;
    compact();
}

void TaskScheduler::waitFrame(Task::Handle h) {
    if (Entry* e = entryOf(h)) {
        e->frame = engine_.frameCount();
        e->due = 0;
    }
}

void TaskScheduler::waitSeconds(Task::Handle h, float seconds) {
    if (Entry* e = entryOf(h)) {
        e->frame = engine_.frameCount();
        e->due = engine_.time() + seconds;
    }
}

TaskScheduler::Entry* TaskScheduler::entryOf(Task::Handle h) {
    for (auto& e : entries_)
        if (e.h == h) return &e;
    return nullptr;
}

void TaskScheduler::compact() {
    // Frames are destroyed here only, never while they run or while entries are walked.
    if (busy_ > 0) return;
    ++busy_;
    for (std::size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        if (e.cancelled && e.h != running_) {
            Task::Handle h = e.h;
            entries_.erase(entries_.begin() + static_cast<long>(i));
            h.destroy();  // locals may run destructors that cancel more: they only mark
            i = 0;
        } else {
            ++i;
        }
    }
    --busy_;
}
