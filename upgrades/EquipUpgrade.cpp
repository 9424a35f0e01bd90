#include "upgrades/EquipUpgrade.h"

#include <charconv>
#include <string>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/ButtonLook.h"
#include "upgrades/itemDrop.h"

namespace {

constexpr float kPopTime = 0.2f;

void button(Engine& e) { AudioManager::Play(e, AUDIO::SE_BUTTON); }

template <class T>
T* at(Node* n, const char* child) {
    Node* c = n ? n->child(child) : nullptr;
    return c ? c->getComponent<T>() : nullptr;
}

void place(Node* n, Vec3 p) {
    if (n) n->localPosition = p;
}

// Slot number of a cell from its name; -1 when the name is not a slot.
int slotOf(const Node& cell) {
    int v = -1;
    auto [p, ec] = std::from_chars(cell.name.data(), cell.name.data() + cell.name.size(), v);
    return ec == std::errc() && p == cell.name.data() + cell.name.size() ? v : -1;
}

int statusOf(const GameMain* m, int slot) {
    if (!m || !m->equip || slot < 0 || slot >= static_cast<int>(m->equip->Equips.size())) return 0;
    return m->equip->Equips[slot].status;
}

const item* itemOf(const GameMain* m, int slot) {
    if (!m || !m->itemData || slot < 0 || slot >= static_cast<int>(m->itemData->items.size()))
        return nullptr;
    return &m->itemData->items[slot];
}

void pop(Engine& e, Node* n, float to) {
    if (n) e.tweens().scale(n, to, kPopTime).ease(Ease::OutCirc);
}

// Draws one cell: frame when bought, picture, colour, and the handler when tappable.
template <class Fn>
void drawCells(GameMain* m, Node* items, Color on, Color off, bool (*tappable)(int), Fn onTap) {
    if (!items) return;
    for (auto& cell : items->children()) {
        const int slot = slotOf(*cell);
        if (slot < 0) continue;
        const int status = statusOf(m, slot);
        if (Node* frame = cell->child("buy_frame")) frame->setActive(status == 2);
        Node* sprite = cell->child("sprite");
        if (!sprite) continue;
        auto* b = sprite->getComponent<Button>();
        if (b) b->removeAllListeners();
        auto* img = sprite->getComponent<Image>();
        if (img)
            if (const item* it = itemOf(m, slot)) img->setPicture(it->sprite);
        const bool can = tappable(status);
        if (img) img->color = can ? on : off;
        if (b && can) b->addListener([onTap, slot] { onTap(slot); });
    }
}

}  // namespace

// ---------------------------------------------------------------- the panel and its tabs

void EquipUpgrade::CheckDropButton() {
    if (!main || !main->data) return;
    setButtonEnabled(DrawButton, main->data->ChestNum != 0);
    setButtonEnabled(buyButton, main->data->bp != 0);
}

void EquipUpgrade::ShowEquip() {
    button(engine());
    place(equip, inPos);
    CheckDropButton();
    ShowList();
    if (main && main->data && main->data->showTutorial5 == 0) {
        main->data->showTutorial5 = 1;
        main->data->SaveUserData();
        if (Node* t = engine().instantiate("Prefab/TutorialCanvas5")) t->name = "TutorialCanvas5";
    }
}

void EquipUpgrade::CloseEquip() {
    button(engine());
    place(equip, outPos);
}

void EquipUpgrade::openTab(int which, const char* title) {
    if (titleText) titleText->text = title;
    place(equipList, which == 0 ? inPos_D : outPos);
    place(equipBuy, which == 1 ? inPos_D : outPos);
    place(equipDraw, which == 2 ? inPos_D : outPos);
    for (int i = 0; i < 3; ++i)
        if (tabs[i])
            tabs[i]->setPicture(i == which ? "pictures/ui/tab_selected.png"
                                           : "pictures/ui/tab.png");
}

void EquipUpgrade::ShowList() {
    button(engine());
    CheckDropButton();
    if (auto* list = equipList ? equipList->getComponent<Equip_ItemList>() : nullptr)
        list->RefreshView();
    openTab(0, "アイテム一覧");
}

void EquipUpgrade::ShowBuy() {
    button(engine());
    CheckDropButton();
    if (auto* shop = equipBuy ? equipBuy->getComponent<equip_buyItem>() : nullptr)
        shop->RefreshView();
    openTab(1, "アイテム購入");
}

void EquipUpgrade::ShowDraw() {
    button(engine());
    CheckDropButton();
    if (auto* drop = equipDraw ? equipDraw->getComponent<itemDrop>() : nullptr) drop->CheckDrop();
    openTab(2, "アイテムドロップ");
}

// ---------------------------------------------------------------- list tab

void Equip_ItemList::awake() {
    if (desc) desc->localScale = {0, 0, 0};
}

void Equip_ItemList::start() { RefreshView(); }

void Equip_ItemList::RefreshView() {
    drawCells(
        main, items, col_enable, col_disable, [](int status) { return status > 0; },
        [this](int slot) { ShowItemDesc(slot); });
}

void Equip_ItemList::ShowItemDesc(int id) {
    button(engine());
    if (const item* it = itemOf(main, id)) {
        if (auto* img = at<Image>(desc, "sprite")) img->setPicture(it->sprite);
        if (auto* t = at<Text>(desc, "itemName")) t->text = it->itemname;
        if (auto* t = at<Text>(desc, "itemDesc")) t->text = it->description;
    }
    pop(engine(), desc, 1.0f);
}

void Equip_ItemList::CloseItemDesc() {
    button(engine());
    pop(engine(), desc, 0.0f);
}

// ---------------------------------------------------------------- shop tab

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
    drawCells(
        main, items, col_enable, col_disable, [](int status) { return status < 2; },
        [this](int slot) { BuyItem_ShowDesc(slot); });
}

void equip_buyItem::BuyItem_ShowDesc(int id) {
    button(engine());
    if (const item* it = itemOf(main, id)) {
        if (desc_image) desc_image->setPicture(it->sprite);
        if (itemName) itemName->text = it->itemname;
        if (itemDesc) itemDesc->text = it->description;
    }
    const int p = price();
    buyBP = p;
    if (itemPrise) itemPrise->text = "必要BP : " + std::to_string(p);
    setButtonEnabled(buyButton, main && main->data && main->data->bp >= p);
    pop(engine(), Desc, 1.0f);
    buyID = id;
}

void equip_buyItem::CloseBuyItem() {
    button(engine());
    // The button stays on screen while the pop-up shrinks; it must not buy meanwhile.
    setButtonEnabled(buyButton, false);
    pop(engine(), Desc, 0.0f);
    buyID = 0;
}

void equip_buyItem::BuyItem() {
    if (!main || !main->data || !main->equip) return;
    // Pays once: a second tap while the pop-up closes finds the button off, and the BP and
    // the item's state are checked again in any case.
    if (buyButton && !buyButton->interactable) return;
    const int bp = main->data->bp;
    if (buyID < 0 || buyID >= static_cast<int>(main->equip->Equips.size())) return;
    if (BigInteger(bp) < buyBP || statusOf(main, buyID) == 2) return;
    setButtonEnabled(buyButton, false);
    AudioManager::Play(engine(), AUDIO::SE_LVUP);
    main->data->bp = bp - static_cast<int>(buyBP.toInt64Saturated());
    main->equip->Equips[buyID].status = 2;
    main->equip->SaveEquips(*main->equip);
    // The BP paid is saved with the item it bought, so a killed process cannot keep the item
    // and get the BP back.
    main->data->SaveUserData();
    pop(engine(), Desc, 0.0f);
    RefreshView();
}
