#include "rewards/DimensionReset.h"

#include "core/GameContext.h"
#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/MeterFormulas.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "save/DestroyMonster.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "services/FadeManager.h"
#include "ui/Panel.h"

// ---------------------------------------------------------------- dimension

void DimensionReset::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
    if (NextDimengeonButton) NextDimengeonButton->setActive(false);
    if (!records.data) return;
    dim_base = dim_base * BigInteger::Pow(3, records.data->dimengeon);
    if (dim_text) dim_text->text = main->getDigit(records.data->dim_xp, 0) + "%";
}

void DimensionReset::start() {
    if (main)
        defeats_ = main->events().subscribe<DefeatPaid>(
            [this](const DefeatPaid& e) { moveMeter(e.payment, e.gold); });
}

void DimensionReset::DimengeonMeter(const BigInteger& gold) {
    Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
    moveMeter(pay, gold);
}

void DimensionReset::moveMeter(Wallet::Payment& pay, const BigInteger& gold) {
    UserData& d = pay.user();
    DimensionProgress p = dimensionMeterStep({d.thisGameGold, d.dim_val}, gold, dim_base);
    d.thisGameGold = std::move(p.thisGameGold);
    d.dim_val = std::move(p.dimVal);
    // DimensionMeterView shows the meter and, from 100 % on, the button to the next dimension.
    if (dimensionFull(d.dim_val) && d.showTutorial3 == 0) {
        main->ShowTutorial(TutorialScreen::NextDimension);
        d.showTutorial3 = 1;
    }
}

void DimensionReset::ShowDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    // What the move is worth: the overflow above 100 % joins the lasting bonus.
    if (Node* gain = DimengeonResetAlert ? DimengeonResetAlert->findPath("Panel/Gain") : nullptr)
        if (auto* t = gain->getComponent<Text>()) {
            const UserData& d = *records.data;
            t->text = "次元ボーナス " + main->getDigit(d.dim_xp, 0) + "% から " +
                      main->getDigit(dimensionBonusAfterMove(d.dim_xp, d.dim_val), 0) + "% へ";
        }
    openPanel(DimengeonResetAlert);
}

void DimensionReset::CloseDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    closePanel(DimengeonResetAlert);
}

void DimensionReset::DimengeonReset() {
    if (main->runClosed()) return;  // the move is under way: a second press changes nothing
    if (!dimensionFull(records.data->dim_val)) return;  // the button is hidden below 100 %
    closeRun();
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    // The move keeps the defeat list: the next battle takes it read ahead during the fade.
    if (records.store) DestroyMonster::Prefetch(records.store);
    // The old screen stays as it was while the fade covers it; the records change under the
    // cover, and nothing of the closed run can be paid into them any more.
    moveOn("MainGame", [this] {
        // The dimension, the dice and the equipment change as one.
        Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
        applyDimensionMove(pay.user());
        records.dice->CreateDiceData(*records.dice);
        pay.touch(*records.dice);
        records.equip->DimengeonReset();
        pay.touch(*records.equip);
    });
}

void DimensionReset::closeRun() {
    main->closeRun();  // also holds the battle
    engine().tweens().killAll(false);
}

void DimensionReset::moveOn(const std::string& scene, std::function<void()> change) {
    if (auto* f = FadeManager::Instance(engine())) {
        f->LoadScene(scene, 0.7f, std::move(change));
        return;
    }
    change();
    engine().loadScene(scene);
}

void DimensionReset::HardReset() {
    if (main->runClosed()) return;
    closeRun();
    moveOn("title", [this] {
        SaveStore* store = records.store;
        {
            // Every record starts again, as one.
            Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
            pay.user() = UserData(store);
            if (main->mon_object) {
                // The same list a new game starts with: one zero per stage.
                const int stages =
                    records.monster ? static_cast<int>(records.monster->monsters.size()) : 0;
                main->mon_object->destroyMonster = std::make_unique<DestroyMonster>(store, stages);
                main->mon_object->destroyMonster->setDestroyList();
                pay.touch(*main->mon_object->destroyMonster);
            }
            records.achievmentData->CreateAchievmentList();
            pay.touch(*records.achievmentData);
            records.dice->CreateDiceData(*records.dice);
            pay.touch(*records.dice);
            records.equip->NewEquipData();
            pay.touch(*records.equip);
            // The next start teaches as a new game does: the opening story, then the first
            // tutorial. The other events stay read.
            if (records.storyData && !records.storyData->story_reads.empty()) {
                records.storyData->story_reads[0] = false;
                pay.touch(*records.storyData);
            }
        }
        // Backups of the old run would bring it back after a damaged file: they go too.
        if (store) store->discardOldCopies();
    });
}
