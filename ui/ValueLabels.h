// Labels that follow a value of the player record: gold (with a pop), stage and BP.
#pragma once

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Observer.h"

class GameMain;
class Text;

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

// BP label: follows the player's BP.
class BpLabel : public Component {
public:
    GameMain* main = nullptr;
    void start() override;

private:
    Observer<int> bp_;
};
