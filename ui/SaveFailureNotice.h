// Tells the player about their saves as a short notice at the top of the screen: once per run
// that progress cannot be saved (the data folder is not writable or the disk is full; the save
// store keeps retrying quietly and the notice does not come back), and once for each record
// the start had to restore from its backup or begin anew, naming it. Notices wait for each
// other.
#pragma once

#include <deque>
#include <string>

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

    // The player's name of a record's file ("Equips" is "装備").
    static std::string recordName(const std::string& key);

private:
    struct Notice {
        std::string title, body;
    };
    void takeRepairs();
    void show(const Notice& n);
    bool shown_ = false;  // the failure notice came
    bool showing_ = false;
    std::deque<Notice> queue_;
    float age_ = 0;
    float baseY_ = 236;  // the battle's top; the title shows it low, clear of its banner and logo
};
