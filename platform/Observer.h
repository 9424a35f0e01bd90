// Reads a value once per frame (in the engine's observer phase) and calls back with the
// first value at once and then after each change. Ends when the Observer object is
// destroyed, so a component that holds one stops observing with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class Engine;

class ObserverBase {
public:
    virtual ~ObserverBase();
    virtual void poll() = 0;

protected:
    friend class Engine;  // clears engine_ of observers that outlive it
    void registerWith(Engine& e);
    void unregister();
    Engine* engine_ = nullptr;
};

template <class T>
class Observer : public ObserverBase {
public:
    Observer() = default;
    ~Observer() override { unregister(); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    void observe(Engine& e, std::function<T()> read, std::function<void(const T&)> onChange) {
        unregister();
        read_ = std::move(read);
        readRef_ = nullptr;
        onChange_ = std::move(onChange);
        last_ = read_();
        registerWith(e);
        onChange_(*last_);
    }
    // The same for a value read in place: it is copied only when it changed (a long number
    // is compared each frame, never copied then).
    void observeRef(Engine& e, std::function<const T&()> read,
                    std::function<void(const T&)> onChange) {
        unregister();
        readRef_ = std::move(read);
        read_ = nullptr;
        onChange_ = std::move(onChange);
        last_ = readRef_();
        lastAt_ = nullptr;
        registerWith(e);
        onChange_(*last_);
    }
    void stop() { unregister(); }
    void poll() override {
        if (readRef_) {
            const T& v = readRef_();
            if constexpr (requires { v.mark(); }) {
                // The same object with the same mark holds the value compared last time.
                if (last_ && &v == lastAt_ && v.mark() == lastMark_) return;
                lastAt_ = &v;
                lastMark_ = v.mark();
            }
            if (!last_ || !(v == *last_)) {
                last_ = v;
                onChange_(*last_);
            }
            return;
        }
        T v = read_();
        if (!last_ || !(v == *last_)) {
            last_ = std::move(v);
            onChange_(*last_);
        }
    }

private:
    std::function<T()> read_;
    std::function<const T&()> readRef_;
    std::function<void(const T&)> onChange_;
    std::optional<T> last_;
    const T* lastAt_ = nullptr;  // what readRef_ gave last, and its mark then
    std::uint64_t lastMark_ = 0;
};
