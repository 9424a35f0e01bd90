// The treasure chest meter with its rushes, and the dimension meter with the two resets.
#include <cmath>
#include <cstdio>

#include "core/GameContext.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "core/common.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "story/FadeManager.h"
#include "ui/Audio.h"
#include "ui/AudioManager.h"

// ---------------------------------------------------------------- chest meter

void GameMain::ChestMeter() {
    if (particle_star) {
        particle_star->node().setActive(true);
        particle_star->play();
    }
    isStarPlay = true;
    // The old value is kept so the slider can move from it: 40 becomes 140 and the bar runs from
    // 40 to 140. The gain is saved only when the slider movement completes.
    int old = data->ChestMeter;
    data->ChestMeter += 100;
    TweenChestSlider(old, data->ChestMeter);
}

// Works out the points needed for the next chest and also stores them, in the slider's maximum and
// in chestRequirement_. Callers depend on that side effect, so it has to run again whenever
// ChestLv changes.
float GameMain::getChestMeter() {
    int L = data->ChestLv;
    float req = 100.0f;
    // Level 1 needs a flat 100, without reductions. Above it the need is (3L + 104)^(L - 1) /
    // 100^(L - 2) in whole numbers: level 2 gives 110, level 3 gives 12769 / 100 = 127. The check
    // also keeps the exponent L - 2 from going negative.
    if (L > 1) {
        BigInteger q =
            BigInteger::Pow(BigInteger(3 * L + 104), L - 1) / BigInteger::Pow(100, L - 2);
        req = q.toFloat();
        // Each held achievement among the first five takes its percentage off what is left, so two
        // of 10 bring 110 to 99 and then to 89.1.
        for (int i = 0; i <= 4; ++i)
            if (achievmentData->held(i) && achievment_master &&
                i < static_cast<int>(achievment_master->achievments.size()))
                req *= (1.0f - static_cast<float>(achievment_master->achievments[i].arg) * 0.01f);
        // Each shop level takes off another 5 %, compounding: level 2 leaves 0.9025 of the need.
        if (data->BPShopLv[7] >= 1) req *= std::pow(0.95f, static_cast<float>(data->BPShopLv[7]));
    }
    if (ChestSlider) ChestSlider->setMaxValue(req);
    chestRequirement_ = req;
    return req;
}

void GameMain::TweenChestSlider(int start, int end) {
    // Without a slider there is nothing to wait for, so the completion step runs at once.
    if (!ChestSlider) {
        CompleteChestSlider();
        return;
    }
    ChestSlider->setValue(static_cast<float>(start));
    engine().tweens().sliderValue(ChestSlider, static_cast<float>(end), 0.5f).onComplete([this] {
        CompleteChestSlider();
    });
}

// Meeting the requirement exactly is enough for a chest. GetChest() starts the slider again with
// the remainder, which leads back here, so one large gain can pay several chests in turn until the
// rest is too small.
void GameMain::CompleteChestSlider() {
    float max = ChestSlider ? ChestSlider->maxValue : chestRequirement_;
    if (max <= static_cast<float>(data->ChestMeter)) GetChest();
    data->SaveUserData();
}

void GameMain::GetChest() {
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    // Read before the level goes up, because getChestMeter() below overwrites it with the next
    // requirement.
    float max = ChestSlider ? ChestSlider->maxValue : chestRequirement_;
    // At level 1, 140 points leave 40. A fractional need is cut down, so 89.1 costs 89; the meter
    // held at least 90 by then and cannot go negative.
    data->ChestMeter -= static_cast<int>(max);
    data->ChestNum += 1;
    data->ChestLv += 1;
    // Sets the requirement of the new level before the slider starts moving towards the remainder.
    getChestMeter();
    TweenChestSlider(0, data->ChestMeter);
    if (chestNum) chestNum->text = "x " + std::to_string(data->ChestNum);
}

// ---------------------------------------------------------------- rushes

void GameMain::startChestBonus() {
    // Expects ChestBonusType to be set already, from 1 to 4: it picks the music, the particles and
    // the length. Types 1 and 3 last 30 seconds, 2 and 4 last 60.
    isChestBonus = true;
    ChestTimerCounter = 0;
    if (fevertext) fevertext->node().setActive(true);
    if (fevercount) fevercount->node().setActive(true);
    bool damage = ChestBonusType == 1 || ChestBonusType == 2;
    ChestTimer = (ChestBonusType == 1 || ChestBonusType == 3) ? 30.0f : 60.0f;
    if (auto* a = AudioManager::Instance(engine()))
        a->PlayBGM(damage ? AUDIO::BGM_DAMAGERUSH : AUDIO::BGM_GOLDRUSH, 0.2f);
    if (ParticleEffect* p = damage ? particle_damage : particle_gold) {
        p->node().setActive(true);
        p->play();
    }
    // "{0:#.##}": 30 shows as 30, 29.5 as 29.5.
    char buf[32];
    // Always printed with two decimals, so the stripping of zeros stops at the point: "30.00"
    // becomes "30." and then "30". Without the decimals, 30 would shrink to 3.
    std::snprintf(buf, sizeof buf, "%.2f", ChestTimer);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (fevercount) fevercount->text = s + "s";
}

void GameMain::finishChestBonus() {
    ChestTimerCounter = 0;
    isChestBonus = false;
    if (fevertext) fevertext->node().setActive(false);
    if (fevercount) fevercount->node().setActive(false);
    // Brings back the stage's own music, which the rush had replaced.
    PlayStageMusicForCurrentStage();
    bool damage = ChestBonusType == 1 || ChestBonusType == 2;
    if (ParticleEffect* p = damage ? particle_damage : particle_gold) {
        p->stop();
        p->node().setActive(false);
    }
    // Cleared last, since the type is still needed above to find the right particles. At 0 the
    // damage and gold formulas no longer receive a rush.
    ChestBonusType = 0;
}

