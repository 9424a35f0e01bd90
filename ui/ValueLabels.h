// Labels that follow a value of the player record: gold (with a pop), stage and BP.
#pragma once

#include <string>

#include "core/GameRecords.h"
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
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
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
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Text* txt = nullptr;
    void start() override;

private:
    Observer<int> stage_;
};

// BP counter: its caption ("BP:" unless set) followed by the player's BP, following every
// change. The battle's counter sits beside a BP icon and goes without a caption.
class ChangeBP : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Text* txt = nullptr;
    std::string prefix = "BP:";
    void start() override;

private:
    Observer<int> bp_;
};
