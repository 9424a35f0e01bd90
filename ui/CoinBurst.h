// The coin burst of a defeat: up to 11 coins jump out and fly to the gold counter.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/MonsterEffects.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class Image;
class Node;

// One coin of the burst.
class GetCoinMover : public Component {
public:
    Image* image = nullptr;
    std::vector<std::string> sprites;
    Vec3 pos{0, -18, 0};
    Vec3 coinPos{-65, 173, 0};  // used when no target is set
    Node* target = nullptr;     // what the coin flies to (the gold icon)
    Color fade{1, 1, 1, 0};
    Color normal = Color::white();
    void start() override;
    void CoinMove();
    void seq1();
    void seq2();
    void FinishMove();

private:
    Tween stoppable(Tween t);  // a part of the flight that lands the coin when stopped
    Vec3 destination() const;  // the target in the parent's space, else coinPos
    bool flying_ = false;      // between CoinMove and FinishMove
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
