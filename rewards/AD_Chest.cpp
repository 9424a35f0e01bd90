/*
 * Runs a chest through a cycle of waiting, open, video and payment, driven by update. The counter
 * grows each frame until it reaches a randomly drawn wait, and enableChest then lets ShowADAlert
 * open the offer. ShowAD starts the video and raises isPlayMovie; from then on update polls the ad
 * service's videoFinished flag instead of taking a callback. Once both are set, getChest draws and
 * pays a reward, and DisableChest closes the chest and draws the next wait.
 */
#include "rewards/AD_Chest.h"

#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "rewards/RewardPopup.h"
#include "services/AdService.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "ui/Panel.h"

void AD_Chest::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void AD_Chest::start() {
    ad_ = AdService::find(engine());
    if (!main) main = GameMain::find(engine());
    ChestEnableCounter = static_cast<float>(engine().random().range(160, 260));
    isPlayMovie = false;
    isChestEnable = false;
    if (particle) {
        particle->stop();
        particle->clear();
        particle->node().setActive(false);
    }
    if (chest) {
        chest->setPicture(chest_close);
        chest->color = Color{0.75f, 0.75f, 0.8f, 0.85f};  // resting: dimmed until it opens
    }
    closePanel(showADAlert);
}

void AD_Chest::update(float dt) {
    counter += dt;
    // The counter keeps growing while the chest is open, so isChestEnable is what stops
    // enableChest from running again, hop and all, on each frame.
    if (counter >= ChestEnableCounter && !isChestEnable) enableChest();
    if (isPlayMovie && ad_ && ad_->videoFinished) getChest();
}

void AD_Chest::enableChest() {
    isChestEnable = true;
    if (particle) {
        particle->node().setActive(true);
        particle->play();
    }
    if (chest) {
        chest->setPicture(chest_open);
        chest->color = Color::white();
        // A little hop says the chest is ready.
        Node& n = chest->node();
        engine().tweens().jump(&n, n.localPosition, 14, 2, 0.6f);
    }
}

void AD_Chest::ShowADAlert() {
    if (!isChestEnable) return;
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    openPanel(showADAlert);
}

void AD_Chest::ShowAD() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    // The video may end in a rush of either kind: its music made ready meanwhile.
    if (auto* a = AudioManager::Instance(engine())) {
        a->PrepareBGM(AUDIO::BGM_DAMAGERUSH);
        a->PrepareBGM(AUDIO::BGM_GOLDRUSH);
    }
    isPlayMovie = true;
    if (ad_) ad_->PlayRewardedVideo();
}

void AD_Chest::CancelADAlert() { closePanel(showADAlert); }

std::string AD_Chest::applyOutcome(int r, int count) {
    // Saved once the reward is paid (with the chest's whole payment when inside it).
    Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
    switch (r) {
        case 0: {
            // With no monster the amount is 0; a monster worth 250 gold pays 25000.
            BigInteger amount =
                (main->mon_object ? main->mon_object->gold : BigInteger(0)) * BigInteger(100);
            pay.creditGold(amount);  // not the run's gold: the dimension target ignores it
            return "+ " + main->getDigit(amount, 0) + "G！";
        }
        case 1:
            pay.creditTickets(count);
            return "宝箱 " + std::to_string(count) + "個！";
        case 2:
            pay.creditBP(count);
            return "BP+" + std::to_string(count) + "！";
        // Outcomes 3 to 6 credit nothing to pay: they only set ChestBonusType to 1 to 4, and count
        // is ignored.
        case 3:
            main->ChestBonusType = 1;
            return "30秒間 ダメージ10倍！";
        case 4:
            main->ChestBonusType = 2;
            return "60秒間 ダメージ5倍！";
        case 5:
            main->ChestBonusType = 3;
            return "30秒間 ゴールド10倍！";
        default:
            main->ChestBonusType = 4;
            return "60秒間 ゴールド5倍！";
    }
}

void AD_Chest::getChest() {
    // Both flags drop before the early return below, or update would call this again on the next
    // frame.
    isPlayMovie = false;
    if (ad_) ad_->videoFinished = false;
    if (!records.data) return;
    // The upper bound is exclusive: r is 0 to 6, tickets 1 to 3, BP 1 to 10. For the other
    // outcomes count stays 0.
    int r = engine().random().range(0, 7);
    int count = 0;
    if (r == 1) count = engine().random().range(1, 4);
    if (r == 2) count = engine().random().range(1, 11);
    {
        Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
        std::string info = applyOutcome(r, count);
        AudioManager::Play(engine(), AUDIO::SE_GETCOIN);
        if (Node* ui = engine().find("UICanvas"))
            ShowRewardPopup(engine(), *ui, RewardPopupVariant::Bonus, "ボーナス獲得！", info, "",
                            4.0f);
    }
    CancelADAlert();
    DisableChest();
}

void AD_Chest::DisableChest() {
    if (particle) {
        particle->stop();
        particle->node().setActive(false);
    }
    if (chest) {
        chest->setPicture(chest_close);
        chest->color = Color{0.75f, 0.75f, 0.8f, 0.85f};
    }
    isChestEnable = false;
    // Time ran on while the chest was open: opened at 200 s and paid at 230, an unreset counter
    // would already pass a new wait of 180 and reopen the chest at once.
    counter = 0;
    ChestEnableCounter = static_cast<float>(engine().random().range(160, 260));
}
