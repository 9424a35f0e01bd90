/*
 * Flushes the save store on pause, not on resume, and on quit; without a context or store nothing
 * happens.
 */
#include "app/GameServices.h"

#include "platform/Engine.h"

void GameServices::onApplicationPause(bool paused) {
    if (paused && context && context->store) context->store->flush();
}

void GameServices::onApplicationQuit() {
    if (context && context->store) context->store->flush();
}

GameContext* GameServices::find(Engine& e) {
    auto* s = e.findComponent<GameServices>();
    return s ? s->context : nullptr;
}
