/*
 * Drives a scale pulse on its node from the chest count, checked each frame, with isAnim telling
 * whether a pulse was started and not yet stopped.
 */
#include "upgrades/swordAnima.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "ui/Pulse.h"
#include "upgrades/itemDrop.h"

void swordAnima::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void swordAnima::start() {
    if (!main) main = GameMain::find(engine());
    isAnim = false;
    seq = Sequence();
}

void swordAnima::stopPulse() {
    isAnim = false;
    if (seq) seq.kill(false);
    // A pulse killed midway can leave the node at an in-between scale, so it is reset by hand.
    node().localScale = {1, 1, 1};
}

void swordAnima::update(float) {
    if (!records.data) return;
    int count = itemDrop_ ? itemDrop_->count : 0;
    if (count == 0 && isAnim) stopPulse();
    if (records.data->ChestNum >= 1) {
        if (!isAnim) {
            isAnim = true;
            seq = startPulse(engine(), node(), 1.2f, 0.8f, Ease::InOutCirc, Ease::InOutCirc);
        }
    } else if (isAnim) {
        stopPulse();
    }
}
