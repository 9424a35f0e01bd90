#include "rewards/DimensionReset.h"

#include "core/GameContext.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "services/FadeManager.h"

// ---------------------------------------------------------------- dimension

void DimensionReset::DimengeonMeter(const BigInteger& gold) {
    main->data->thisGameGold += gold;
    if (main->data->thisGameGold >= main->dim_base) {
        int n = static_cast<int>(gold.decimalLength());
        BigInteger x = gold / BigInteger::Pow(10, n - 1);
        x = x / 3;
        if (x <= BigInteger(0)) x = 1;
        main->data->dim_val += x;
    } else {
        BigInteger per = main->dim_base / 100;
        main->data->dim_val = per.isZero() ? BigInteger(0) : main->data->thisGameGold / per;
    }
    float shown = main->data->dim_val.toFloat();
    if (main->DimengeonSlider) {
        main->DimengeonSlider->setValue(shown);
        shown = main->DimengeonSlider->value();
    } else {
        shown = std::min(shown, 100.0f);
    }
    if (main->NextDimengeonText)
        main->NextDimengeonText->text = main->getDigit(main->data->dim_val, 0) + "%";
    if (shown >= 100.0f) {
        if (main->data->showTutorial3 == 0) {
            engine().instantiate("Prefab/TutorialCanvas3");
            main->data->showTutorial3 = 1;
            main->data->SaveUserData();
        }
        if (main->NextDimengeonButton) main->NextDimengeonButton->setActive(true);
    } else if (main->NextDimengeonButton) {
        main->NextDimengeonButton->setActive(false);
    }
    main->data->SaveUserData();
}

void DimensionReset::ShowDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    // What the move is worth: the overflow above 100 % joins the lasting bonus.
    if (Node* gain =
            main->DimengeonResetAlert ? main->DimengeonResetAlert->findPath("Panel/Gain") : nullptr)
        if (auto* t = gain->getComponent<Text>()) {
            BigInteger over = main->data->dim_val - BigInteger(100);
            if (over < BigInteger(0)) over = 0;
            t->text = "次元ボーナス " + main->getDigit(main->data->dim_xp, 0) + "% から " +
                      main->getDigit(main->data->dim_xp + over, 0) + "% へ";
        }
    if (main->DimengeonResetAlert) main->DimengeonResetAlert->localPosition = {0, 0, 0};
}

void DimensionReset::CloseDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (main->DimengeonResetAlert) main->DimengeonResetAlert->localPosition = {3000, 0, 0};
}

void DimensionReset::DimengeonReset() {
    if (main->data->dim_val < BigInteger(100)) {
        if (main->NextDimengeonButton) main->NextDimengeonButton->setActive(false);
        return;
    }
    for (Tween& t : main->DiceBounceTweener) t.kill(false);
    main->DiceBounceTweener.clear();
    engine().tweens().killAll(false);
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    main->data->gold = 0;
    main->data->stage = 1;
    main->data->dim_xp = main->data->dim_xp + (main->data->dim_val - BigInteger(100));
    main->data->dim_val = 0;
    main->data->ChestMeter = 0;
    main->data->ChestNum = 0;
    main->data->ChestLv = 1;
    main->data->thisGameGold = 0;
    main->data->HandLv = {1, 1, 1, 1, 1, 1, 1, 1};
    main->data->dimengeon += 1;
    main->data->SaveUserData();
    main->dice->CreateDiceData(*main->dice);
    main->equip->DimengeonReset();
    main->equip->SaveEquips(*main->equip);
    if (auto* f = FadeManager::Instance(engine())) f->LoadScene("MainGame", 0.7f);
}

void DimensionReset::HardReset() {
    engine().tweens().killAll(false);
    SaveStore* store = main->context ? main->context->store.get() : nullptr;
    *main->data = UserData(store);
    main->data->SaveUserData();
    if (main->mon_object) {
        main->mon_object->destroyMonster = std::make_unique<DestroyMonster>(store, 0);
        main->mon_object->destroyMonster->SaveDestroyList();
    }
    main->achievmentData->CreateAchievmentList();
    main->achievmentData->SaveAchievment();
    main->dice->CreateDiceData(*main->dice);
    main->equip->NewEquipData();
    main->equip->SaveEquips(*main->equip);
    if (main->mon_object) main->mon_object->destroyMonster->SaveDestroyList();
    main->dice->SaveDiceData(*main->dice);
    // Backups of the old run would bring it back after a damaged file: they go too.
    if (store) store->discardOldCopies();
    main->isEvent = true;  // the battle holds while the fade runs, so nothing of it is saved
    if (auto* f = FadeManager::Instance(engine())) f->LoadScene("title", 0.7f);
}
