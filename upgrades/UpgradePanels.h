// Builders of the dice and hand upgrade panels from their layouts, with every component
// attached and every button wired. The returned tree is not yet in the scene: the caller takes
// ownership (wrap it in a unique_ptr) and adds it under "Canvas". Null when the layout is
// missing.
//
// Dice panel "DicePanel" (parked at (3000, 0); DicePanel::Show / Close slide it):
//   Row0..Row7/Button -> DiceController::PushLvUp,  Selector/Multi0..3 -> multibutton,
//   Close -> DicePanel::Close.
// Hand panel "ComboPanel" (parked at (-3000, 0); ComboUpgrade::ShowComboUpgrade opens it):
//   Row1..Row7/Button -> ComboUpgrade::ComboLvUp(1..7),  Selector/Multi0..3 ->
//   ComboUpgrade::MultiButtonMove,  Close -> ComboUpgrade::CloseComboUpgrade.
#pragma once

class Engine;
class GameMain;
class Node;

Node* buildDicePanel(Engine& e, GameMain& main);
Node* buildComboPanel(Engine& e, GameMain& main);
