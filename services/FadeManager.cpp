/*
 * Covers the screen with a colour, changes the scene under it and uncovers it again, as a
 * coroutine that moves one step per frame. LoadScene starts the coroutine, which writes fadeAlpha
 * and isFading; drawOverlay reads them to paint the cover. running_ counts changes in progress, so
 * the input shield can outlast one that ends while another runs.
 */
#include "services/FadeManager.h"

#include <algorithm>

#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

void FadeManager::awake() {
    for (Node* r : engine().roots())
        for (FadeManager* other : r->getComponentsInChildren<FadeManager>())
            if (other != this && !other->duplicate_ && !other->node().isDestroyed()) {
                // Marked before destroy(), so another copy that wakes later does not take this one
                // for the survivor.
                duplicate_ = true;
                node().destroy();
                return;
            }
    engine().dontDestroyOnLoad(&node());
}

void FadeManager::LoadScene(const std::string& scene, float interval,
                            std::function<void()> whenCovered) {
    startTask(TransScene(scene, interval, std::move(whenCovered)));
}

void FadeManager::shieldInput(bool on) {
    if (!shield_) {
        shield_ = node().createChild("InputShield");
        shield_->addComponent<PointerHandler>();
    }
    shield_->size = canvasSize();
    shield_->setActive(on);
}

// The name and callback are taken by value: the coroutine runs on after LoadScene returns, when a
// reference to the caller's string could dangle.
Task FadeManager::TransScene(std::string scene, float interval, std::function<void()> whenCovered) {
    ++running_;
    isFading = true;
    float time = 0;
    while (time <= interval) {
        shieldInput(true);
        fadeAlpha = interval > 0 ? lerp(0, 1, clamp01(time / interval)) : 1;
        time += engine().deltaTime();
        co_await NextFrame{};
    }
    // The loop can stop short of full cover: with interval 0.5 and frames of 0.2, its last alpha
    // is 0.4 / 0.5 = 0.8.
    fadeAlpha = 1;
    if (whenCovered) whenCovered();
    engine().loadScene(scene);
    time = 0;
    while (time <= interval) {
        fadeAlpha = interval > 0 ? lerp(1, 0, clamp01(time / interval)) : 0;
        time += engine().deltaTime();
        co_await NextFrame{};
    }
    fadeAlpha = 0;
    isFading = false;
    // The count still includes this change: 2 means another is running and the shield stays up, 1
    // lowers it.
    shieldInput(running_ > 1);
    --running_;
}

void FadeManager::drawOverlay(Renderer& r) {
    if (isFading) {
        Color c = fadeColor;
        c.a = fadeAlpha;
        r.fillRect({0, 0, canvasSize().x, canvasSize().y}, c);
        return;
    }
    if (!DebugMode) return;
    float n = static_cast<float>(debugScenes.size());
    r.fillRect({10, 10, 300, 50 + 25 * n}, {0, 0, 0, 0.6f});
    TextStyle st;
    st.size = 14;
    st.halign = HAlign::Left;
    r.drawText("Fade Manager(Debug Mode)", {14, 10, 292, 18}, st, 1);
    r.drawText("Current Scene : " + engine().activeSceneName(), {20, 30, 280, 20}, st, 1);
    for (std::size_t i = 0; i < debugScenes.size(); ++i) {
        float y = 55 + 25 * static_cast<float>(i);
        r.fillRect({20, y, 100, 20}, {0.3f, 0.3f, 0.3f, 1});
        r.drawText("Load Level", {20, y, 100, 20}, st, 1);
        r.drawText(debugScenes[i], {125, y, 1000, 20}, st, 1);
    }
}
