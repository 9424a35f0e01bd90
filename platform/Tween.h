// Tweens: values that move over game time, as functions of t in 0..1 wrapped by an easing.
// A tween starts on the next tween phase after it is made; its start value is read then.
// Sequences place tweens on a timeline (append, join, delay); loops (-1 endless) restart it.
// Tweens on a node end when the node is destroyed. Callbacks run in the tween phase.
// onKill is where a component puts the clean-up for a tween stopped from outside (kill,
// killAll, killTarget, killById, or the kill of the sequence holding it): it runs at the
// kill, with or without completing, once. A tween ended by its node's removal (or by the
// engine's teardown) ends silently: whoever would clean up is going away with it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"

class Node;
class Image;
class Text;
class CanvasGroup;
class Slider;
struct TweenCore;

enum class Ease {
    Default,  // out-quad
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    OutBack,
    InBack,
    OutBounce,
    OutCirc,
    InCirc,
    InOutCirc,
    InOutSine,
};
float evaluateEase(Ease e, float t);

// A handle to one tween or sequence; copying it refers to the same tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> c) : core_(std::move(c)) {}

    Tween& ease(Ease e);
    Tween& delay(float seconds);                  // wait before starting
    Tween& loops(int count);                      // -1 endless; restarts from the start
    Tween& onComplete(std::function<void()> fn);  // after the last loop
    Tween& onKill(std::function<void()> fn);      // when killed (see above), not on finishing
    Tween& setId(int id);                         // for killById
    // Stops it; with complete, jumps to the end value and runs onComplete first.
    void kill(bool complete = false);
    bool isActive() const;   // not killed and not finished
    float duration() const;  // one loop, delay excluded
    std::shared_ptr<TweenCore> core() const { return core_; }
    explicit operator bool() const { return core_ != nullptr; }

protected:
    std::shared_ptr<TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> c) : Tween(std::move(c)) {}
    Sequence& append(Tween t);            // after everything so far
    Sequence& join(Tween t);              // at the start of the last appended
    Sequence& insert(float at, Tween t);  // at a time position
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> fn);
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    Tween moveX(Node* n, float to, float duration);
    Tween moveY(Node* n, float to, float duration);
    Tween move(Node* n, Vec3 to, float duration);
    Tween scale(Node* n, Vec3 to, float duration);
    Tween scale(Node* n, float uniform, float duration);
    Tween scaleY(Node* n, float to, float duration);
    Tween color(Image* img, Color to, float duration);
    Tween color(Text* txt, Color to, float duration);
    Tween fade(Image* img, float alpha, float duration);
    Tween fade(Text* txt, float alpha, float duration);
    Tween fade(CanvasGroup* g, float alpha, float duration);
    Tween sliderValue(Slider* s, float to, float duration);
    // Any float through getter and setter; owner (may be null) ends it when destroyed.
    Tween floatTo(std::function<float()> get, std::function<void(float)> set, float to,
                  float duration, Node* owner = nullptr);
    // Jumps to end (local position) with the given height, count of jumps and duration.
    Tween jump(Node* n, Vec3 end, float power, int numJumps, float duration);
    // Shakes the local position and returns to it; vibrato = shakes per second-ish,
    // randomness in degrees (0..180) of direction change.
    Tween shakePosition(Node* n, float duration, float strength, int vibrato = 10,
                        float randomness = 90, bool snapping = false, bool fadeOut = true);
    Sequence sequence(Node* owner = nullptr);

    void killAll(bool complete = false);
    void killTarget(const Node* n, bool complete = false);  // every tween on that node
    // Every tween on root or a node under it (a screen stopping only its own tweens).
    void killUnder(const Node* root, bool complete = false);
    void killById(int id, bool complete = false);
    // Ends every tween on that node without callbacks or kill hooks (the node is going away).
    void dropTarget(const Node* n);
    // Ends everything without callbacks or kill hooks (teardown).
    void dropAll();
    int activeCount() const;

    // Advances every running tween (engine tween phase).
    void update(float dt);
    // Seeds the shake randomness (the engine passes its seeded source).
    void setRandomSeed(unsigned seed);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
