// The dice upgrade panel itself: parked off screen to the right, slid in and out.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class DicePanel : public Component {
public:
    Vec3 shownPosition{0, 0, 0};
    Vec3 parkedPosition{3000, 0, 0};
    float slideSeconds = 0.5f;

    void Show();
    void Close();

private:
    void slideTo(Vec3 to);
    Tween slide_;
};
