// A switch on screen that shows a setting kept in the record: it follows the record whoever
// changes it (this switch, the options screen, the automatic player) without calling its own
// handlers, so nobody writes another screen's switch.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Observer.h"

class Toggle;

class SettingSwitch : public Component {
public:
    Toggle* toggle = nullptr;
    std::function<bool()> read;  // the setting, read once per frame

    void start() override;

private:
    Observer<bool> setting_;
};
