/*
 * Sells boosts for BP and keeps the shop's captions and buttons in step with the record. Buying
 * goes through a wallet payment that takes the BP, raises the level and publishes the purchase;
 * captions are then redrawn directly, while the buttons follow the BP through an observer.
 */
#include "upgrades/BPShop.h"

#include <string>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/ButtonLook.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"

namespace {

// Gives null for a missing button, child or Text; SetCaption checks for it, so a layout may leave
// any of them out.
Text* label(Node* button, const char* name) {
    Node* n = button ? button->child(name) : nullptr;
    return n ? n->getComponent<Text>() : nullptr;
}

}  // namespace

void BPShop::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

int BPShop::level(int id) const { return records.data ? records.data->BPShopLv[id] : 0; }

void BPShop::start() {
    if (!main) main = GameMain::find(engine());
    if (!records.data) return;
    for (int i = 0; i < kBoosts; ++i) SetCaption(i);
    bp_.observe(
        engine(), [this] { return records.data->bp; }, [this](const int&) { SetButton(); });
}

void BPShop::SetCaption(int id) {
    Node* b = buttons[id];
    const int lv = level(id);
    Text* price = label(b, "Text");
    Text* lvText = label(b, "Lv");
    // The current level indexes the price of the next one: at level 3 the price is prise[3], 7 BP.
    // At level 11 no entry is left and the caption turns to MAX.
    if (lv < static_cast<int>(prise.size())) {
        if (price) price->text = std::to_string(prise[lv]);
        if (lvText) lvText->text = "Lv." + std::to_string(lv) + " / 10";
    } else {
        if (price) price->text = "---";
        if (lvText) lvText->text = "Lv.MAX / 10";
    }
}

void BPShop::SetButton() {
    if (!records.data) return;
    for (int i = 0; i < kBoosts; ++i) {
        if (!buttons[i]) continue;
        const int lv = level(i);
        // The level test must come first: at the top level prise[lv] would read past the end of
        // the array.
        const bool can = lv < static_cast<int>(prise.size()) && records.data->bp >= prise[lv];
        setButtonEnabled(buttons[i]->getComponent<Button>(), can);
    }
}

void BPShop::BuyBPItem(int id) {
    if (!main || !records.data || id < 0 || id >= kBoosts) return;
    const int lv = records.data->BPShopLv[id];
    if (lv >= static_cast<int>(prise.size())) return;
    {
        // The inner block ends the payment's lifetime before the captions and dice rows are
        // redrawn.
        Wallet::Payment pay = main->wallet().begin(PayKind::Purchase);
        if (!pay.canSpendBP(prise[lv])) return;
        AudioManager::Play(engine(), AUDIO::SE_LVUP);
        pay.spendBP(prise[lv]);
        pay.user().BPShopLv[id] = lv + 1;  // the BP paid and the level bought saved together
        main->events().publish(LevelBought{LevelBought::What::Boost, id, pay});
    }
    // SetButton is not called here: the BP just spent reaches it through the observer made in
    // start.
    SetCaption(id);
    if (controllerMaster)
        for (DiceController* row : controllerMaster->diceControllers)
            if (row) row->SetView();
}

void BPShop::OpenShop() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    open();
}

void BPShop::CloseShop() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    close();
}
