// A small typed event hub: the code that settles an outcome publishes it once, and whoever
// follows that outcome (meters, achievements, the book) subscribes instead of being called one
// by one or reading the records every frame.
// Subscribers are called in the order they subscribed. A subscription ends when its handle goes
// (a component keeps the handle, so it ends with the component); one ended or made while an
// event is being delivered takes effect at once for later deliveries and is never called for
// an event published before it subscribed. A handle may outlive its hub.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class EventHub;

// One subscription: ended by reset(), by being replaced, or by going out of scope.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept = default;
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            end_ = std::move(o.end_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (end_) std::exchange(end_, nullptr)();
    }
    bool active() const { return static_cast<bool>(end_); }

private:
    friend class EventHub;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    std::function<void()> end_;
};

class EventHub {
public:
    template <class E>
    [[nodiscard]] Subscription subscribe(std::function<void(const E&)> call) {
        const std::uint64_t id = ++state_->lastId;
        state_->channels[std::type_index(typeid(E))].push_back(
            {id,
             std::make_shared<const std::function<void(const void*)>>(
                 [call = std::move(call)](const void* e) { call(*static_cast<const E*>(e)); })});
        std::weak_ptr<State> weak = state_;
        const std::type_index type(typeid(E));
        return Subscription([weak, type, id] {
            if (auto s = weak.lock()) s->end(type, id);
        });
    }

    // Calls every subscriber of E, once each.
    template <class E>
    void publish(const E& event) {
        // The hub may go while a subscriber runs (a scene change): deliveries hold the state.
        std::shared_ptr<State> s = state_;
        auto it = s->channels.find(std::type_index(typeid(E)));
        if (it == s->channels.end()) return;
        std::vector<Slot>& slots = it->second;
        ++s->delivering;
        const std::uint64_t newest = s->lastId;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].call || slots[i].id > newest) continue;
            // Held: the call may subscribe, which may move the list, or end itself.
            std::shared_ptr<const std::function<void(const void*)>> call = slots[i].call;
            (*call)(&event);
        }
        if (--s->delivering == 0 && s->ended) s->sweep();
    }

    // Subscribers of E still listening.
    template <class E>
    int subscribers() const {
        auto it = state_->channels.find(std::type_index(typeid(E)));
        if (it == state_->channels.end()) return 0;
        int n = 0;
        for (const Slot& s : it->second) n += static_cast<bool>(s.call);
        return n;
    }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<const std::function<void(const void*)>> call;  // empty once ended
    };
    struct State {
        std::map<std::type_index, std::vector<Slot>> channels;
        std::uint64_t lastId = 0;
        int delivering = 0;
        bool ended = false;  // a slot ended during a delivery waits for the sweep

        void end(std::type_index type, std::uint64_t id) {
            auto it = channels.find(type);
            if (it == channels.end()) return;
            for (Slot& s : it->second)
                if (s.id == id) s.call = nullptr;
            ended = true;
            if (delivering == 0) sweep();
        }
        // Ended slots leave the lists only when no delivery walks them.
        void sweep() {
            ended = false;
            for (auto& [type, slots] : channels)
                std::erase_if(slots, [](const Slot& s) { return !s.call; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
