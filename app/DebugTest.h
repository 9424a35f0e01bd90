// Debug aids kept in the scene but called by no game operation: letter codes and a gold boost.
// The component is called `test`, the game's own name for it.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameRecords.h"
#include "platform/Component.h"

class GameMain;

class test : public Component {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    void start() override;
    // Lists the letter codes for 0..499 to the log and the child label "Text".
    void ToAscii();
    void GoldTest();
    // The code of i: 0-25 one letter a-z; from 26 on, letter i/26 (a = 1), then i mod 26 (a = 0).
    static std::string code(int i);
};
