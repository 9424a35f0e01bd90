// GameApp, the game's set-up for the runner and the tests (the one place that makes the
// GameContext): loads settings and master data, opens the save store, registers the scenes
// "title" and "MainGame" and every template, and starts on "title".
#pragma once

#include <memory>

#include "platform/Runner.h"

class Engine;
struct GameContext;

GameHandle setupGame(Engine& engine, const RunnerOptions& options);
// The context of a running game (for tests and tools); null before setupGame.
GameContext* gameContext(Engine& engine);
