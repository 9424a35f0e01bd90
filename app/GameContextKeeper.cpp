#include "app/GameContextKeeper.h"

#include "platform/Engine.h"

void GameContextKeeper::onApplicationPause(bool paused) {
    if (paused && context && context->store) context->store->flush();
}

void GameContextKeeper::onApplicationQuit() {
    if (context && context->store) context->store->flush();
}

GameContext* GameContextKeeper::find(Engine& e) {
    auto* s = e.findComponent<GameContextKeeper>();
    return s ? s->context : nullptr;
}
