// Builds the save transfer panel (layouts/save_transfer.json) under "Canvas/Panels" as
// "SaveTransfer" and wires its buttons; the options screen's TransferButton opens it. After an
// import the game goes back to the title, which loads the records read.
#pragma once

class Engine;
class GameMain;
class Node;
class SaveTransferPanel;

SaveTransferPanel* buildSaveTransferPanel(Engine& e, GameMain& main, Node& canvas);
