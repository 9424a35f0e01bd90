// Keeps the suspended coroutines of components and resumes them in the engine's timer phase.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Task.h"

class Component;
class Engine;

class TaskScheduler {
public:
    explicit TaskScheduler(Engine& engine) : engine_(engine) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait; it then belongs to owner.
    void start(Component* owner, Task task);
    // Resumes every task whose wait is over (engine timer phase).
    void resumeDue();
    // Ends (destroys) every task of owner.
    void cancel(const Component* owner);
    void cancelAll();
    int count() const { return static_cast<int>(entries_.size()); }

    // Called by the awaiters of Task.h.
    void waitFrame(Task::Handle h);
    void waitSeconds(Task::Handle h, float seconds);

private:
    struct Entry {
        Task::Handle h;
        Component* owner;
        std::uint64_t frame;  // resumes only in a later frame than this
        double due;           // and not before this game time
        bool cancelled = false;
    };
    void run(std::size_t index);
    Entry* entryOf(Task::Handle h);
    void compact();

    Engine& engine_;
    std::vector<Entry> entries_;
    Task::Handle running_ = nullptr;
    int busy_ = 0;  // > 0 while resuming or destroying: entries_ must not shrink
};
