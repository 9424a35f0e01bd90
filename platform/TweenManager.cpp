// The tweens of the game: factories for each kind of value and the per-frame driver.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/Node.h"
#include "platform/TweenCore.h"
#include "platform/UniformRandom.h"
#include "platform/Widgets.h"

// Tweens enter fresh and reach active at the next update, so one made by a callback during a step
// starts a frame later. The lists share ownership with the handles, so a handle stays usable after
// its tween is swept out.
struct TweenManager::Impl {
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> fresh;  // made since the last update
    std::mt19937 rng{1};

    Tween add(std::shared_ptr<TweenCore> c) {
        fresh.push_back(c);
        return Tween(std::move(c));
    }
    // For a silent end (no callbacks, no hooks): nothing can make or end tweens meanwhile, so
    // the lists are walked as they are (a node going away asks once per node of its tree).
    template <class F>
    void forEachTopInPlace(F f) {
        // Nested tweens are passed over here and in forEachTop, because killing their sequence is
        // what ends them.
        for (auto* list : {&active, &fresh})
            for (auto& c : *list)
                if (!c->parent && !c->killed && !c->finished) f(*c);
    }
    template <class F>
    void forEachTop(F f) {
        // Copy: callbacks run by f may make or end tweens.
        std::vector<std::shared_ptr<TweenCore>> all = active;
        // fresh is included so that a tween can be killed before its first step. The state is
        // tested as each one is reached, which skips a tween that an earlier callback killed.
        all.insert(all.end(), fresh.begin(), fresh.end());
        for (auto& c : all)
            if (!c->parent && !c->killed && !c->finished) f(*c);
    }
};

namespace {
template <class V>
V lerpV(const V& a, const V& b, float t);
template <>
float lerpV(const float& a, const float& b, float t) {
    // Returns b itself at the end, because a + (b - a) can round: from 1e8 to 1 it gives 0 in
    // float. Other t are not clamped, so an overshoot carries on past b: 1.1 from 0 to 10 gives
    // 11.
    return t == 1.0f ? b : a + (b - a) * t;
}
template <>
Vec3 lerpV(const Vec3& a, const Vec3& b, float t) {
    return {lerpV(a.x, b.x, t), lerpV(a.y, b.y, t), lerpV(a.z, b.z, t)};
}
template <>
Color lerpV(const Color& a, const Color& b, float t) {
    return {lerpV(a.r, b.r, t), lerpV(a.g, b.g, t), lerpV(a.b, b.b, t), lerpV(a.a, b.a, t)};
}

// A tween from the value read at its start to `to`. The reader and writer are kept as they
// come (a lambda is called straight from the tween's step, not through another function),
// with the start and end values, in one place both calls share (each call itself is small
// enough to sit inside its function object).
template <class V, class Get, class Set>
std::shared_ptr<TweenCore> valueCore(const Node* target, float duration, Get get, Set set, V to) {
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    // Getters and setters such as those of moveX hold plain pointers, so the node has to be listed
    // here: dropTarget finds tweens by this list alone.
    if (target) c->targets.push_back(target);
    struct State {
        V from;
        V to;
        Get get;
        Set set;
    };
    // capture fills from and apply reads it, so both must hold the same State; with a copy in
    // each, apply would keep starting from V{}.
    auto st = std::make_shared<State>(State{V{}, to, std::move(get), std::move(set)});
    c->capture = [st] { st->from = st->get(); };
    c->apply = [st](float s) { st->set(lerpV(st->from, st->to, s)); };
    return c;
}

// A tween of nothing (no target): it only takes its time.
std::shared_ptr<TweenCore> idleCore(float duration) {
    // The factories return this for a null target, so the handle still chains, keeps its place in
    // a sequence and runs onComplete after the duration.
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    return c;
}

const Node* nodeOf(const Component* c) { return c ? c->node_ : nullptr; }
}  // namespace

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs to delete it.
TweenManager::~TweenManager() = default;

void TweenManager::setRandomSeed(unsigned seed) { impl_->rng.seed(seed); }

Tween TweenManager::moveX(Node* n, float to, float duration) {
    if (!n) return impl_->add(idleCore(duration));
    // Writes x alone, so a moveX and a moveY can run on one node together; move writes all three
    // axes at each step.
    return impl_->add(valueCore<float>(
        n, duration, [n] { return n->localPosition.x; },
        [n](const float& v) { n->localPosition.x = v; }, to));
}

Tween TweenManager::moveY(Node* n, float to, float duration) {
    if (!n) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<float>(
        n, duration, [n] { return n->localPosition.y; },
        [n](const float& v) { n->localPosition.y = v; }, to));
}

Tween TweenManager::move(Node* n, Vec3 to, float duration) {
    if (!n) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<Vec3>(
        n, duration, [n] { return n->localPosition; }, [n](const Vec3& v) { n->localPosition = v; },
        to));
}

