// GameContextKeeper: the component on the node kept across scenes that holds the run's
// GameContext, so every screen reaches the save store and master data through the scene tree;
// it flushes the saves when the app is paused or quits, so those hooks return only when
// everything is on disk. Each frame it closes the save store's open group, so what one frame
// changed reaches the disk together. (GameApp makes the context; GameContext is what it
// holds.)
#pragma once

#include "core/GameContext.h"
#include "platform/Component.h"

class GameContextKeeper : public Component {
public:
    GameContext* context = nullptr;
    void update(float dt) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    // Found by the single-instance lookup; null when the game is not set up.
    static GameContext* find(Engine& e);
};
