/*
 * Turns evolutions bought into chest points and runs the timed rushes. A LevelBought event leads
 * to ChestMeter, which adds the step and starts the half-second filling; the end of that animation
 * calls CompleteChestSlider, which pays through GetChest if the meter is full, and GetChest starts
 * the next filling from 0. The record is thus ahead of the picture, and filling_ holds only what
 * is shown. The rush and the star burst run apart from this: updateRush and updateStarBurst move
 * them on by dt, and a rush is asked for by setting main->ChestBonusType.
 */
#include "rewards/TreasureChest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/MeterFormulas.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "save/Saturating.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

// ---------------------------------------------------------------- chest meter

void TreasureChest::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void TreasureChest::ChestMeter() {
    if (particle_star) {
        particle_star->node().setActive(true);
        particle_star->play();
    }
    // starCounter is not reset here, so a step made during a running burst does not lengthen it: a
    // second step at 1.5 s still sees the burst end at 2 s.
    isStarPlay = true;
    int old = records.data->ChestMeter;
    records.data->ChestMeter = saturating::add(records.data->ChestMeter, kChestStep);
    TweenChestSlider(old, records.data->ChestMeter);
}

float TreasureChest::getChestMeter() {
    // The discounts of the first five achievements the player holds, in order.
    std::vector<int> discounts;
    const Achievment_Master* master = records.achievment_master;
    // At level 1 the list stays empty, whatever the player holds.
    if (records.data->ChestLv > 1 && records.achievmentData && master)
        for (int i = 0; i <= 4 && i < static_cast<int>(master->achievments.size()); ++i)
            if (records.achievmentData->held(i)) discounts.push_back(master->achievments[i].arg);
    chestRequirement_ =
        chestRequirement(records.data->ChestLv, discounts, records.data->BPShopLv[7]);
    return chestRequirement_;
}

float TreasureChest::shownLevel() const {
    return filling_.value_or(static_cast<float>(records.data->ChestMeter));
}

void TreasureChest::TweenChestSlider(int start, int end) {
    // The meter shows no more than the requirement, as a slider would.
    auto shown = [this](float v) { return std::min(v, chestRequirement_); };
    // Set before the tween is made, because the tween's getter reads shownLevel. With a
    // requirement of 250, a step from 200 to 300 stops at 250 on screen while the record keeps
    // 300.
    filling_ = shown(static_cast<float>(start));
    engine()
        .tweens()
        .floatTo([this] { return shownLevel(); }, [this, shown](float v) { filling_ = shown(v); },
                 static_cast<float>(end), 0.5f, &node())
        .onComplete([this] { CompleteChestSlider(); });
}

void TreasureChest::CompleteChestSlider() {
    // The meter's step was saved with the evolution that made it: a meter still short of its
    // chest has nothing more to save (at the far end evolutions come many a second). A chest
    // paid is saved with the meter and level it took.
    if (!records.data || !chestFull(records.data->ChestMeter, chestRequirement_)) return;
    // The payment stays open until the function returns, so what GetChest writes falls inside it.
    Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
    pay.user();
    GetChest();
}

void TreasureChest::GetChest() {
    AudioManager::Play(engine(), AUDIO::SE_GETACHIEVMENT);
    UserData& d = *records.data;
    ChestProgress p = chestLevelUp({d.ChestMeter, d.ChestNum, d.ChestLv}, chestRequirement_);
    d.ChestMeter = p.meter;
    d.ChestNum = p.num;
    d.ChestLv = p.lv;
    // Comes after the new level is stored, since the requirement is worked out from it, and before
    // the tween, which caps at the requirement. If the points left still fill the new meter, the
    // tween's end pays another chest.
    getChestMeter();
    TweenChestSlider(0, records.data->ChestMeter);
}

// ---------------------------------------------------------------- rushes

void TreasureChest::start() {
    for (ParticleEffect* p : {particle_damage, particle_gold}) {
        if (!p) continue;
        p->stop();
        p->clear();
        p->node().setActive(false);
    }
    if (main)
        evolutions_ = main->events().subscribe<LevelBought>([this](const LevelBought& e) {
            if (e.what != LevelBought::What::Evolution) return;
            e.payment.user();  // the meter's step is saved with the evolution bought
            ChestMeter();
        });
    if (fevertext) fevertext->node().setActive(false);
    if (fevercount) fevercount->node().setActive(false);
}

void TreasureChest::startChestBonus() {
    isChestBonus = true;
    ChestTimerCounter = 0;
    if (fevertext) fevertext->node().setActive(true);
    if (fevercount) fevercount->node().setActive(true);
    // Types 1 and 2 are damage rushes of 30 and 60 seconds, 3 is a gold rush of 30, and a higher
    // number is a gold rush of 60.
    bool damage = main->ChestBonusType == 1 || main->ChestBonusType == 2;
    ChestTimer = (main->ChestBonusType == 1 || main->ChestBonusType == 3) ? 30.0f : 60.0f;
    if (auto* a = AudioManager::Instance(engine()))
        a->PlayBGM(damage ? AUDIO::BGM_DAMAGERUSH : AUDIO::BGM_GOLDRUSH, 0.2f);
    if (ParticleEffect* p = damage ? particle_damage : particle_gold) {
        p->node().setActive(true);
        p->play();
    }
    // "{0:#.##}": 30 shows as 30, 29.5 as 29.5.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", ChestTimer);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (fevercount) fevercount->text = s + "s";
}

void TreasureChest::finishChestBonus() {
    ChestTimerCounter = 0;
    isChestBonus = false;
    if (fevertext) fevertext->node().setActive(false);
    if (fevercount) fevercount->node().setActive(false);
    main->PlayStageMusicForCurrentStage();
    bool damage = main->ChestBonusType == 1 || main->ChestBonusType == 2;
    if (ParticleEffect* p = damage ? particle_damage : particle_gold) {
        p->stop();
        p->node().setActive(false);
    }
    // Cleared last, as the choice of particles above reads it. Left at 1 or more, the next
    // updateRush would start the rush again.
    main->ChestBonusType = 0;
}

void TreasureChest::updateRush(float dt) {
    if (main->ChestBonusType >= 1 && !isChestBonus) startChestBonus();
    if (!isChestBonus) return;
    if (ChestTimerCounter < ChestTimer) {
        ChestTimerCounter += dt;
        float left = ChestTimer - ChestTimerCounter;
        if (fevercount) {
            // "{0:#.00}": no leading zero below one second.
            char buf[32];
            // The last frame can overshoot: 0.01 s left and a dt of 0.02 would give -0.01, shown
            // as .00s.
            std::snprintf(buf, sizeof buf, "%.2f", std::max(0.0f, left));
            std::string s = buf;
            if (s.rfind("0.", 0) == 0) s.erase(0, 1);
            fevercount->text = s + "s";
        }
    }
    if (ChestTimerCounter >= ChestTimer) finishChestBonus();
}

void TreasureChest::updateStarBurst(float dt) {
    if (!isStarPlay) return;
    starCounter += dt;
    if (starCounter < 2.0f) return;
    isStarPlay = false;
    if (particle_star) {
        particle_star->stop();
        particle_star->node().setActive(false);
    }
    starCounter = 0;
}
