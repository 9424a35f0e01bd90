// Tells the player once per run, as a short notice at the top of the screen, that progress
// cannot be saved (the data folder is not writable or the disk is full). The save store keeps
// retrying quietly; the notice does not come back when saving fails again.
#pragma once

#include "platform/Component.h"

class Node;
class SaveStore;

class SaveFailureNotice : public Component {
public:
    static constexpr float kShownSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.4f;

    SaveStore* store = nullptr;
    void update(float dt) override;
    bool shown() const { return shown_; }

private:
    void show();
    bool shown_ = false;
    float age_ = 0;
};
