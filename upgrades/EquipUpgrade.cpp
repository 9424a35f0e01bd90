/*
 * Opens and closes the equipment screen and switches its three tabs. Each Show method clicks,
 * updates the draw and buy buttons from the records, refreshes its own page and then passes a tab
 * index to openTab, which shows that page and hides the other two. The records come from GameMain
 * in awake; until then the buttons stay as they are.
 */
#include "upgrades/EquipUpgrade.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "ui/Panel.h"
#include "upgrades/ButtonLook.h"
#include "upgrades/ItemCells.h"
#include "upgrades/itemDrop.h"

void EquipUpgrade::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void EquipUpgrade::CheckDropButton() {
    if (!records.data) return;
    setButtonEnabled(DrawButton, records.data->ChestNum != 0);
    setButtonEnabled(buyButton, records.data->bp != 0);
}

void EquipUpgrade::ShowEquip() {
    itemcells::click(engine());
    openPanel(equip);
    CheckDropButton();
    ShowList();
    if (records.data && records.data->showTutorial5 == 0) {
        // The flag is saved before the tutorial opens, so a run ended during the tutorial does not
        // show it again.
        records.data->showTutorial5 = 1;
        records.data->SaveUserData();
        main->ShowTutorial(TutorialScreen::Equipment);
    }
}

void EquipUpgrade::CloseEquip() {
    itemcells::click(engine());
    closePanel(equip);
}

void EquipUpgrade::openTab(int which, const char* title) {
    if (titleText) titleText->text = title;
    // Same order as tabs: which = 1 opens equipBuy, closes equipList and equipDraw, and draws
    // tabs[1] as selected.
    const std::array<Node*, 3> pages{equipList, equipBuy, equipDraw};
    for (int i = 0; i < 3; ++i) (i == which ? openPanel : closePanel)(pages[i]);
    for (int i = 0; i < 3; ++i)
        if (tabs[i])
            tabs[i]->setPicture(i == which ? "pictures/ui/tab_selected.png"
                                           : "pictures/ui/tab.png");
}

void EquipUpgrade::ShowList() {
    itemcells::click(engine());
    CheckDropButton();
    // The cells are redrawn before the page opens, so a state changed on another tab shows at
    // once.
    if (auto* list = equipList ? equipList->getComponent<Equip_ItemList>() : nullptr)
        list->RefreshView();
    openTab(0, "アイテム一覧");
}

void EquipUpgrade::ShowBuy() {
    itemcells::click(engine());
    CheckDropButton();
    if (auto* shop = equipBuy ? equipBuy->getComponent<equip_buyItem>() : nullptr)
        shop->RefreshView();
    openTab(1, "アイテム購入");
}

void EquipUpgrade::ShowDraw() {
    itemcells::click(engine());
    CheckDropButton();
    if (auto* drop = equipDraw ? equipDraw->getComponent<itemDrop>() : nullptr) drop->CheckDrop();
    openTab(2, "アイテムドロップ");
}
