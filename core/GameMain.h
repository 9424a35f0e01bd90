// The hub of the battle scene: owns the loaded records, runs the roll timer, dispatches the
// story, tutorial, login and return bonus, and answers the battle formulas by delegating to the
// BattleFormulas it holds.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BattleFormulas.h"
#include "core/BattleHold.h"
#include "core/EventHub.h"
#include "core/GameRecords.h"
#include "core/Hand.h"
#include "core/OverlayScreens.h"
#include "core/Wallet.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"

class Monster;
class ChestMeters;
class DimensionMeters;
class Greeting;
class DiceRollView;
struct GameContext;

class GameMain : public Component {
public:
    GameMain();
    ~GameMain() override;

    // The battle rules, pointed at the records and masters when the scene is created.
    BattleFormulas formulas;

    // The records of the running game (loaded and owned by this hub when the scene wakes) and the
    // master tables (from the app). A screen takes this once, when it wakes, and keeps it.
    const GameRecords& records() const { return records_; }

    // Values of the last roll: faces of dice 0-4 (0 when locked), multiplier values 5-7.
    std::array<int, 8> dices{};
    float RollCounter = 0;
    bool isRollStart = false;
    Monster* mon_object = nullptr;
    // The battle waits (no roll timer, no roll, no stage buttons) while an overlay holds it
    // and after a reset has closed the run.
    bool isEvent() const { return holds_.any() || runClosed_; }
    // A hold on the battle for an overlay screen, let go when the screen closes (BattleHold.h).
    BattleHold holdBattle() { return holds_.take(); }
    // A reset has ended this run: the battle holds, the roll stops and nothing of the run is
    // paid any more.
    void closeRun();
    bool runClosed() const { return runClosed_; }
    // Pending or running chest rush: 1 and 2 damage, 3 and 4 gold, 0 none. The rush itself
    // (its timer and labels) belongs to the chest meter; ask rushRunning().
    int ChestBonusType = 0;
    // Selected multi-buy step of the dice panel, index into formulas.UpgradeMulti.
    int MultiButton = 0;

    GameContext* context = nullptr;     // set by the scene builder
    OverlayScreens* screens = nullptr;  // opens the overlays; set by the scene builder
    // The reward meters the chest and dimension operations below delegate to (rewards/).
    ChestMeters* chestMeters = nullptr;
    DimensionMeters* dimensionMeters = nullptr;
    Greeting* greeting = nullptr;      // the return bonus; set by the scene builder
    DiceRollView* rollView = nullptr;  // shows the roll; set by the scene builder

    // A step of the battle's start, run first in start() in the order given: what a screen
    // draws anew for each battle (the equipment drop offer).
    void atBattleStart(std::function<void()> step) { startSteps_.push_back(std::move(step)); }

    // The hub on the scene object "Canvas", or null outside the battle.
    static GameMain* find(Engine& e);
    // Every spend and credit of the battle's records, saved together per action (Wallet.h).
    Wallet& wallet() { return wallet_; }
    // The battle's outcomes, published once each (GameEvents.h).
    EventHub& events() { return events_; }

    // Scene hooks.
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

    void EventStart(int storyID);
    void ShowTutorial(TutorialScreen which = TutorialScreen::First);

    // Roll and judgement.
    void PushRollDice();
    void BounceDice();
    void RollDice();
    void ShowJudge(Hand role);
    float getRollWeight();
    void DamageText_Single(const std::array<BigInteger, 8>& dmg);
    void DamageText(const BigInteger& damage);

    // Treasure chest meter and rushes.
    void ChestMeter();
    float getChestMeter();
    void TweenChestSlider(int start, int end);
    void CompleteChestSlider();
    void GetChest();
    void startChestBonus();
    void finishChestBonus();
    bool rushRunning() const;

    // Dimension meter and resets.
    void DimengeonMeter(const BigInteger& gold);
    void DimengeonReset();
    void HardReset();
    void ShowDimengeonResetAlert();
    void CloseDimengeonResetAlert();

    // Login and return bonus (their screens live in the reward feature).
    void ShowLoginBonus();
    void ReturnBonus();

    // The formulas (see BattleFormulas.h), under this scene's running rush and multi-buy step.
    BigInteger getMulti(int diceID) { return formulas.getMulti(diceID); }
    BigInteger strengthAt(int diceID, std::int64_t lv) const {
        return formulas.strengthAt(diceID, lv);
    }
    BigInteger getDamage(const BigInteger& d, int i) const { return formulas.getDamage(d, i); }
    BigInteger getDamageMulti(const BigInteger& d, int i) const {
        return formulas.getDamageMulti(d, i);
    }
    BigInteger getTotalDamage(const std::array<BigInteger, 8>& dmg, Hand hand) const {
        return formulas.getTotalDamage(dmg, hand, ChestBonusType);
    }
    BigInteger getHandMulti(int role) const { return formulas.getHandMulti(role); }
    BigInteger getHandPrise(int role, int lv) const { return formulas.getHandPrise(role, lv); }
    const BigInteger& getDicePrise(int diceID, int lv) const {
        return formulas.getDicePrise(diceID, lv);
    }
    BigInteger getDicePriseMulti(int diceID, bool isOverEnable) const {
        return formulas.getDicePriseMulti(diceID, isOverEnable, MultiButton);
    }
    bool dicePriseReady(int diceID) const { return formulas.dicePriseReady(diceID, MultiButton); }
    bool fillDicePrices() const { return formulas.fillDicePrices(); }
    BigInteger getMonsterHP(int id) const { return formulas.getMonsterHP(id); }
    BigInteger getMonsterGold(int id) const { return formulas.getMonsterGold(id); }
    BigInteger getKillReward(const BigInteger& g) const { return formulas.getKillReward(g); }
    BigInteger applyGoldRush(const BigInteger& gold) const {
        return BattleFormulas::applyGoldRush(gold, ChestBonusType);
    }
    float computeRollWeight() const { return formulas.computeRollWeight(); }
    float bounceDuration() const { return formulas.bounceDuration(); }
    Hand judge(const std::array<int, 8>& d) const { return formulas.judge(d); }
    std::string getDigit(const BigInteger& n, int digit) const {
        return formulas.getDigit(n, digit);
    }

    // Stage music of the monster entry at index stage mod 182.
    void PlayStageMusicForCurrentStage();

private:
    // A calendar day that begins during play is greeted as well: the panel opens again once
    // the day the last one opened on is over (at the first moment nothing holds the battle).
    void greetNewDay();
    std::vector<std::function<void()>> startSteps_;
    float RollWeight = 3.0f;  // the interval the roll timer runs to
    bool isShowLoginBonus = false;
    bool isLoginBonusActive = false;
    bool loginBonusOpened_ = false;  // the panel opens once per battle scene, then once a day
    BattleHolds holds_;
    bool runClosed_ = false;
    DateTime loginDayEnd_;  // 23:59:59 of the day the panel last opened on
    RecordSet owned_;       // the records themselves
    GameRecords records_;   // points at them and at the master tables
    Wallet wallet_;         // pays from owned_.user
    EventHub events_;
    Subscription storyRead_;  // the first tutorial follows the opening story
};
