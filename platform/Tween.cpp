// Tween handles, easing curves, and the timeline that drives a tween or a sequence.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/TweenCore.h"

// ---- easing ------------------------------------------------------------------------------

namespace {
// Four parabolas that meet at 1. The second bottoms out at 0.75 at t = 1.5/2.75; at its edges
// 7.5625 * (0.5/2.75)^2 adds 0.25, which gives 1 again.
float outBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float evaluateEase(Ease e, float t) {
    // The ends return exactly 0 and 1, so no rounding of a curve is left in a finished value.
    // Between them the back curves leave the range: at t = 0.5 OutBack gives about 1.088 and
    // InBack about -0.088.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
    }
    return t;
}

// ---- timeline ----------------------------------------------------------------------------

double TweenCore::fullLength() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * std::max(loops, 1);
}

// A nested tween is not marked itself when its sequence is killed, so the parents have to be asked
// too.
bool TweenCore::killedChain() const {
    for (const TweenCore* c = this; c; c = c->parent)
        if (c->killed) return true;
    return false;
}

namespace {
// Splits a position into loop index and time within the loop; the very end stays in the
// last loop at its end.
void splitLoops(const TweenCore& c, double p, int& idx, double& local) {
    if (c.duration <= 0) {
        idx = 0;
        local = 0;
        return;
    }
    // With duration 2 and 3 loops, p = 5 gives loop 2 at time 1. p = 6 would give loop 3 at time
    // 0, the start value, so it is turned back into loop 2 at time 2.
    idx = static_cast<int>(std::floor(p / c.duration));
    local = p - idx * static_cast<double>(c.duration);
    if (c.loops >= 0 && idx >= std::max(c.loops, 1)) {
        idx = std::max(c.loops, 1) - 1;
        local = c.duration;
    }
}

void applyValue(TweenCore& c, double p) {
    // The start value is read at the first application, not when the tween is made, and just once:
    // later loops and rewinds reuse it.
    if (!c.started) {
        c.started = true;
        if (c.capture) c.capture();
    }
    float t;
    if (c.duration > 0 && c.loops >= 0 && c.loops <= 1 && p >= 0) {
        // One loop (most tweens): the split below gives p itself, or the end once p / duration
        // reaches 1; this is the same t without the floor.
        const double u = p / c.duration;
        t = u >= 1 ? 1.0f : static_cast<float>(u);
    } else {
        int idx;
        double local;
        splitLoops(c, p, idx, local);
        t = c.duration > 0 ? static_cast<float>(local / c.duration) : 1.0f;
    }
    if (c.apply) c.apply(evaluateEase(c.ease, t));
}

// Moves the children of a sequence from timeline time a to b: forward in order, backward in
// reverse order so that the earliest tween on a target leaves its start value.
void moveChildren(TweenCore& s, double a, double b, bool callbacks) {
    // The time a decides just the direction; where each child lands follows from b alone. Items
    // are walked in the order they were added, which need not be their order in time.
    const bool forward = b >= a;
    const std::size_t n = s.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (s.killedChain()) return;
        TweenCore::Item& it = s.items[forward ? k : n - 1 - k];
        if (it.callback) {
            if (forward && !it.fired && b >= it.at) {
                it.fired = true;
                if (callbacks) {
                    // Runs a copy, because the callback may add to this sequence, and a growing
                    // items list would move the stored function while it runs.
                    std::function<void()> fn = it.callback;
                    fn();
                }
            } else if (!forward && (b < it.at || b == 0)) {
                it.fired = false;
            }
            continue;
        }
        TweenCore& child = *it.tween;
        if (child.killed) continue;
        // Applying it now would read its start value before earlier tweens on the same target have
        // moved it.
        if (b < it.at && !child.started) continue;  // not reached yet
        const double len = child.fullLength();
        const double q = std::clamp(b - it.at, 0.0, len);
        if (child.started && q == child.position) continue;
        tweenGoTo(child, q, callbacks);
        if (q >= len && !it.fired) {
            // fired lets onComplete run once per loop; moving back below the end clears it.
            // finished is set first, so the callback sees the tween as inactive.
            it.fired = true;
            child.finished = true;
            if (callbacks && child.onComplete && !s.killedChain()) {
                std::function<void()> fn = child.onComplete;
                fn();
            }
        } else if (q < len) {
            it.fired = false;
            child.finished = false;
        }
    }
}

// Timeline time after the sequence's own easing (linear unless one was set).
double easedLocal(const TweenCore& s, double local) {
    if (s.ease == Ease::Default || s.ease == Ease::Linear || s.duration <= 0) return local;
    // With duration 4 and OutQuad, local 2 becomes 4 * 0.75 = 3. An overshooting curve can leave
    // 0..duration; the clamp in moveChildren absorbs that for each child.
    return s.duration * evaluateEase(s.ease, static_cast<float>(local / s.duration));
}

