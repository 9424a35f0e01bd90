// The treasure chest meter and its rushes: each die evolution fills the meter by 100, a full
// meter pays a chest and raises the chest level; a chest's damage or gold rush runs for 30 or
// 60 seconds with its own music and particles. Counts on the hub's record; ChestMeterView
// draws the meter (ChestSlider, chestNum) from requirement() and shownLevel().
#pragma once

#include <optional>

#include "core/EventHub.h"
#include "core/GameRecords.h"
#include "core/RewardMeters.h"
#include "platform/Component.h"

class GameMain;
class ParticleEffect;
class Slider;
class Text;

class TreasureChest : public Component, public ChestMeters {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Slider* ChestSlider = nullptr;              // the meter
    Text* chestNum = nullptr;                   // the chests in stock
    Text* fevertext = nullptr;                  // the rush's caption
    Text* fevercount = nullptr;                 // its seconds left
    ParticleEffect* particle_gold = nullptr;    // while a gold rush runs
    ParticleEffect* particle_damage = nullptr;  // while a damage rush runs
    ParticleEffect* particle_star = nullptr;    // the burst of a filled step
    // The star burst is on and has shown for starCounter seconds.
    bool isStarPlay = false;
    float starCounter = 0;
    // The running rush: its length and the time it has run.
    bool isChestBonus = false;
    float ChestTimer = 0;
    float ChestTimerCounter = 0;

    // The rush labels and particles hidden until a rush starts; each die evolution bought
    // fills the meter.
    void start() override;

    void ChestMeter() override;
    float getChestMeter() override;
    void TweenChestSlider(int start, int end) override;
    void CompleteChestSlider() override;
    void GetChest() override;
    void startChestBonus() override;
    void finishChestBonus() override;
    void updateRush(float dt) override;
    void updateStarBurst(float dt) override;
    bool rushRunning() const override { return isChestBonus; }

    // What the meter must reach at the current chest level (set by getChestMeter).
    float requirement() const { return chestRequirement_; }
    // The level the meter shows: it fills toward the points over half a second.
    float shownLevel() const;

private:
    float chestRequirement_ = 100.0f;
    std::optional<float> filling_;  // the filling level, once the meter first filled
    Subscription evolutions_;
};