// ---------------------------------------------------------------- dimension

void GameMain::DimengeonMeter(const BigInteger& gold) {
    data->thisGameGold += gold;
    // From dim_base on, each call adds a third of the payment's leading digit, at least 1:
    // 7,500,000 gives 7 / 3 = 2, and 1,200 gives 1. The size of the payment no longer matters, and
    // a call adds 1 to 3 points.
    if (data->thisGameGold >= dim_base) {
        int n = static_cast<int>(gold.decimalLength());
        BigInteger x = gold / BigInteger::Pow(10, n - 1);
        x = x / 3;
        if (x <= BigInteger(0)) x = 1;
        data->dim_val += x;
    } else {
        // Below the base the value is a whole percentage of it: with a base of 1000, 456 gold
        // gives 456 / 10 = 45. A base under 100 would make the divisor zero, hence the check.
        BigInteger per = dim_base / 100;
        data->dim_val = per.isZero() ? BigInteger(0) : data->thisGameGold / per;
    }
    float shown = data->dim_val.toFloat();
    if (DimengeonSlider) {
        DimengeonSlider->setValue(shown);
        shown = DimengeonSlider->value();
    } else {
        shown = std::min(shown, 100.0f);
    }
    // Shows the stored value, not the slider's, so the text can go above 100 %.
    if (NextDimengeonText) NextDimengeonText->text = getDigit(data->dim_val, 0) + "%";
    if (shown >= 100.0f) {
        // The flag is saved as soon as the tutorial opens, so it is shown once.
        if (data->showTutorial3 == 0) {
            engine().instantiate("Prefab/TutorialCanvas3");
            data->showTutorial3 = 1;
            data->SaveUserData();
        }
        if (NextDimengeonButton) NextDimengeonButton->setActive(true);
    } else if (NextDimengeonButton) {
        NextDimengeonButton->setActive(false);
    }
    data->SaveUserData();
}

void GameMain::ShowDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    // What the move is worth: the overflow above 100 % joins the lasting bonus.
    if (Node* gain = DimengeonResetAlert ? DimengeonResetAlert->findPath("Panel/Gain") : nullptr)
        if (auto* t = gain->getComponent<Text>()) {
            // Uses the same sum as DimengeonReset(): a meter at 130 with a bonus of 20 reads 20 to
            // 50. Below 100 the gain is held at 0.
            BigInteger over = data->dim_val - BigInteger(100);
            if (over < BigInteger(0)) over = 0;
            t->text = "次元ボーナス " + getDigit(data->dim_xp, 0) + "% から " +
                      getDigit(data->dim_xp + over, 0) + "% へ";
        }
    // The alert is shown by moving it to the centre and hidden by moving it to x = 3000; its
    // active state is not touched.
    if (DimengeonResetAlert) DimengeonResetAlert->localPosition = {0, 0, 0};
}

void GameMain::CloseDimengeonResetAlert() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (DimengeonResetAlert) DimengeonResetAlert->localPosition = {3000, 0, 0};
}

void GameMain::DimengeonReset() {
    // Below 100 the reset is refused, as the bonus calculation further down would otherwise
    // subtract from dim_xp.
    if (data->dim_val < BigInteger(100)) {
        if (NextDimengeonButton) NextDimengeonButton->setActive(false);
        return;
    }
    for (Tween& t : DiceBounceTweener) t.kill(false);
    DiceBounceTweener.clear();
    // Tweens are stopped before the record changes, because the chest slider's completion reads
    // and saves that record.
    engine().tweens().killAll(false);
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    data->gold = 0;
    data->stage = 1;
    // Has to come before dim_val is cleared: a meter at 130 adds 30 to the lasting bonus. Fields
    // not named in this block, such as BPShopLv, carry over.
    data->dim_xp = data->dim_xp + (data->dim_val - BigInteger(100));
    data->dim_val = 0;
    data->ChestMeter = 0;
    data->ChestNum = 0;
    data->ChestLv = 1;
    data->thisGameGold = 0;
    data->HandLv = {1, 1, 1, 1, 1, 1, 1, 1};
    data->dimengeon += 1;
    data->SaveUserData();
    dice->CreateDiceData(*dice);
    equip->DimengeonReset();
    equip->SaveEquips(*equip);
    // Loaded last, since the new battle scene reads its records back from the store when it wakes.
    if (auto* f = FadeManager::Instance(engine())) f->LoadScene("MainGame", 0.7f);
}

void GameMain::HardReset() {
    engine().tweens().killAll(false);
    // The new user record is assigned over the old one in place, so pointers to it held elsewhere
    // stay valid.
    SaveStore* store = context ? context->store.get() : nullptr;
    *data = UserData(store);
    data->SaveUserData();
    if (mon_object) {
        mon_object->destroyMonster = std::make_unique<DestroyMonster>(store, 0);
        mon_object->destroyMonster->SaveDestroyList();
    }
    // Unlike a dimension reset, this one clears the achievements too and starts the equipment
    // afresh.
    achievmentData->CreateAchievmentList();
    achievmentData->SaveAchievment();
    dice->CreateDiceData(*dice);
    equip->NewEquipData();
    equip->SaveEquips(*equip);
    if (mon_object) mon_object->destroyMonster->SaveDestroyList();
    dice->SaveDiceData(*dice);
    // Goes back to the title, whereas a dimension reset goes straight into a new battle.
    if (auto* f = FadeManager::Instance(engine())) f->LoadScene("title", 0.7f);
}
