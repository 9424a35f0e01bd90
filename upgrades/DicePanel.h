// The dice upgrade panel itself: parked off screen to the right, slid in and out.
#pragma once

#include "ui/Panel.h"

class DicePanel : public Panel {
public:
    DicePanel() { slideSeconds = 0.5f; }

    void Show();
    void Close();
};
