// The list tab of the equipment screen: every item, the owned ones bright and tappable for
// their details.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class GameMain;

class Equip_ItemList : public Component {
public:
    GameMain* main = nullptr;
    Node* desc = nullptr;   // detail pop-up with children "sprite", "itemName", "itemDesc"
    Node* items = nullptr;  // the 48 cells, named "0" to "47"
    Color col_enable{1, 1, 1, 1};
    Color col_disable{0.2f, 0.2f, 0.2f, 0.5f};

    void awake() override;
    void start() override;
    void RefreshView();
    void ShowItemDesc(int id);
    void CloseItemDesc();
};

// Marks the node that holds the cells; it has no behaviour of its own.
class CreateItemList : public Component {};
