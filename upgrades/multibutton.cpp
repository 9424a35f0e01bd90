/*
 * Applies the chosen buying step: the hub gets it, the dice views refresh, the highlight slides
 * and the record is saved. start passes the saved step through MultiButtonMove, the same path as a
 * button press, so restoring also plays the sound and saves. Both clamp the step to the entries of
 * UpgradeMulti.
 */
#include "upgrades/multibutton.h"

#include <algorithm>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"

namespace {
constexpr float kSlideSeconds = 0.5f;
}

void multibutton::awake() {
    if (!gamemain) gamemain = GameMain::find(engine());
    if (gamemain) records = gamemain->records();
}

void multibutton::start() {
    if (!gamemain) gamemain = GameMain::find(engine());
    if (!records.data) return;
    // The highlight starts under the hub's own start value; the saved step then slides it.
    if (btn) {
        Node& n = btn->node();
        // Steps lie 75 apart from -150 on, so step 0 gives -150 and step 3 gives 75; y is kept.
        n.localPosition = {highlightX(gamemain->MultiButton), n.localPosition.y, 0};
    }
    const int last = static_cast<int>(gamemain->formulas.UpgradeMulti.size()) - 1;
    gamemain->MultiButton = std::clamp(records.data->multibutton, 0, last);
    MultiButtonMove(gamemain->MultiButton);
}

void multibutton::MultiButtonMove(int id) {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (!records.data) return;
    const int last = static_cast<int>(gamemain->formulas.UpgradeMulti.size()) - 1;
    id = std::clamp(id, 0, last);
    // Set before the refresh, so a SetView that reads the hub's step gets the new one.
    gamemain->MultiButton = id;
    if (dicemaster && records.dice) {
        const auto& dices = records.dice->dices;
        for (std::size_t i = 0; i < dicemaster->diceControllers.size() && i < dices.size(); ++i)
            if (dices[i].enable && dicemaster->diceControllers[i])
                dicemaster->diceControllers[i]->SetView();
    }
    if (btn) {
        // Ends a slide still running, or two tweens would move x at once.
        slide_.kill();
        pos = {highlightX(id), btn->node().localPosition.y, 0};
        slide_ = engine().tweens().moveX(&btn->node(), pos.x, kSlideSeconds).ease(Ease::OutCirc);
    }
    records.data->multibutton = id;
    records.data->SaveUserData();
}
