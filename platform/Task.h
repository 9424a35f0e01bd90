// Resumable tasks (C++20 coroutines) driven by game time:
//   Task fade() { while (t < 1) { t += engine().deltaTime(); co_await NextFrame{}; } }
//   component.startTask(fade());
// A task is resumed in the engine's timer phase and ends with its owning component.
#pragma once

#include <exception>

#include "platform/Coroutine.h"

class TaskScheduler;

class Task {
public:
    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        Task get_return_object() {
            return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Task& operator=(Task&& o) noexcept;
    ~Task();
    Handle release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_ = nullptr;
};

// Suspends until the next frame's timer phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Suspends for the given seconds of game time.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
