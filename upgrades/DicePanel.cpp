#include "upgrades/DicePanel.h"

#include "platform/Engine.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

void DicePanel::Show() { slideTo(shownPosition); }

void DicePanel::Close() { slideTo(parkedPosition); }

void DicePanel::slideTo(Vec3 to) {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    slide_.kill();
    slide_ = engine().tweens().move(&node(), to, slideSeconds).ease(Ease::OutCirc);
}