Tween TweenManager::scale(Node* n, Vec3 to, float duration) {
    if (!n) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<Vec3>(
        n, duration, [n] { return n->localScale; }, [n](const Vec3& v) { n->localScale = v; }, to));
}

Tween TweenManager::scale(Node* n, float uniform, float duration) {
    return scale(n, Vec3{uniform, uniform, uniform}, duration);
}

Tween TweenManager::scaleY(Node* n, float to, float duration) {
    if (!n) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<float>(
        n, duration, [n] { return n->localScale.y; }, [n](const float& v) { n->localScale.y = v; },
        to));
}

Tween TweenManager::color(Image* img, Color to, float duration) {
    if (!img) return impl_->add(idleCore(duration));
    // Writes alpha as well, so with a fade on the same image the tween stepped later in the frame
    // decides the alpha.
    return impl_->add(valueCore<Color>(
        nodeOf(img), duration, [img] { return img->color; },
        [img](const Color& v) { img->color = v; }, to));
}

Tween TweenManager::color(Text* txt, Color to, float duration) {
    if (!txt) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<Color>(
        nodeOf(txt), duration, [txt] { return txt->style.color; },
        [txt](const Color& v) { txt->style.color = v; }, to));
}

Tween TweenManager::fade(Image* img, float alpha, float duration) {
    if (!img) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<float>(
        nodeOf(img), duration, [img] { return img->color.a; },
        [img](const float& v) { img->color.a = v; }, alpha));
}

Tween TweenManager::fade(Text* txt, float alpha, float duration) {
    if (!txt) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<float>(
        nodeOf(txt), duration, [txt] { return txt->style.color.a; },
        [txt](const float& v) { txt->style.color.a = v; }, alpha));
}

Tween TweenManager::fade(CanvasGroup* g, float alpha, float duration) {
    if (!g) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<float>(
        nodeOf(g), duration, [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; },
        alpha));
}

Tween TweenManager::sliderValue(Slider* s, float to, float duration) {
    if (!s) return impl_->add(idleCore(duration));
    return impl_->add(valueCore<float>(
        nodeOf(s), duration, [s] { return s->value(); }, [s](const float& v) { s->setValue(v); },
        to));
}

Tween TweenManager::floatTo(std::function<float()> get, std::function<void(float)> set, float to,
                            float duration, Node* owner) {
    // Without a getter the tween starts from 0; without a setter it just takes its time. With no
    // owner it has no target of its own, so killTarget, killUnder and dropTarget pass it by.
    std::function<float()> g = get ? std::move(get) : [] { return 0.0f; };
    auto s = [set = std::move(set)](const float& v) {
        if (set) set(v);
    };
    return impl_->add(valueCore<float>(owner, duration, std::move(g), std::move(s), to));
}

Tween TweenManager::jump(Node* n, Vec3 end, float power, int numJumps, float duration) {
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    if (!n) return impl_->add(c);
    c->targets.push_back(n);
    const int jumps = std::max(1, numJumps);
    auto from = std::make_shared<Vec3>();
    c->capture = [from, n] { *from = n->localPosition; };
    // One hop per jump: a parabola of height `power` over each 1/jumps of the eased time.
    c->apply = [from, n, end, power, jumps](float s) {
        Vec3 p = lerpV(*from, end, s);
        // With 2 jumps and power 50, s = 0.25 gives f = 0.5 and a lift of 50, the top of the first
        // hop; s = 0.5 gives f = 0, back on the straight line. The clamp and the test below keep
        // an overshooting ease from adding a hop.
        const float u = std::clamp(s, 0.0f, 1.0f) * static_cast<float>(jumps);
        const float f = u - std::floor(u);
        if (s < 1.0f) p.y += power * 4 * f * (1 - f);
        n->localPosition = p;
    };
    return impl_->add(c);
}

