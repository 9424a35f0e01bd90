// The node kept across scenes that carries the run's GameContext, so every screen reaches the
// save store and master data through the scene tree; it flushes the saves when the app is
// paused or quits, so those hooks return only when everything is on disk.
#pragma once

#include "core/GameContext.h"
#include "platform/Component.h"

class GameServices : public Component {
public:
    GameContext* context = nullptr;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    // Found by the single-instance lookup; null when the game is not set up.
    static GameContext* find(Engine& e);
};
