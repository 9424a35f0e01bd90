#include "upgrades/equip_buyItem.h"

#include <string>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/ButtonLook.h"
#include "upgrades/ItemCells.h"

void equip_buyItem::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

int equip_buyItem::price() const {
    int bought = 0;
    if (records.equip)
        for (const Equip& e : records.equip->Equips)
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
    setButtonEnabled(buyButton, records.data && records.data->bp >= p);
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
    if (!records.data || !records.equip) return;
    // Pays once: a second tap while the pop-up closes finds the button off, and the BP and
    // the item's state are checked again in any case.
    if (buyButton && !buyButton->interactable) return;
    if (buyID < 0 || buyID >= static_cast<int>(records.equip->Equips.size())) return;
    if (BigInteger(records.data->bp) < buyBP || itemcells::statusOf(main, buyID) == 2) return;
    setButtonEnabled(buyButton, false);
    AudioManager::Play(engine(), AUDIO::SE_LVUP);
    const int slot = buyID;
    {
        // The BP paid is saved with the item it bought, so a killed process cannot keep the
        // item and get the BP back.
        Wallet::Payment pay = main->wallet().begin(PayKind::Purchase);
        if (!pay.spendBP(static_cast<int>(buyBP.toInt64Saturated()))) return;
        records.equip->Equips[slot].status = 2;
        pay.touch(*records.equip);
    }
    main->events().publish(ItemTaken{slot, true});
    itemcells::pop(engine(), Desc, 0.0f);
    RefreshView();
}
