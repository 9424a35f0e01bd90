// A gentle endless pulse for a die picture (or anything that should invite a tap).
#pragma once

#include "platform/Component.h"

class DiceAnimation : public Component {
public:
    void start() override;
};
