/*
 * Copies the observed setting into the toggle silently; without a read function nothing is
 * observed.
 */
#include "ui/SettingSwitch.h"

#include "platform/Engine.h"
#include "platform/Widgets.h"

void SettingSwitch::start() {
    if (!read) return;
    setting_.observe(engine(), read, [this](const bool& on) {
        if (toggle) toggle->setIsOnWithoutNotify(on);
    });
}
