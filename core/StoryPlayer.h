// What the battle needs from a story screen made from "Prefab/EventCanvas": which event to
// play and the call that starts it. The story feature's screen derives from this.
#pragma once

#include "platform/Component.h"

class StoryPlayer : public Component {
public:
    int storyID = 0;
    virtual void StartEvent() = 0;
};
