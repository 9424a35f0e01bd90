// One frame of the engine on the headless backend: ~300 nodes with pictures and labels,
// ~50 running tweens (pulse sequences and endless moves), a component update on each row.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Widgets.h"
#include "platform/headless/HeadlessGame.h"

namespace {
// The update is a single addition, so 270 of these mostly measure what the engine spends on
// reaching a component each frame.
class Spinner : public Component {
public:
    float t = 0;
    void update(float dt) override { t += dt; }
};

// Builds 1 canvas, 30 panels and 30 * 9 = 270 rows, 301 nodes below the root.
void buildScene(Engine& e, Node& root) {
    Node* canvas = root.createChild("Canvas");
    int tweens = 0;
    for (const char* panelName :
         {"P0",  "P1",  "P2",  "P3",  "P4",  "P5",  "P6",  "P7",  "P8",  "P9",
          "P10", "P11", "P12", "P13", "P14", "P15", "P16", "P17", "P18", "P19",
          "P20", "P21", "P22", "P23", "P24", "P25", "P26", "P27", "P28", "P29"}) {
        Node* panel = canvas->createChild(panelName);
        panel->size = {300, 200};
        panel->addComponent<Image>();
        for (int r = 0; r < 9; ++r) {
            Node* row = panel->createChild("Row");
            // Rows sit 20 apart from y = 80 down to -80; at 18 high they don't overlap and stay
            // within the panel's 200.
            row->localPosition = {0, 80.0f - 20 * r, 0};
            row->size = {280, 18};
            row->addComponent<Image>()->color = {0.2f, 0.2f, 0.3f, 1};
            auto* t = row->addComponent<Text>();
            t->text = "Lv.123 1.23万G";
            row->addComponent<Spinner>();
            row->addComponent<Button>();
            // Rows 0 and 5 of a panel qualify, so the cap of 50 is reached at P24 and the last
            // five panels stay still.
            if (tweens < 50 && r % 5 == 0) {
                ++tweens;
                // Counted before the test, so row 0 gets odd numbers and pulses while row 5 gets
                // even ones and moves: 25 of each.
                if (tweens % 2) {
                    e.tweens()
                        .sequence(row)
                        .append(e.tweens().scale(row, 1.2f, 0.8f).ease(Ease::OutCirc))
                        .append(e.tweens().scale(row, 1.0f, 0.8f).ease(Ease::InCirc))
                        .loops(-1);
                } else {
                    e.tweens().moveX(row, 50, 1.0f).loops(-1);
                }
            }
        }
    }
}

void BM_EngineFrame_300Nodes_50Tweens(benchmark::State& state) {
    HeadlessGame g;
    // The scene must be registered under this name before loadScene asks for it.
    g.engine().registerScene("bench", buildScene);
    g.loadScene("bench");
    // These two frames run before the timed loop, keeping first-frame work out of the figure.
    g.stepFrames(2);
    for (auto _ : state) g.stepFrames(1);
    state.counters["tweens"] = g.engine().tweens().activeCount();
    state.counters["draws"] = g.renderer().drawCount();
}
BENCHMARK(BM_EngineFrame_300Nodes_50Tweens)->Unit(benchmark::kMicrosecond);
}  // namespace
