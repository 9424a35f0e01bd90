// The small pieces that keep the main screen alive: labels that follow gold and stage,
// floating gold text, the coin burst, hit effects, the sword pulse, language labels and
// the star effect sequence.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Hand.h"
#include "core/MonsterEffects.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Observer.h"
#include "platform/Tween.h"

class GameMain;
class Monster;
class Text;
class Image;

// Gold label: follows the player's gold and pops on each change.
class ChangeGold : public Component {
public:
    GameMain* main = nullptr;
    Text* txt = nullptr;
    Vec3 scaleBIG{1.7f, 2.3f, 0};
    Vec3 scaleNORMAL{1.5f, 1.5f, 0};
    void start() override;
    std::string setString(const BigInteger& x);
    void AnimGoldString();

private:
    Observer<BigInteger> gold_;
};

// Stage label: the plain stage number.
class ChangeStage : public Component {
public:
    GameMain* main = nullptr;
    Text* txt = nullptr;
    void start() override;

private:
    Observer<int> stage_;
};

// "+<gold>G" rising and fading over the monster.
class getGoldAnimation : public Component, public GoldGainEffect {
public:
    GameMain* main = nullptr;
    Text* txt = nullptr;
    Vec3 startPos{0, -12.5f, 0};
    Color col = Color::white();
    void start() override;
    void StartAnimation(const BigInteger& gold);
    void showGold(const BigInteger& gold) override { StartAnimation(gold); }
    void CompleteAnimation();
};

// One coin of the burst.
class GetCoinMover : public Component {
public:
    Image* image = nullptr;
    std::vector<std::string> sprites;
    Vec3 pos{0, -18, 0};
    Vec3 coinPos{-65, 173, 0};
    Color fade{1, 1, 1, 0};
    Color normal = Color::white();
    void start() override;
    void CoinMove();
    void seq1();
    void seq2();
    void FinishMove();

private:
    Tween stoppable(Tween t);  // a part of the flight that lands the coin when stopped
};

// Burst of up to 11 coins, more for bigger amounts.
class CoinMoverController : public Component, public GoldGainEffect {
public:
    std::vector<GetCoinMover*> coins;
    std::array<BigInteger, 10> moveCoins;
    CoinMoverController();
    void StartCoin(const BigInteger& getGold);
    void showGold(const BigInteger& gold) override { StartCoin(gold); }
    // How many coins an amount starts (0 for 0, then 1 to 11).
    int coinCount(const BigInteger& getGold) const;
};

// A hit effect: the slash animation, whose key frames start the impact and deliver the hit.
class effect_slash : public Component, public HitEffect {
public:
    effect_slash* hit = nullptr;
    BigInteger damage = 0;
    Hand role = Hand::none;
    Monster* monster = nullptr;
    void awake() override;
    // Keeps the hit to deliver and starts the slash.
    void play(const BigInteger& d, Hand r) override {
        damage = d;
        role = r;
        startEffect();
    }
    void startEffect();
    void startEffect_hit();
    void endEffect();
    void endEffect_Hit();
};

// A label whose text follows the device language.
class TextLocalize : public Component {
public:
    std::string jpn;
    std::string eng;
    void awake() override;
};

// Shows a few star effects one after another.
class starFxController : public Component {
public:
    std::vector<Node*> starFX;
    int ea = 3;
    int currentEa = 0;
    float delay = 0.3f;
    float currentDelay = 0;
    bool isEnd = false;
    int idStar = 0;
    void start() override;
    void update(float dt) override;
    void restart();
};

// Picks which star effect templates play.
class vfxController : public Component {
public:
    std::array<std::vector<std::string>, 5> starFxPrefabs;  // starFx01Prefabs .. starFx05Prefabs
    std::vector<Node*> DesStarFxObjs;
    std::vector<std::string> bgFxPrefabs;
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentLevel = 3;
    int currentBgFx = 1;
    void start() override;
    void PlayStarFX();
    void ChangedStarImage(int i);
    void ChangedStarFX(int i);
    void ChangedLevel(int i);
    void ChangedBgFx(int i);
};

// BP label: follows the player's BP.
class BpLabel : public Component {
public:
    GameMain* main = nullptr;
    void start() override;

private:
    Observer<int> bp_;
};
