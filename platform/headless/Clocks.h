// Clocks for tests and headless runs: a fixed date-time, and one that follows game time.
#pragma once

#include <cmath>

#include "platform/DateTime.h"

// Always the same "now" until set.
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t = {}) : t_(t) {}
    DateTime now() const override { return t_; }
    void set(DateTime t) { t_ = t; }

private:
    DateTime t_;
};

// Starts at a given date-time and advances with the game time handed to advance().
class GameTimeClock : public Clock {
public:
    explicit GameTimeClock(DateTime start = {}) : start_(start) {}
    DateTime now() const override {
        return start_.addSeconds(static_cast<std::int64_t>(std::floor(elapsed_ + 1e-9)));
    }
    void advance(double seconds) { elapsed_ += seconds; }
    // Moves "now" without game time passing (a player returning after a day away).
    void jump(double seconds) { elapsed_ += seconds; }
    double elapsed() const { return elapsed_; }

private:
    DateTime start_;
    double elapsed_ = 0;
};
