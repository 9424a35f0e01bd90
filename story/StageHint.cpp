/*
 * Checks the records every frame and starts or stops a pulse on two controls to match, with
 * pulsing_ remembering which state they are in.
 */
#include "story/StageHint.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "ui/Pulse.h"

void StageHint::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

// With the advance off, stage 1 of 2 gives true; stage 2 of 2 gives false, and so does any stage
// once stageMax reaches 11.
bool StageHint::wanted(int stage, int stageMax, bool autoNext) {
    return !autoNext && stageMax > stage && stageMax <= kTeachUpToStage;
}

void StageHint::update(float) {
    if (!main) main = GameMain::find(engine());
    const bool want =
        records.data && !main->isEvent() &&
        wanted(records.data->stage, records.data->stageMax, records.data->AutoNextStage);
    if (!want) {
        if (pulsing_) stop();
        return;
    }
    // Closing a tutorial stops every tween: the pulse starts again.
    if (pulsing_ && arrow_.isActive()) return;
    // Puts both controls back to scale 1, so a pulse cut off midway does not leave its size to the
    // next.
    stop();
    if (nextStage) arrow_ = startPulse(engine(), *nextStage, 1.25f, 0.5f);
    if (autoNext) toggle_ = startPulse(engine(), *autoNext, 1.15f, 0.5f);
    pulsing_ = true;
}

void StageHint::stop() {
    arrow_.kill();
    toggle_.kill();
    arrow_ = Sequence();
    toggle_ = Sequence();
    for (Node* n : {nextStage, autoNext})
        if (n) n->localScale = {1, 1, 1};
    pulsing_ = false;
}