void moveSequence(TweenCore& s, double p, bool callbacks) {
    const bool wasStarted = s.started;
    s.started = true;
    int idx;
    double local;
    splitLoops(s, p, idx, local);
    if (p <= 0 && wasStarted && s.duration > 0) {
        moveChildren(s, easedLocal(s, s.local), 0, callbacks);
        s.local = 0;
        s.loopIndex = 0;
        return;
    }
    if (idx != s.loopIndex) {
        // Finish the loop under way, restart from the start values for each new loop.
        int restarts = idx > s.loopIndex ? std::min(idx - s.loopIndex, 2) : 1;
        // Going from loop 0 to loop 5 finishes loop 0, plays one whole loop and then restarts for
        // loop 5: with restarts capped at 2, the other loops between are skipped along with their
        // callbacks.
        if (idx > s.loopIndex) moveChildren(s, easedLocal(s, s.local), s.duration, callbacks);
        for (int r = 0; r < restarts && !s.killedChain(); ++r) {
            moveChildren(s, s.duration, 0, false);
            for (auto& it : s.items) it.fired = false;
            if (r + 1 < restarts) moveChildren(s, 0, s.duration, callbacks);
        }
        s.local = 0;
        s.loopIndex = idx;
    }
    if (s.killedChain()) return;
    moveChildren(s, easedLocal(s, s.local), easedLocal(s, local), callbacks);
    s.local = local;
}
}  // namespace

void tweenGoTo(TweenCore& c, double p, bool callbacks) {
    if (c.isSequence)
        moveSequence(c, p, callbacks);
    else
        applyValue(c, p);
    // moveChildren compares against this to skip a child that has not moved.
    c.position = p;
}

void tweenStep(TweenCore& c, float dt) {
    if (c.killed || c.finished) return;
    c.elapsed += dt;
    if (c.elapsed < c.delay) return;
    const double p = c.elapsed - c.delay;
    const double full = c.fullLength();
    // The margin ends a tween whose summed frame times fall just short of its length; it is then
    // placed exactly on full.
    if (p >= full - 1e-5) {
        tweenGoTo(c, full, true);
        if (c.killed) return;
        // Marked before the callback, so a kill from inside onComplete returns at once. The copy
        // below lets the callback replace onComplete while it runs.
        c.finished = true;
        if (c.onComplete) {
            std::function<void()> fn = c.onComplete;
            fn();
        }
        return;
    }
    tweenGoTo(c, p, true);
}

namespace {
// The kill hooks to run when c is killed: of the tweens inside it that were still under way
// (in timeline order, innermost first), then its own.
void collectKillHooks(const TweenCore& c, std::vector<std::function<void()>>& out) {
    for (const TweenCore::Item& it : c.items)
        if (it.tween && !it.tween->killed && !it.tween->finished) collectKillHooks(*it.tween, out);
    if (c.onKill) out.push_back(c.onKill);
}
}  // namespace

void tweenKill(TweenCore& c, bool complete, bool hooks) {
    if (c.killedChain() || c.finished) return;
    std::vector<std::function<void()>> killHooks;
    // Collected before the jump to the end, which marks children as finished and would hide their
    // hooks.
    if (hooks) collectKillHooks(c, killHooks);
    if (hooks && complete && c.loops >= 0) {
        tweenGoTo(c, c.fullLength(), false);
        // Set after the jump, since moveChildren stops at a killed sequence, and before
        // onComplete, so that a second kill from the callback does nothing. The jump passes false,
        // so the onComplete of inner tweens does not run.
        c.killed = true;
        if (c.onComplete) {
            std::function<void()> fn = c.onComplete;
            fn();
        }
    } else {
        c.killed = true;
    }
    for (auto& fn : killHooks) fn();
}

// ---- handles -----------------------------------------------------------------------------

Tween& Tween::ease(Ease e) {
    if (core_) core_->ease = e;
    return *this;
}

Tween& Tween::delay(float seconds) {
    // Set this before adding the tween to a sequence: insertInto moves it into the start time, and
    // moveChildren does not read it.
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::loops(int count) {
    if (core_) core_->loops = count == 0 ? 1 : count;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::onKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

Tween& Tween::setId(int id) {
    if (core_) core_->id = id;
    return *this;
}

void Tween::kill(bool complete) {
    if (core_) tweenKill(*core_, complete);
}

bool Tween::isActive() const { return core_ && !core_->killedChain() && !core_->finished; }

float Tween::duration() const { return core_ ? core_->duration : 0; }

namespace {
void insertInto(TweenCore& s, double at, const std::shared_ptr<TweenCore>& child) {
    if (!child || child.get() == &s || child->parent) return;
    at += child->delay;  // a nested tween's delay moves it on the timeline
    child->delay = 0;
    // An endless child would make the sequence's duration infinite.
    if (child->loops < 0) child->loops = 1;
    child->parent = &s;
    s.items.push_back({at, child, {}, false});
    // Appending a 1 second tween with delay 0.5 to a sequence of 2 seconds places it at 2.5 and
    // grows the sequence to 3.5; a join after it starts at 2.5 as well.
    s.lastInsert = at;
    s.duration = std::max(s.duration, static_cast<float>(at + child->fullLength()));
    // The manager searches top-level tweens, so each sequence above needs the child's nodes for
    // killTarget and dropTarget to find it. The duration grows in s alone, so fill an inner
    // sequence before nesting it.
    for (TweenCore* p = &s; p; p = p->parent)
        p->targets.insert(p->targets.end(), child->targets.begin(), child->targets.end());
}
}  // namespace

Sequence& Sequence::append(Tween t) {
    if (core_) insertInto(*core_, core_->duration, t.core());
    return *this;
}

Sequence& Sequence::join(Tween t) {
    if (core_) insertInto(*core_, core_->lastInsert, t.core());
    return *this;
}

Sequence& Sequence::insert(float at, Tween t) {
    if (core_) insertInto(*core_, at, t.core());
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (core_) {
        // A join after the interval starts together with it, not at its end.
        core_->lastInsert = core_->duration;
        core_->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (core_) {
        core_->items.push_back({core_->duration, nullptr, std::move(fn), false});
        core_->lastInsert = core_->duration;
    }
    return *this;
}
