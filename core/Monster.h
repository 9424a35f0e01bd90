// The monster of the current stage: takes each roll's hit, plays its presentation, loses HP,
// dies, pays the kill reward and brings the next monster; moves between stages.
#pragma once

#include <memory>

#include "core/Hand.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Observer.h"
#include "platform/Tween.h"
#include "save/CollectionRecords.h"

class GameMain;
class Image;
class Slider;
class Text;
class HitEffect;
class GoldGainEffect;

class Monster : public Component {
public:
    GameMain* main = nullptr;
    Image* image = nullptr;
    Slider* hp_slider = nullptr;
    Text* monstername = nullptr;
    Text* hp_text = nullptr;  // HP left in numbers on the bar (optional)
    HitEffect* effect_normal = nullptr;
    HitEffect* effect_power = nullptr;
    HitEffect* effect_sp = nullptr;
    Image* bg_image = nullptr;
    Image* red_filter = nullptr;
    GoldGainEffect* coinmove = nullptr;           // the coin burst
    GoldGainEffect* getGoldAnimation_ = nullptr;  // the gold gain label
    bool isDamage = false;
    int id = 0;
    BigInteger hp_max = 0;
    BigInteger hp = 0;
    BigInteger gold = 0;
    std::unique_ptr<DestroyMonster> destroyMonster;
    Color DestroyColor{1, 0.6f, 0.6f, 1};
    Vec3 monsterScale{0.6f, 0.6f, 1};

    void start() override;

    void Damage(const BigInteger& damage, Hand role);
    void HitEffectComplete(const BigInteger& damage, Hand role);
    void Destroy();
    void DestroyComplete();
    void LoadMonster();
    void PressStageMoveButton(int arg);
    void stageMove(int arg);
    void HpSliderValue();

    // Number of kill rewards paid (a defeat pays once even if hits keep arriving).
    int defeatsPaid() const { return defeatsPaid_; }

private:
    void shake(Node* n, float duration, float strength);
    void flash();
    void fadeIn();  // the next monster appears
    Observer<BigInteger> hpObserver_;
    bool dying_ = false;
    int defeatsPaid_ = 0;
    Vec3 imageHome_;
    bool homesKnown_ = false;
    bool autoAdvance_ = false;
    Sequence deathSeq_;
    Tween fadeIn_;
};
