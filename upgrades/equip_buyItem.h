// The shop tab of the equipment screen: every item not bought yet is tappable; the price rises
// with each purchase, and items bought with BP are kept for good.
#pragma once

#include "core/GameRecords.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Button;
class GameMain;
class Image;
class Text;

class equip_buyItem : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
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
