// Builds the hand upgrade panel "ComboPanel" from its layout, with every component attached and
// every button wired; the caller adds it under "Canvas". Null when the layout is missing.
//   Row1..Row7/Button -> ComboUpgrade::ComboLvUp(1..7),  Selector/Multi0..3 ->
//   ComboUpgrade::MultiButtonMove,  Close -> ComboUpgrade::CloseComboUpgrade.
// Parked at (-3000, 0); ComboUpgrade::ShowComboUpgrade opens it.
#pragma once

#include <memory>

class Engine;
class GameMain;
class Node;

std::unique_ptr<Node> buildComboPanel(Engine& e, GameMain& main);
