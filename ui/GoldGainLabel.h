// The gold a defeat paid, rising and fading over the monster.
#pragma once

#include "core/MonsterEffects.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class GameMain;
class Text;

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

private:
    bool playing_ = false;  // between StartAnimation and CompleteAnimation
};
