/*
 * Plays the ending as a state machine stepped by update: 0 starts the music and the backdrop fade,
 * 1 waits for it, 2 scrolls the credits, 3 starts the cover, 4 waits for it and 5 is done. A fade
 * moves the state on when it completes, or the next update does so once it finds the fade
 * inactive. The battle is held from waking until the finish.
 */
#include "story/ending.h"

#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

void ending::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
    main = GameMain::find(engine());
    status = 0;
    if (txt) {
        pos = txt->localPosition;
        pos.y = kStartY;
        txt->localPosition = pos;
    }
    if (bg) bg->color = {0, 0, 0, 0};
    if (front) front->color = {1, 1, 1, 0};
    if (main) hold_ = main->holdBattle();
}

void ending::update(float) {
    switch (status) {
        case 0:
            if (auto* a = AudioManager::Instance(engine())) a->PlayBGM(AUDIO::BGM_ENDING);
            status = 1;
            if (bg)
                tween_ = engine().tweens().fade(bg, 1.0f, 2.0f).onComplete([this] { status = 2; });
            else
                status = 2;
            break;
        case 1:
            // A fade stopped from outside (a reset stops every tween) still ends.
            if (!tween_.isActive()) {
                if (bg) bg->color.a = 1;
                status = 2;
            }
            break;
        case 2:
            if (!txt) {
                FadeOut();
                break;
            }
            pos = txt->localPosition;
            // Counted per update, not per second: the 3860 units take 7720 updates at 0.5, or 1930
            // at 2.0 with a finger held throughout.
            pos.y += kSpeed + (isPush ? kPushBonus : 0.0f);
            txt->localPosition = pos;
            if (pos.y >= kEndY) {
                status = 3;
                FadeOut();
            }
            break;
        case 3:
            FadeOut();
            break;
        case 4:
            if (!tween_.isActive()) Finish();
            break;
        default:
            break;
    }
}

void ending::FadeOut() {
    // Set before Finish can run, since Finish sets 5 and a later 4 would undo that.
    status = 4;
    if (front)
        tween_ = engine().tweens().fade(front, 1.0f, 2.0f).onComplete([this] { Finish(); });
    else
        Finish();
}

void ending::Finish() {
    // Both the fade's callback and state 4 can arrive here; the guard keeps the stage from moving
    // twice.
    if (status == 5) return;
    status = 5;
    hold_.release();
    if (main) {
        if (records.data) {
            records.data->isShowEnding = true;
            records.data->SaveUserData();
        }
        if (main->mon_object) main->mon_object->stageMove(1);
        main->PlayStageMusicForCurrentStage();
    }
    node().destroy();
}
