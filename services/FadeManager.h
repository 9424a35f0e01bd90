// The scene-change fade: fade to the cover colour, change the scene, fade back. One instance
// lives for the whole run; a copy met on a later visit to the title removes itself.
#pragma once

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

    void LoadScene(const std::string& scene, float interval);
    Task TransScene(std::string scene, float interval);
    int runningChanges() const { return running_; }

private:
    int running_ = 0;
    bool duplicate_ = false;
};
