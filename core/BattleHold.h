// Counted holds on the battle. An overlay that must pause the battle (a story event, a
// tutorial, the ending) takes a hold when it opens and lets it go when it closes or goes away;
// the battle is held while any hold is out, so one overlay closing never frees a battle that
// another still holds, and a screen destroyed without closing cannot leave it held.
#pragma once

#include <memory>

// One hold: released by release(), by being replaced, or by going out of scope. It outlives
// the battle safely (a hold let go after the battle ended does nothing).
class BattleHold {
public:
    BattleHold() = default;
    BattleHold(BattleHold&& o) noexcept : count_(std::move(o.count_)) { o.count_.reset(); }
    BattleHold& operator=(BattleHold&& o) noexcept;
    BattleHold(const BattleHold&) = delete;
    BattleHold& operator=(const BattleHold&) = delete;
    ~BattleHold() { release(); }

    void release();
    bool active() const { return !count_.expired(); }

private:
    friend class BattleHolds;
    explicit BattleHold(const std::shared_ptr<int>& count);
    std::weak_ptr<int> count_;
};

// The holds of one battle.
class BattleHolds {
public:
    BattleHold take() { return BattleHold(count_); }
    bool any() const { return *count_ > 0; }
    int count() const { return *count_; }

private:
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

inline BattleHold::BattleHold(const std::shared_ptr<int>& count) : count_(count) { ++*count; }

inline BattleHold& BattleHold::operator=(BattleHold&& o) noexcept {
    if (this != &o) {
        release();
        count_ = std::move(o.count_);
        o.count_.reset();
    }
    return *this;
}

inline void BattleHold::release() {
    if (auto c = count_.lock()) --*c;
    count_.reset();
}
