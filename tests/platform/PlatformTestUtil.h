// Small helpers shared by the engine tests: a component made of lambdas and an event log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessGame.h"

// A component whose hooks are set by the test.
class Hooks : public Component {
public:
    std::function<void()> onAwake, onStart, onDestroyed;
    std::function<void(float)> onUpdate;
    std::function<void(Renderer&)> onDraw;
    void awake() override {
        if (onAwake) onAwake();
    }
    void start() override {
        if (onStart) onStart();
    }
    void update(float dt) override {
        if (onUpdate) onUpdate(dt);
    }
    void onDestroy() override {
        if (onDestroyed) onDestroyed();
    }
    void draw(Renderer& r, float) override {
        if (onDraw) onDraw(r);
    }
};

// Registers a scene built by `build` and loads it.
inline void loadSceneWith(HeadlessGame& g, const std::string& name,
                          std::function<void(Engine&, Node&)> build) {
    g.engine().registerScene(name, std::move(build));
    g.loadScene(name);
}
