/*
 * Draws and wires the item cells for the list and shop tabs, and looks up an item's state and
 * master row by slot. The cell's node name is the key: drawCells turns it into a slot, reads the
 * state from the equipment record, and lets the caller's tappable test decide both colour and
 * listener.
 */
#include "upgrades/ItemCells.h"

#include <charconv>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace itemcells {

namespace {

constexpr float kPopTime = 0.2f;

// Slot number of a cell from its name; -1 when the name is not a slot.
int slotOf(const Node& cell) {
    int v = -1;
    auto [p, ec] = std::from_chars(cell.name.data(), cell.name.data() + cell.name.size(), v);
    // The whole name must be a number: "12" gives 12, while "12a" and an empty name give -1.
    return ec == std::errc() && p == cell.name.data() + cell.name.size() ? v : -1;
}

}  // namespace

void click(Engine& e) { AudioManager::Play(e, AUDIO::SE_BUTTON); }

int statusOf(const GameMain* m, int slot) {
    if (!m || !m->records().equip || slot < 0 ||
        slot >= static_cast<int>(m->records().equip->Equips.size()))
        return 0;
    return m->records().equip->Equips[slot].status;
}

// The pointer leads into the master data itself, so the caller must not delete it.
const item* itemOf(const GameMain* m, int slot) {
    if (!m || !m->records().itemData || slot < 0 ||
        slot >= static_cast<int>(m->records().itemData->items.size()))
        return nullptr;
    return &m->records().itemData->items[slot];
}

void pop(Engine& e, Node* n, float to) {
    if (n) e.tweens().scale(n, to, kPopTime).ease(Ease::OutCirc);
}

void drawCells(GameMain* m, Node* items, Color on, Color off, bool (*tappable)(int),
               const std::function<void(int)>& onTap) {
    if (!items) return;
    for (auto& cell : items->children()) {
        const int slot = slotOf(*cell);
        if (slot < 0) continue;
        const int status = statusOf(m, slot);
        if (Node* frame = cell->child("buy_frame")) frame->setActive(status == 2);
        Node* sprite = cell->child("sprite");
        if (!sprite) continue;
        // The picture and the whole framed cell around it take the tap.
        auto* b = sprite->getComponent<Button>();
        auto* whole = cell->getComponent<Button>();
        // Old listeners go first: otherwise each redraw would add another onTap call per tap, and
        // a cell no longer tappable would still react.
        for (Button* x : {b, whole})
            if (x) x->removeAllListeners();
        auto* img = sprite->getComponent<Image>();
        if (img)
            if (const item* it = itemOf(m, slot)) img->setPicture(it->sprite);
        const bool can = tappable(status);
        if (img) img->color = can ? on : off;
        // The listener keeps its own copies of onTap and slot, since it runs after this call has
        // returned.
        if (can)
            for (Button* x : {b, whole})
                if (x) x->addListener([onTap, slot] { onTap(slot); });
    }
}

}  // namespace itemcells
