// The equipment screen: one panel with three tabs, the item list, the item shop (items bought
// with BP for good) and the item drop (itemDrop.h).
#pragma once

#include <array>

#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "upgrades/Equip_ItemList.h"
#include "upgrades/equip_buyItem.h"

class Button;
class GameMain;
class Image;
class Text;

class EquipUpgrade : public Component {
public:
    Node* equip = nullptr;      // the whole panel; it and each tab is a Panel
    Node* equipList = nullptr;  // list tab (Equip_ItemList)
    Node* equipDraw = nullptr;  // drop tab (itemDrop)
    Node* equipBuy = nullptr;   // shop tab (equip_buyItem)
    Text* titleText = nullptr;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Button* DrawButton = nullptr;
    Button* buyButton = nullptr;
    // Tab buttons in the order list, shop, drop; the open one is drawn raised.
    std::array<Image*, 3> tabs{};

    void ShowEquip();
    void CloseEquip();
    void ShowList();
    void ShowBuy();
    void ShowDraw();
    void CheckDropButton();

private:
    void openTab(int which, const char* title);
};
