#include "rewards/DimensionReset.h"

#include "core/GameContext.h"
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
    if (NextDimengeonButton) NextDimengeonButton->setActive(false);
    if (!main || !main->data) return;
    dim_base = dim_base * BigInteger::Pow(3, main->data->dimengeon);
    if (dim_text) dim_text->text = main->getDigit(main->data->dim_xp, 0) + "%";
}

void DimensionReset::DimengeonMeter(const BigInteger& gold) {
    UserData& d = *main->data;
    DimensionProgress p = dimensionMeterStep({d.thisGameGold, d.dim_val}, gold, dim_base);
    d.thisGameGold = std::move(p.thisGameGold);
    d.dim_val = std::move(p.dimVal);
    // DimensionMeterView shows the meter and, from 100 % on, the button to the next dimension.
    if (dimensionFull(d.dim_val) && d.showTutorial3 == 0) {
        main->ShowTutorial(TutorialScreen::NextDimension);
        d.showTutorial3 = 1;
        d.SaveUserData();
    }
    main->data->SaveUserData();
}

void DimensionReset::ShowDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    // What the move is worth: the overflow above 100 % joins the lasting bonus.
    if (Node* gain = DimengeonResetAlert ? DimengeonResetAlert->findPath("Panel/Gain") : nullptr)
        if (auto* t = gain->getComponent<Text>()) {
            const UserData& d = *main->data;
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
    if (!dimensionFull(main->data->dim_val)) return;  // the button is hidden below 100 %
    closeRun();
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    // The move keeps the defeat list: the next battle takes it read ahead during the fade.
    if (main->context && main->context->store) DestroyMonster::Prefetch(main->context->store.get());
    // The old screen stays as it was while the fade covers it; the records change under the
    // cover, and nothing of the closed run can be paid into them any more.
    moveOn("MainGame", [this] {
        applyDimensionMove(*main->data);
        main->data->SaveUserData();
        main->dice->CreateDiceData(*main->dice);
        main->equip->DimengeonReset();
        main->equip->SaveEquips(*main->equip);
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
        SaveStore* store = main->context ? main->context->store.get() : nullptr;
        *main->data = UserData(store);
        main->data->SaveUserData();
        if (main->mon_object) {
            // The same list a new game starts with: one zero per stage.
            const int stages = main->monster ? static_cast<int>(main->monster->monsters.size()) : 0;
            main->mon_object->destroyMonster = std::make_unique<DestroyMonster>(store, stages);
            main->mon_object->destroyMonster->setDestroyList();
            main->mon_object->destroyMonster->SaveDestroyList();
        }
        main->achievmentData->CreateAchievmentList();
        main->achievmentData->SaveAchievment();
        main->dice->CreateDiceData(*main->dice);
        main->equip->NewEquipData();
        main->equip->SaveEquips(*main->equip);
        if (main->mon_object) main->mon_object->destroyMonster->SaveDestroyList();
        main->dice->SaveDiceData(*main->dice);
        // The next start teaches as a new game does: the opening story, then the first
        // tutorial. The other events stay read.
        if (main->storyData && !main->storyData->story_reads.empty()) {
            main->storyData->story_reads[0] = false;
            main->storyData->SaveStoryRead();
        }
        // Backups of the old run would bring it back after a damaged file: they go too.
        if (store) store->discardOldCopies();
    });
}
