/*
 * Prices and sells hand levels for gold. ViewInfo works out each row's offer, a level count and
 * its total price, and stores both in the row; ComboLvUp later charges and grants exactly that
 * pair. Choosing another step therefore has to run ViewInfo again for the rows, as MultiButtonMove
 * does.
 */
#include "upgrades/ComboUpgrade.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "save/Saturating.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/comboUpgradeObjectController.h"

namespace {
constexpr float kSlideSeconds = 0.5f;
}

void ComboUpgrade::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void ComboUpgrade::start() {
    if (!main) main = GameMain::find(engine());
    slideHighlight(MultiButton);
    for (int id = 0; id < static_cast<int>(controller.size()); ++id) ViewInfo(id);
}

void ComboUpgrade::playSE(const char* name) { AudioManager::Play(engine(), name); }

void ComboUpgrade::slideHighlight(int id) {
    if (!btn) return;
    pos = {highlightX(id), btn->node().localPosition.y, 0};
    // Ends the slide under way, so that two quick presses do not leave two tweens pulling the
    // highlight to different places.
    highlightSlide_.kill();
    highlightSlide_ =
        engine().tweens().moveX(&btn->node(), pos.x, kSlideSeconds).ease(Ease::OutCirc);
}

void ComboUpgrade::ShowComboUpgrade() {
    playSE(AUDIO::SE_BUTTON);
    open();
}

void ComboUpgrade::CloseComboUpgrade() {
    playSE(AUDIO::SE_BUTTON);
    close();
}

void ComboUpgrade::ViewInfo(int id) {
    if (!records.data || id < 0 || id >= static_cast<int>(controller.size())) return;
    comboUpgradeObjectController* row = controller[id];
    if (!row) return;
    const int step = std::clamp(MultiButton, 0, static_cast<int>(LvUpCount.size()) - 1);
    const int count = LvUpCount[step];
    // Rows count from 0 and hands from 1, so row 0 shows the level and prices of hand 1.
    const int hand = id + 1;
    const int L = records.data->HandLv[hand];
    const BigInteger& inHand = records.data->gold;

    row->EnableLvUpCounter = count;
    BigInteger total = 0;
    for (int i = 0; i < count; ++i) {
        const BigInteger p = main->getHandPrise(hand, L + i);
        // The as-many-as-possible step offers only what the gold pays for right now.
        if (step == 3 && total + p > inHand) {
            row->EnableLvUpCounter = i;
            break;
        }
        total += p;
    }
    row->_gold = total;
    if (row->gold) row->gold->text = main->getDigit(total, 0);
    if (row->multi) row->multi->text = main->getDigit(main->getHandMulti(hand), 0) + "%";
}

void ComboUpgrade::ComboLvUp(int ComboID) {
    const int id = ComboID - 1;
    if (!records.data || id < 0 || id >= static_cast<int>(controller.size())) return;
    comboUpgradeObjectController* row = controller[id];
    if (!row) return;
    {
        Wallet::Payment pay = main->wallet().begin(PayKind::Purchase);
        // The stored price and EnableLvUpCounter belong together; changing one without the other
        // would sell the levels at a wrong price.
        if (!pay.canSpendGold(row->_gold)) return;
        playSE(AUDIO::SE_LVUP);
        pay.spendGold(row->_gold);
        int& lv = pay.user().HandLv[ComboID];
        // Saturating, so a level near the top of int stays at the limit instead of overflowing.
        lv = saturating::add(lv, row->EnableLvUpCounter);
        main->events().publish(LevelBought{LevelBought::What::Hand, ComboID, pay});
    }
    // The row's next levels start from the new level, so its stored offer has to be worked out
    // again before another press.
    ViewInfo(id);
}

void ComboUpgrade::MultiButtonMove(int id) {
    playSE(AUDIO::SE_BUTTON);
    // Clamped because the step indexes LvUpCount: an id of 5 selects step 3, the last one.
    MultiButton = std::clamp(id, 0, static_cast<int>(LvUpCount.size()) - 1);
    slideHighlight(MultiButton);
    for (int row = 0; row < static_cast<int>(controller.size()); ++row) ViewInfo(row);
}
