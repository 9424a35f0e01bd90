// One row of the hand upgrade panel: its captions and the purchase its button will make.
#pragma once

#include "platform/BigInteger.h"
#include "platform/Component.h"

class Text;

class comboUpgradeObjectController : public Component {
public:
    Text* multi = nullptr;      // multiplier caption ("144%")
    Text* gold = nullptr;       // price caption
    BigInteger _gold;           // price of the pending purchase
    int EnableLvUpCounter = 0;  // levels the pending purchase buys
};
