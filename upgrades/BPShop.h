// The BP shop: eight lasting boosts bought level by level with BP.
#pragma once

#include <array>

#include "core/GameRecords.h"
#include "platform/Observer.h"
#include "ui/Panel.h"

class Button;
class DiceController;
class DiceControllerMaster;
class GameMain;

class BPShop : public Panel {
public:
    static constexpr int kBoosts = 8;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    // One button per boost (index = boost number), each with child texts "Text" (price) and
    // "Lv" (level).
    std::array<Node*, kBoosts> buttons{};
    DiceController* diceController = nullptr;
    DiceControllerMaster* controllerMaster = nullptr;
    // BP price of the next level, indexed by the current level; its length is the top level.
    std::array<int, 11> prise{2, 3, 5, 7, 10, 13, 16, 20, 25, 30, 40};

    void start() override;
    void OpenShop();
    void CloseShop();
    void BuyBPItem(int id);
    void SetButton();
    // Price and level captions of button id at the boost's current level.
    void SetCaption(int id);

private:
    int level(int id) const;
    Observer<int> bp_;
};
