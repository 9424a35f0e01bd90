#include "app/GameContextKeeper.h"

#include "platform/Engine.h"

// The keeper lives on the first node kept across scenes, so this runs first in each frame's
// update pass: the group closed holds the last frame's saves and this frame's taps.
void GameContextKeeper::update(float) {
    if (context && context->store) context->store->closeGroup(engine().time());
}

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
