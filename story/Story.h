// The story event screen: a dimmed backdrop, one character picture, a message window that
// types its text, and a fade panel for scene breaks. Made from "Prefab/EventCanvas" by
// GameMain::EventStart; takes its event's entries from the "story" script when it starts
// (read ahead when the builder gives it the script, else read then).
#pragma once

#include <string>
#include <vector>

#include "core/BattleHold.h"
#include "core/GameRecords.h"
#include "core/StoryPlayer.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "story/StoryScript.h"

class GameMain;
class Image;
class Text;
class CanvasGroup;
class eventMessage;

class Story : public StoryPlayer {
public:
    using Event = StoryEvent;

    int count = 0;  // index of the next entry to read
    Image* eventChar = nullptr;
    Image* FadePanel = nullptr;
    std::vector<Event> events;
    eventMessage* eventmessage = nullptr;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    // The script read ahead (kept by whoever builds the screen); null: read when it starts.
    const StoryBook* book = nullptr;
    void awake() override;
    Image* bg = nullptr;
    Color col_normal{0.55f, 0.55f, 0.55f, 0.7f};
    Color col_stage{0.78f, 0.78f, 0.82f, 1};     // the stage's picture behind an event
    Color col_backdrop{0.12f, 0.12f, 0.18f, 1};  // when there is no stage picture
    CanvasGroup* canvasGroup = nullptr;
    bool isShowEnding = false;
    float counter = 0;  // seconds hidden

    void StartEvent() override;
    void EventStart();
    void story_read();
    void NextStory();
    void skip();
    void storyreadBefore();
    void Fade_In();
    void Fade();
    void fadeComplete();
    void FinishEvent();
    void CompleteEvent();
    void update(float dt) override;

    // Reading has begun (the opening fade is over) and the screen is not closing: the
    // controls act only then, so a tap during a fade can neither read an entry twice nor
    // finish the event twice.
    bool acceptsInput() const;
    bool fading() const { return fade_.isActive(); }
    bool finishing() const { return finishing_; }
    bool hidden() const { return hidden_; }
    // The entry on screen, when it is one that only the skip control leaves ("bg" or
    // another type the reader does not know).
    bool holding() const;

private:
    Tween open_, fade_, close_;
    BattleHold hold_;  // from the start to the finish of the event
    bool reading_ = false;
    bool finishing_ = false;
    bool hidden_ = false;
    void showPicture(const std::string& name);
    void setStage();   // the backdrop: the battle's place, opaque
    void whileDark();  // a fade's own picture, shown while the fade panel covers the screen
};

// The message window: types the message one character per 0.05 s, a tap completes it, the
// next tap goes on.
class eventMessage : public Component {
public:
    std::string msg;
    std::string cache;
    int msgCounter = 0;
    float counter = 0.05f;
    float timer = 0;
    bool isShowMsg = false;
    Text* txt = nullptr;
    Story* story = nullptr;

    void ShowMessage(const std::string& message);
    void ShowMsgNest();
    void update(float dt) override;
};
