/*
 * Deals cards for items not yet owned and trades a ticket for the one picked. MakeDrop draws a
 * shuffled list of slots, builds the cards and gives each button its slot; a press runs getItem,
 * which pays, marks the slot as taken and, while tickets remain, deals again. One slot number
 * indexes both Equips and itemData->items, so the two must keep the same order. ChangeDropNum
 * works apart from this and mirrors ChestNum in a text and an optional badge.
 */
#include "upgrades/itemDrop.h"

#include <utility>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/EquipUpgrade.h"

namespace {

// Offer cards side by side, centred in "Box".
constexpr float kCardSpacing = 330.0f;

void setText(Node* card, const char* child, const std::string& s) {
    if (Node* n = card->child(child))
        if (auto* t = n->getComponent<Text>()) t->text = s;
}

}  // namespace

void itemDrop::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

int itemDrop::notOwned() const {
    if (!records.equip) return 0;
    int n = 0;
    for (const Equip& e : records.equip->Equips)
        if (e.status == 0) ++n;
    return n;
}

// Refreshed each frame because swordAnima reads count from outside, also between offers.
void itemDrop::update(float) { count = notOwned(); }

std::vector<int>& itemDrop::Shuffle(std::vector<int>& list) {
    // Every position swaps with one drawn from the whole list.
    const int n = static_cast<int>(list.size());
    for (int p = 0; p < n; ++p) std::swap(list[p], list[engine().random().range(0, n)]);
    return list;
}

std::vector<int> itemDrop::CreateDropList() {
    std::vector<int> list;
    if (records.equip)
        for (int i = 0; i < static_cast<int>(records.equip->Equips.size()); ++i)
            if (records.equip->Equips[i].status == 0) list.push_back(i);
    return Shuffle(list);
}

void itemDrop::MakeDrop() {
    if (!records.data) return;
    count = notOwned();
    if (txtDropNum) txtDropNum->text = std::to_string(records.data->ChestNum);
    Node* box = node().child("Box");
    if (box)
        for (auto& c : box->children()) {
            // Out of the way of the new cards' names until the end of the frame removes it.
            c->name.clear();
            c->setActive(false);
            c->destroy();
        }
    // Old cards are cleared before this point, so an empty list shows the notice without stale
    // cards beside it.
    dropList = CreateDropList();
    if (dropList.empty()) {
        if (txtDropNothing) txtDropNothing->node().setActive(true);
        return;
    }
    if (txtDropNothing) txtDropNothing->node().setActive(false);
    if (!box || !records.itemData) return;
    // dropList keeps all unowned slots, though at most its first three get a card.
    const int shown = std::min<int>(3, static_cast<int>(dropList.size()));
    for (int i = 0; i < shown; ++i) {
        const int slot = dropList[i];
        if (slot >= static_cast<int>(records.itemData->items.size())) continue;
        const item& it = records.itemData->items[slot];
        Node* card = engine().add(layout::load(engine(), itemDropBox), box);
        card->name = "drop" + std::to_string(slot);
        // Centres the row on x = 0: three cards land at -330, 0 and 330, two at -165 and 165, a
        // single one at 0.
        card->localPosition = {(i - (shown - 1) / 2.0f) * kCardSpacing, 0, 0};
        setText(card, "title", it.itemname);
        setText(card, "desc", it.description);
        if (Node* pic = card->child("picture"))
            if (auto* img = pic->getComponent<Image>()) img->setPicture(it.sprite);
        if (Node* bn = card->child("button"))
            if (auto* b = bn->getComponent<Button>()) {
                b->removeAllListeners();
                // slot is captured by value, so each button keeps its own number after the loop
                // moves on.
                b->addListener([this, slot] { getItem(slot); });
            }
    }
}

void itemDrop::CheckDrop() {
    if (!records.equip) return;
    for (int slot : dropList)
        if (records.equip->owned(slot)) {
            // MakeDrop replaces dropList while this loop walks it, so the return below is needed;
            // going on would use dead iterators.
            MakeDrop();
            engine().log().line("remake list");
            return;
        }
}

void itemDrop::getItem(int id) {
    if (!records.data || !records.equip || records.data->ChestNum <= 0) return;
    if (id < 0 || id >= static_cast<int>(records.equip->Equips.size())) return;
    // A card left over from an older offer must not spend a ticket on an item already owned
    // (nor turn a bought item back into a dropped one).
    if (records.equip->Equips[id].status != 0) return;
    AudioManager::Play(engine(), AUDIO::SE_LVUP);
    {
        // The ticket spent is saved with the item it took (a killed process must not give
        // both).
        Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
        // With a refused payment the function leaves before status changes, so the item stays
        // unowned.
        if (!pay.spendTickets(1)) return;
        records.equip->Equips[id].status = 1;
        pay.touch(*records.equip);
    }
    // pay has left its scope and status is already 1 here, so a listener that reads the record
    // finds the item owned.
    main->events().publish(ItemTaken{id, false});
    if (records.data->ChestNum <= 0) {
        if (equipUpgrade) equipUpgrade->ShowList();
    } else {
        MakeDrop();
        CheckDrop();
    }
}

void ChangeDropNum::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void ChangeDropNum::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!records.data || !txt) return;
    // Both lambdas rely on the null checks above, made once; badge is optional and tested on each
    // change.
    num_.observe(
        engine(), [this] { return records.data->ChestNum; },
        [this](const int& v) {
            txt->text = "x " + std::to_string(v);
            if (badge) badge->setActive(v > 0);
        });
}
