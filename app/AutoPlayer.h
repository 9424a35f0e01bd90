// The automatic player of balance runs (--autoplay): presses start on the title, closes
// tutorials, reads through story events, taps the roll button now and then, spends gold on the
// upgrade with the best expected damage gain per gold, takes the best item a chest offers and
// spends BP on items and BP shop boosts, through the same operations a player's buttons call.
// Logs when it first reaches the milestone stages, so runs can be compared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/Component.h"

class BPShop;
class ComboUpgrade;
class DiceControllerMaster;
class DimensionReset;
class equip_buyItem;
class itemDrop;
class GameMain;

class AutoStart : public Component {
public:
    void update(float dt) override;

private:
    float waited_ = 0;
    bool pressed_ = false;
};

class AutoPlayer : public Component {
public:
    float tapInterval = 1.0f;  // seconds between the player's own taps
    float stuckSeconds = 45;   // a fight this long sends the player back to farm
    float farmSeconds = 40;    // farming time before trying the next stage again

    void start() override;
    void update(float dt) override;

private:
    void closeOverlays();
    void spendGold();
    // Takes the best item offered for each chest and spends BP on items and boosts.
    void useChestsAndBp();
    // How much an item of slot would multiply the play's progress now (1: nothing).
    double itemValue(int slot) const;
    double valueOfEffect(int slot) const;
    void manageStages(float dt);
    void logAchievments();  // each goal as it unlocks, with the BP it paid
    // Strength factor of a die at a level, by the game's own rule, for weighing upgrades.
    double strength(int die, std::int64_t lv) const;
    struct KeptStrength {
        int die = -1;
        std::int64_t lv = 0;
        double value = 0;
    };
    // One place per (level, die) pair, by its low bits: the levels a think weighs (each die's,
    // the next, a multiplier die's run to its tenth) never share one.
    mutable std::array<KeptStrength, 256> strengths_{};
    GameMain* main_ = nullptr;
    DimensionReset* dimension_ = nullptr;  // its button shows when a move is possible
    DiceControllerMaster* master_ = nullptr;
    ComboUpgrade* combo_ = nullptr;
    bool shopsFound_ = false;
    itemDrop* drop_ = nullptr;
    equip_buyItem* shop_ = nullptr;
    BPShop* boosts_ = nullptr;
    float tapTimer_ = 0;
    float thinkTimer_ = 0;
    float overlayTimer_ = 0;
    float equipTimer_ = 0;
    float fightTime_ = 0;
    float farmTime_ = -1;  // < 0: not farming
    int lastStage_ = 0;
    int diceSeen_ = 1;
    int lastStageMax_ = 0;
    int lastChestLv_ = 1;
    double lastProgressTime_ = 0;
    double runStart_ = 0;  // game time at which this dimension's run began
    std::vector<bool> achievmentsSeen_;
    std::vector<bool> heldBefore_;  // the flags as logAchievments last looked at them
};
