// The engine builds a scene, runs frames and tears down cleanly with only a log attached.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Observer.h"
#include "platform/Task.h"

namespace {
class Counter : public Component {
public:
    int updates = 0;
    void update(float) override { ++updates; }
};
}  // namespace

TEST(EngineSmoke, BuildsSceneAndStepsFrames) {
    Log log;
    log.setEcho(false);
    EngineServices s;
    s.log = &log;
    Engine e(s, 1);
    e.registerScene(
        "main", [](Engine&, Node& root) { root.createChild("Canvas")->addComponent<Counter>(); });
    e.loadScene("main");
    ASSERT_NE(e.find("Canvas"), nullptr);
    for (int i = 0; i < 3; ++i) e.step(1.0f / 60);
    EXPECT_EQ(e.find("Canvas")->getComponent<Counter>()->updates, 3);
    EXPECT_EQ(e.activeSceneName(), "main");
}
