// The hub of the battle scene: owns the loaded records, runs the roll timer, dispatches the
// story, tutorial, login and return bonus, and carries the battle formulas.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/BattleFormulas.h"
#include "core/GameRecords.h"
#include "core/Hand.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"

class Image;
class Text;
class Slider;
class Toggle;
class ParticleEffect;
class Monster;
class ItemDropOffer;
class ChestMeters;
class DimensionMeters;
class Greeting;
class DiceRollView;
struct GameContext;

class GameMain : public Component, public BattleFormulas {
public:
    GameMain();
    ~GameMain() override;

    // Values of the last roll: faces of dice 0-4 (0 when locked), multiplier values 5-7.
    std::array<int, 8> dices{};
    std::array<Image*, 8> dice_image{};
    std::array<Text*, 3> dice_multi_text{};
    ItemDropOffer* drop = nullptr;             // the equipment drop offer, drawn at the start
    std::array<std::string, 6> dice_sprite{};  // face pictures, index = face - 1
    std::string dice_sprite_null;              // blank face while bouncing
    Text* txtDmg = nullptr;
    Text* txtTotalDmg = nullptr;
    Text* textRole = nullptr;
    Slider* RollSlider = nullptr;
    float RollWeight = 3.0f;
    float RollCounter = 0;
    bool isRollStart = false;
    Text* dim_text = nullptr;
    Text* gold_text = nullptr;
    Node* NextDimengeonButton = nullptr;
    Monster* mon_object = nullptr;
    Slider* ChestSlider = nullptr;
    Node* DimengeonResetAlert = nullptr;
    BigInteger dim_base = 1500000;
    Toggle* tgl_AutoNextStage = nullptr;
    float ChestTimerCounter = 0;
    bool isChestBonus = false;
    float ChestTimer = 0;
    Text* fevertext = nullptr;
    Text* fevercount = nullptr;
    ParticleEffect* particle_gold = nullptr;
    ParticleEffect* particle_star = nullptr;
    ParticleEffect* particle_damage = nullptr;
    Toggle* DebugSW = nullptr;
    bool debugSW = false;
    bool isEvent = false;
    // A reset has ended this run: the battle holds and nothing of it is paid any more.
    bool runClosed = false;
    bool isShowLoginBonus = false;
    std::string loginbonus;  // template path of the login bonus panel
    Node* returnBonus = nullptr;
    float starCounter = 0;
    std::vector<Tween> DiceBounceTweener;
    StoryData* storyData = nullptr;
    Slider* DimengeonSlider = nullptr;
    Text* NextDimengeonText = nullptr;
    Text* chestNum = nullptr;
    bool isStarPlay = false;
    // Pending or running chest rush: 1 and 2 damage, 3 and 4 gold, 0 none.
    int ChestBonusType = 0;
    // Selected multi-buy step of the dice panel, index into UpgradeMulti.
    int MultiButton = 0;
    Vec3 ScaleSmall{0.6f, 0.6f, 0.6f};
    Color fontCol = Color::white();

    GameContext* context = nullptr;  // set by the scene builder
    // The reward meters the chest and dimension operations below delegate to (rewards/).
    ChestMeters* chestMeters = nullptr;
    DimensionMeters* dimensionMeters = nullptr;
    Greeting* greeting = nullptr;      // the return bonus; set by the scene builder
    DiceRollView* rollView = nullptr;  // shows the roll; set by the scene builder

    // The hub on the scene object "Canvas", or null outside the battle.
    static GameMain* find(Engine& e);

    // Scene hooks.
    void awake() override;
    void start() override;
    void update(float dt) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

    void EventStart(int storyID);
    void ShowTutorial();
    void tglDebugSW();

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

    // Dimension meter and resets.
    void DimengeonMeter(const BigInteger& gold);
    void DimengeonReset();
    void HardReset();
    void ShowDimengeonResetAlert();
    void CloseDimengeonResetAlert();

    // Login and return bonus (their screens live in the reward feature).
    void ShowLoginBonus();
    void ReturnBonus();

    // The formulas under this scene's running rush and selected multi-buy step.
    using BattleFormulas::getDicePriseMulti;
    using BattleFormulas::getTotalDamage;
    BigInteger getTotalDamage(const std::array<BigInteger, 8>& dmg, Hand hand) const {
        return getTotalDamage(dmg, hand, ChestBonusType);
    }
    BigInteger getDicePriseMulti(int diceID, bool isOverEnable) const {
        return getDicePriseMulti(diceID, isOverEnable, MultiButton);
    }
    BigInteger applyGoldRush(const BigInteger& gold) const {
        return BattleFormulas::applyGoldRush(gold, ChestBonusType);
    }

    // Stage music of the monster entry at index stage mod 182.
    void PlayStageMusicForCurrentStage();

private:
    bool isLoginBonusActive = false;
    GameRecords records_;  // what data, dice, equip, achievmentData and storyData point at
};
