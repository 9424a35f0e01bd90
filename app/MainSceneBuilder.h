// Builds the battle scene from its layout and wires its components by child name.
#pragma once

#include <string>

class Engine;
class Node;
struct GameContext;

void buildMainScene(Engine& e, Node& sceneRoot, GameContext& ctx);
// One line about the battle for the end of headless runs ("" outside the battle).
std::string mainSceneSummary(Engine& e);
