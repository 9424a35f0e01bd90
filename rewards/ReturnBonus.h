// The return bonus: 60 % of the stage monster's gold for every full ten minutes away, shown in
// the bonus pop-up "おかえりボーナス！". The battle's start-up calls it through Greeting.
#pragma once

#include "core/GameRecords.h"
#include "core/Greeting.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"

class GameMain;
class Node;

class WelcomeBack : public Component, public Greeting {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Node* returnBonus = nullptr;  // the pop-up while it is on screen
    void ReturnBonus() override;
    bool returnBonusShown() const override;
    void raiseReturnBonus() override;
    // Gold for s seconds away at a stage whose monster pays monsterGold; 0 below ten minutes,
    // and never more than kMaxDaysAway are counted (a clock jump of years pays a week).
    static BigInteger amountFor(const BigInteger& monsterGold, std::int64_t seconds);
    static constexpr std::int64_t kMaxDaysAway = 7;
};
