// Builds the dice upgrade panel "DicePanel" from its layout, with every component attached and
// every button wired; the caller adds it under "Canvas". Null when the layout is missing.
//   Row0..Row7/Button -> DiceController::PushLvUp,  Selector/Multi0..3 -> multibutton,
//   Close -> DicePanel::Close. Parked at (3000, 0); DicePanel::Show / Close slide it.
#pragma once

#include <memory>

class Engine;
class GameMain;
class Node;

std::unique_ptr<Node> buildDicePanel(Engine& e, GameMain& main);
