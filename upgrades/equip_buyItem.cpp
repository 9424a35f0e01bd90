#include "upgrades/equip_buyItem.h"

#include <string>

#include "core/GameContext.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/ButtonLook.h"
#include "upgrades/ItemCells.h"

int equip_buyItem::price() const {
    int bought = 0;
    if (main && main->equip)
        for (const Equip& e : main->equip->Equips)
            if (e.status == 2) ++bought;
    return 2 * bought + 1;
}

void equip_buyItem::RefreshView() {
    if (Desc) Desc->localScale = {0, 0, 0};
    buyID = 0;
    itemcells::drawCells(
        main, items, col_enable, col_disable, [](int status) { return status < 2; },
        [this](int slot) { BuyItem_ShowDesc(slot); });
}

void equip_buyItem::BuyItem_ShowDesc(int id) {
    itemcells::click(engine());
    if (const item* it = itemcells::itemOf(main, id)) {
        if (desc_image) desc_image->setPicture(it->sprite);
        if (itemName) itemName->text = it->itemname;
        if (itemDesc) itemDesc->text = it->description;
    }
    const int p = price();
    buyBP = p;
    if (itemPrise) itemPrise->text = "必要BP : " + std::to_string(p);
    setButtonEnabled(buyButton, main && main->data && main->data->bp >= p);
    itemcells::pop(engine(), Desc, 1.0f);
    buyID = id;
}

void equip_buyItem::CloseBuyItem() {
    itemcells::click(engine());
    // The button stays on screen while the pop-up shrinks; it must not buy meanwhile.
    setButtonEnabled(buyButton, false);
    itemcells::pop(engine(), Desc, 0.0f);
    buyID = 0;
}

void equip_buyItem::BuyItem() {
    if (!main || !main->data || !main->equip) return;
    // Pays once: a second tap while the pop-up closes finds the button off, and the BP and
    // the item's state are checked again in any case.
    if (buyButton && !buyButton->interactable) return;
    const int bp = main->data->bp;
    if (buyID < 0 || buyID >= static_cast<int>(main->equip->Equips.size())) return;
    if (BigInteger(bp) < buyBP || itemcells::statusOf(main, buyID) == 2) return;
    setButtonEnabled(buyButton, false);
    AudioManager::Play(engine(), AUDIO::SE_LVUP);
    SaveStore::PurchaseWrites purchase(main->context ? main->context->store.get() : nullptr);
    main->data->bp = bp - static_cast<int>(buyBP.toInt64Saturated());
    main->equip->Equips[buyID].status = 2;
    main->equip->SaveEquips(*main->equip);
    // The BP paid is saved with the item it bought, so a killed process cannot keep the item
    // and get the BP back.
    main->data->SaveUserData();
    itemcells::pop(engine(), Desc, 0.0f);
    RefreshView();
}
