// GameContext: what lives for the whole run beside the engine, the save store and the master
// data. Made once by the game set-up (app/GameApp), kept by app/GameContextKeeper, and handed
// to the scene builders and GameMain.
#pragma once

#include <memory>

#include "core/MasterData.h"
#include "save/SaveStore.h"

class Engine;

struct GameContext {
    std::unique_ptr<SaveStore> store;
    MonsterData monsters;
    Achievment_Master achievments;
    ItemDataBase items;
    bool autoplay = false;  // the automatic player (balance runs)
};
