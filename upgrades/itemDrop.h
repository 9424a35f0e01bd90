// The drop tab of the equipment screen: up to three items not owned yet, in random order, one
// of which a drop ticket (a chest) takes for the rest of the dimension.
#pragma once

#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Observer.h"

class EquipUpgrade;
class GameMain;
class Text;

class itemDrop : public Component {
public:
    Text* txtDropNum = nullptr;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    std::string itemDropBox = "layouts/item_drop_card.json";  // layout of one offer card
    EquipUpgrade* equipUpgrade = nullptr;
    Text* txtDropNothing = nullptr;
    int count = 0;              // items not owned, recounted every frame
    std::vector<int> dropList;  // slots on offer, in offer order

    void update(float dt) override;
    void MakeDrop();  // a new offer; the battle asks for one at its start
    void CheckDrop();
    std::vector<int> CreateDropList();
    std::vector<int>& Shuffle(std::vector<int>& list);
    void getItem(int id);

private:
    int notOwned() const;
};

// "x " and the number of drop tickets, following every change.
class ChangeDropNum : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Text* txt = nullptr;
    bool isAnim = false;
    Node* badge = nullptr;  // optional: shown only while a ticket is held
    void start() override;

private:
    Observer<int> num_;
};
