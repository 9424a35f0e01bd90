/*
 * Plays the button click, then has the Panel base slide the panel in or out.
 */
#include "upgrades/DicePanel.h"

#include "platform/Engine.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

void DicePanel::Show() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    open();
}

void DicePanel::Close() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    close();
}
