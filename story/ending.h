// The ending: a black backdrop fades in under the "ending" music, the credits scroll up (a
// held finger speeds them up), a white cover fades in, and the game goes on one stage further.
// Made from "Prefab/EndingCanvas" when the last story event finishes.
#pragma once

#include "core/BattleHold.h"
#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class GameMain;
class Image;

class ending : public Component {
public:
    static constexpr float kStartY = -1590;
    static constexpr float kEndY = 2270;
    static constexpr float kSpeed = 0.5f;      // canvas units per frame
    static constexpr float kPushBonus = 1.5f;  // added while a finger is held down

    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    Image* bg = nullptr;
    Node* txt = nullptr;
    Image* front = nullptr;
    int status = 0;
    bool isPush = false;
    Vec3 pos;

    void awake() override;
    void update(float dt) override;
    void pointerDown() { isPush = true; }
    void pointerUP() { isPush = false; }
    void TextStart() { status = 3; }
    void FadeInComplete() { status = 2; }

private:
    void FadeOut();
    void Finish();
    Tween tween_;
    BattleHold hold_;  // from creation to the finish
};
