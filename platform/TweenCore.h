// Inside of a tween: its timing, how it reads and writes its value, and the sequence timeline.
// Used by Tween.cpp and TweenManager.cpp only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Tween.h"

struct TweenCore {
    // What a step reads and writes comes first, together, ahead of the rest (a frame steps
    // every running tween, each on its own in memory).
    bool isSequence = false;
    bool killed = false;
    bool finished = false;
    bool started = false;  // start values read
    Ease ease = Ease::Default;
    int loops = 1;       // -1 endless
    float duration = 0;  // one loop (a sequence: its timeline)
    float delay = 0;
    double elapsed = 0;           // top level: game time since it began, delay included
    double position = 0;          // last position applied, 0..fullLength
    TweenCore* parent = nullptr;  // the sequence that drives it

    // A value tween reads its start value(s) once, then writes the eased t (0..1, may overshoot).
    std::function<void(float)> apply;
    std::function<void()> capture;

    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::optional<int> id;
    std::vector<const Node*> targets;  // nodes whose removal ends it (a sequence: all inside)

    // A sequence places tweens and callbacks on its timeline.
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool fired = false;  // callback run / tween reached its end this loop
    };
    std::vector<Item> items;
    double lastInsert = 0;
    double local = 0;  // sequence: last timeline time applied within the loop
    int loopIndex = 0;

    double fullLength() const;  // delay excluded; infinity when endless
    bool killedChain() const;   // killed itself or inside a killed sequence
};

// Moves a tween to position p (0..fullLength); runs callbacks when `callbacks`.
void tweenGoTo(TweenCore& c, double p, bool callbacks);
// Stops it; with complete (finite tweens) jumps to the end and runs onComplete; then runs the
// kill hooks of it and of every tween inside it that had not finished. With hooks false it
// ends silently (no onComplete, no kill hooks).
void tweenKill(TweenCore& c, bool complete, bool hooks = true);
// Advances a top-level tween by dt of game time.
void tweenStep(TweenCore& c, float dt);