Tween TweenManager::shakePosition(Node* n, float duration, float strength, int vibrato,
                                  float randomness, bool snapping, bool fadeOut) {
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    c->ease = Ease::Linear;  // each shake segment eases by itself
    if (!n) return impl_->add(c);
    c->targets.push_back(n);
    // Vibrato 10 over 0.5 seconds gives 5 segments. The least is 2, so that there is at least one
    // point away from the start.
    const int segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    struct State {
        Vec3 from;
        std::vector<Vec2> points;  // offsets: start, random turns, back at the start
    };
    auto st = std::make_shared<State>();
    Impl* impl = impl_.get();
    // Runs when the tween is first applied, so the shake is centred on where the node stands then.
    // It reaches rng through a plain pointer and needs the manager alive.
    c->capture = [st, n, impl, segments, strength, randomness, fadeOut] {
        st->from = n->localPosition;
        float angle = uniform::realIn(impl->rng, 0, 360);
        st->points.assign(1, Vec2{});
        for (int i = 0; i < segments - 1; ++i) {
            // Each turn points roughly back across the centre: with randomness 0 the node swings
            // along one line, with 180 any direction may follow.
            if (i > 0) angle = angle - 180 + uniform::realIn(impl->rng, -randomness, randomness);
            // With 5 segments the factor runs 1, 0.8, 0.6, 0.4.
            const float k = fadeOut ? static_cast<float>(segments - i) / segments : 1.0f;
            const float rad = angle * std::numbers::pi_v<float> / 180;
            st->points.push_back({std::cos(rad) * strength * k, std::sin(rad) * strength * k});
        }
        // Makes segments + 1 points in all, so i + 1 in apply stays in range for the last segment.
        st->points.push_back(Vec2{});
    };
    c->apply = [st, n, segments, snapping](float s) {
        if (st->points.size() < 2) return;
        if (s >= 1.0f) {
            n->localPosition = st->from;
            return;
        }
        // With 5 segments, s = 0.5 gives u = 2.5: segment 2, half done, eased to 0.75 of the way
        // from points[2] to points[3].
        const float u = std::max(0.0f, s) * static_cast<float>(segments);
        const int i = std::min(static_cast<int>(u), segments - 1);
        const float t = evaluateEase(Ease::OutQuad, u - static_cast<float>(i));
        const Vec2 a = st->points[i], b = st->points[i + 1];
        // Offsets are added to the stored start, not to the current position, so they do not build
        // up from step to step.
        Vec3 p = st->from;
        p.x += a.x + (b.x - a.x) * t;
        p.y += a.y + (b.y - a.y) * t;
        if (snapping) {
            p.x = std::round(p.x);
            p.y = std::round(p.y);
        }
        n->localPosition = p;
    };
    return impl_->add(c);
}

Sequence TweenManager::sequence(Node* owner) {
    auto c = std::make_shared<TweenCore>();
    c->isSequence = true;
    // The owner is optional: insertInto adds the nodes of each child, so the sequence can be found
    // through those too.
    if (owner) c->targets.push_back(owner);
    impl_->fresh.push_back(c);
    return Sequence(c);
}

void TweenManager::killAll(bool complete) {
    impl_->forEachTop([&](TweenCore& c) { tweenKill(c, complete); });
}

void TweenManager::killTarget(const Node* n, bool complete) {
    if (!n) return;
    impl_->forEachTop([&](TweenCore& c) {
        // One matching node is enough to end a whole sequence, including its tweens on other
        // nodes.
        if (std::find(c.targets.begin(), c.targets.end(), n) != c.targets.end())
            tweenKill(c, complete);
    });
}

void TweenManager::killUnder(const Node* root, bool complete) {
    if (!root) return;
    auto under = [root](const Node* n) {
        for (; n; n = n->parent())
            if (n == root) return true;
        return false;
    };
    impl_->forEachTop([&](TweenCore& c) {
        if (std::any_of(c.targets.begin(), c.targets.end(), under)) tweenKill(c, complete);
    });
}

void TweenManager::killById(int id, bool complete) {
    impl_->forEachTop([&](TweenCore& c) {
        // Only top-level tweens are tested, so give the id to the sequence, not to a tween inside
        // it. A tween without an id matches no number, not even 0.
        if (c.id && *c.id == id) tweenKill(c, complete);
    });
}

void TweenManager::dropTarget(const Node* n) {
    if (!n) return;
    // With hooks off, tweenKill just sets killed and runs no callback, which the in-place walk
    // relies on. The entry leaves its list at the next update.
    impl_->forEachTopInPlace([&](TweenCore& c) {
        if (std::find(c.targets.begin(), c.targets.end(), n) != c.targets.end())
            tweenKill(c, false, false);
    });
}

void TweenManager::dropAll() {
    impl_->forEachTopInPlace([&](TweenCore& c) { tweenKill(c, false, false); });
}

int TweenManager::activeCount() const {
    // A sequence counts as one whatever it holds, and a tween still in its delay counts too.
    int n = 0;
    for (auto* list : {&impl_->active, &impl_->fresh})
        for (auto& c : *list)
            if (!c->parent && !c->killed && !c->finished) ++n;
    return n;
}

void TweenManager::update(float dt) {
    Impl& m = *impl_;
    for (auto& c : m.fresh) m.active.push_back(std::move(c));
    m.fresh.clear();
    const std::size_t n = m.active.size();
    // The list holds each tween until the sweep below (tweens made meanwhile wait in `fresh`,
    // nothing else removes from it), so a plain pointer keeps it alive while it runs.
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = m.active[i].get();
        // Tested right before the step, since a callback earlier in this loop may have put the
        // tween into a sequence, which now drives it.
        if (!c->parent) tweenStep(*c, dt);
    }
    // A tween swept out because it has a parent lives on in that sequence's items.
    std::erase_if(m.active, [](const std::shared_ptr<TweenCore>& c) {
        return c->parent || c->killed || c->finished;
    });
}
