/*
 * Draws the item cells through itemcells and fills a detail pop-up when an owned one is tapped.
 * The pop-up stays in the scene throughout: its scale alone hides or shows it.
 */
#include "upgrades/Equip_ItemList.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "upgrades/ItemCells.h"

namespace {

// Gives null when the node, the child or the component is absent, so callers skip that part.
template <class T>
T* at(Node* n, const char* child) {
    Node* c = n ? n->child(child) : nullptr;
    return c ? c->getComponent<T>() : nullptr;
}

}  // namespace

void Equip_ItemList::awake() {
    if (desc) desc->localScale = {0, 0, 0};
}

void Equip_ItemList::start() { RefreshView(); }

void Equip_ItemList::RefreshView() {
    // Dropped (1) and bought (2) items both count as owned here.
    itemcells::drawCells(
        main, items, col_enable, col_disable, [](int status) { return status > 0; },
        [this](int slot) { ShowItemDesc(slot); });
}

void Equip_ItemList::ShowItemDesc(int id) {
    itemcells::click(engine());
    // An id without a master row leaves the former picture and texts, yet the pop-up still opens.
    if (const item* it = itemcells::itemOf(main, id)) {
        if (auto* img = at<Image>(desc, "sprite")) img->setPicture(it->sprite);
        if (auto* t = at<Text>(desc, "itemName")) t->text = it->itemname;
        if (auto* t = at<Text>(desc, "itemDesc")) t->text = it->description;
    }
    itemcells::pop(engine(), desc, 1.0f);
}

void Equip_ItemList::CloseItemDesc() {
    itemcells::click(engine());
    itemcells::pop(engine(), desc, 0.0f);
}
