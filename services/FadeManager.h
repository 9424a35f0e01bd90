// The scene-change fade: fade to the cover colour, change the scene, fade back. One instance
// lives for the whole run; a copy met on a later visit to the title removes itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Task.h"
#include "services/SceneSingleton.h"

class FadeManager : public Component, public SceneSingleton<FadeManager> {
public:
    static constexpr const char* kTypeName = "FadeManager";

    bool DebugMode = false;  // shipped off: players never see the debug panel
    float fadeAlpha = 0;
    bool isFading = false;
    Color fadeColor = Color::black();
    std::vector<std::string> debugScenes{"SampleScene"};

    void awake() override;
    void drawOverlay(Renderer& r) override;

    // whenCovered runs once the cover is complete, just before the scene changes: what the
    // change stands for (a reset of the records) happens out of the player's sight.
    void LoadScene(const std::string& scene, float interval,
                   std::function<void()> whenCovered = {});
    Task TransScene(std::string scene, float interval, std::function<void()> whenCovered = {});
    int runningChanges() const { return running_; }

private:
    void shieldInput(bool on);  // while fading, no tap reaches the scene below
    int running_ = 0;
    Node* shield_ = nullptr;
    bool duplicate_ = false;
};
