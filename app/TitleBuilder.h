// Builds the title scene from its layout: the start and reservation buttons, the version label
// and the breathing glow behind the start button.
#pragma once

class AdService;
class Engine;
class Node;
struct GameContext;

void buildTitle(Engine& e, Node& sceneRoot, GameContext& ctx, AdService& ads);
