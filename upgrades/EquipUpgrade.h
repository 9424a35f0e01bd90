// The equipment screen: one panel with three tabs, the item list, the item shop (items bought
// with BP for good) and the item drop (itemDrop.h).
#pragma once

#include <array>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Button;
class GameMain;
class Image;
class Text;
class itemDrop;

class EquipUpgrade : public Component {
public:
    Node* equip = nullptr;      // the whole panel
    Node* equipList = nullptr;  // list tab (Equip_ItemList)
    Node* equipDraw = nullptr;  // drop tab (itemDrop)
    Node* equipBuy = nullptr;   // shop tab (equip_buyItem)
    Text* titleText = nullptr;
    GameMain* main = nullptr;
    Button* DrawButton = nullptr;
    Button* buyButton = nullptr;
    Vec3 inPos{0, 0, 0};
    Vec3 inPos_D{0, -20, 0};
    Vec3 outPos{3000, -19, 0};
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

// The list tab: every item, the owned ones bright and tappable for their details.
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

// The shop tab: every item not bought yet is tappable; the price rises with each purchase.
class equip_buyItem : public Component {
public:
    GameMain* main = nullptr;
    Node* Desc = nullptr;  // purchase pop-up
    Image* desc_image = nullptr;
    Text* itemName = nullptr;
    Text* itemDesc = nullptr;
    Text* itemPrise = nullptr;
    Node* items = nullptr;
    Button* buyButton = nullptr;
    int buyID = 0;
    Color col_enable{1, 1, 1, 1};
    Color col_disable{0.2f, 0.2f, 0.2f, 0.5f};
    BigInteger buyBP = 0;

    void RefreshView();
    void BuyItem_ShowDesc(int id);
    void CloseBuyItem();
    void BuyItem();
    // BP price of the next purchase: 2 x (items bought) + 1.
    int price() const;
};

// Marks the node that holds the cells; it has no behaviour of its own.
class CreateItemList : public Component {};
