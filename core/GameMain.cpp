/*
 * Runs the battle scene from waking to shutdown. awake() loads the records and points the wallet,
 * the formulas and the shared tables at them; start() then settles the opening story and the time
 * away, and update() drives the roll timer that ends in BounceDice(). While isEvent() is true the
 * frame stops early, so overlays and a closed run hold the timer, the rush and the greetings
 * together. Pausing and quitting store the last login time that the next start() measures from.
 * Chest and dimension calls are passed on to the meter objects.
 */
#include "core/GameMain.h"

#include <algorithm>

#include "core/Absence.h"
#include "core/DiceRollView.h"
#include "core/GameContext.h"
#include "core/GameEvents.h"
#include "core/Greeting.h"
#include "core/Monster.h"
#include "core/RewardMeters.h"
#include "core/StageMusic.h"
#include "platform/Engine.h"
#include "save/SaveStore.h"
#include "services/AudioManager.h"

GameMain::GameMain() = default;

// Null both when there is no object named "Canvas" and when that object carries no GameMain.
GameMain* GameMain::find(Engine& e) {
    Node* canvas = e.find("Canvas");
    return canvas ? canvas->getComponent<GameMain>() : nullptr;
}
GameMain::~GameMain() = default;

// ---------------------------------------------------------------- creation and first frame

void GameMain::awake() {
    // Without a context the store is null, the achievement count is 0 and the master tables stay
    // unset.
    SaveStore* store = context ? context->store.get() : nullptr;
    int achievCount = context ? static_cast<int>(context->achievments.achievments.size()) : 0;
    // Has to come first: records_, the wallet and the formulas only hold pointers to what is
    // loaded here.
    owned_.load(store, achievCount);
    records_.data = owned_.user.get();
    records_.achievmentData = owned_.achievments.get();
    records_.dice = owned_.dice.get();
    records_.equip = owned_.equip.get();
    records_.storyData = owned_.story.get();
    records_.store = store;
    wallet_.point(records_.data, store);
    // Story 0 read to its end opens the first tutorial, unless showTutorial is already set. The
    // subscription member is declared after events_, so it is destroyed before the hub it belongs
    // to.
    storyRead_ = events_.subscribe<StoryRead>([this](const StoryRead& e) {
        if (e.story == 0 && records_.data->showTutorial == 0) ShowTutorial();
    });
    // Paired with releaseRecord() in onDestroy().
    if (auto* a = engine().findComponent<AudioManager>()) a->useRecord(records_.data);

    if (context) {
        records_.monster = &context->monsters;
        records_.achievment_master = &context->achievments;
        records_.itemData = &context->items;
        formulas.limitLog = &engine().log();
    }
    UserData* data = records_.data;
    const MonsterData* monster = records_.monster;
    // The formulas share the very objects in records_, so a level bought in a record counts in the
    // next calculation without any copying.
    formulas.data = data;
    formulas.dice = records_.dice;
    formulas.equip = records_.equip;
    formulas.achievmentData = records_.achievmentData;
    formulas.achievment_master = records_.achievment_master;
    formulas.itemData = records_.itemData;
    formulas.monster = monster;
    if (mon_object) {
        int monsterCount = monster ? static_cast<int>(monster->monsters.size()) : 0;
        mon_object->destroyMonster = std::make_unique<DestroyMonster>(store, monsterCount);
        mon_object->destroyMonster->LoadDestroyList();
    }

    // Starting gold, paid once: level 3 of this shop entry gives 300. The flag is cleared only
    // when something is paid, so a player at level 0 can still receive it at a later battle start.
    // start() saves the result.
    if (data->first && data->BPShopLv[4] >= 1) {
        data->gold += BigInteger(100) * BigInteger(data->BPShopLv[4]);
        data->first = false;
    }
    // Shows the field's initial 3 seconds; the real interval is first worked out in update().
    if (rollView) rollView->showRollInterval(RollWeight);
}

void GameMain::start() {
    // These steps run before any meter, story or bonus, in the order they were added.
    for (const auto& step : startSteps_) step();
    DimengeonMeter(0);

    UserData& data = *records_.data;
    // A new record's start-time text already holds the earliest date, so that date also
    // counts as "not set": otherwise the start of the game would never be recorded.
    if (data._GameStartTime.empty() || data.GameStartTime == DateTime::MinValue())
        data.GameStartTime = engine().clock().now();

    getChestMeter();  // the chest meter's view draws it from here on

    // Saves the start time and the starting gold from awake() before the story can open.
    data.SaveUserData();
    if (records_.storyData && !records_.storyData->read(0)) EventStart(0);

    // The cases differ only in the return bonus, which a first launch does not get.
    // isShowLoginBonus is false by default, so update() goes on to ask for the login panel after
    // each of them.
    switch (absenceSince(data.LastLoginDate, engine().clock().now())) {
        case Absence::FirstLaunch:
            isShowLoginBonus = false;
            break;
        case Absence::NewDay:
            isShowLoginBonus = false;
            ReturnBonus();
            break;
        case Absence::SameDay:
            ReturnBonus();
            break;
    }
}

// ---------------------------------------------------------------- every frame

void GameMain::update(float dt) {
    if (rollView) rollView->refreshDiceRow();
    // The counter keeps its value during a hold, so the roll resumes where it stopped. Clearing
    // isRollStart lets a new roll begin afterwards.
    if (isEvent()) {
        isRollStart = false;
        return;
    }
    RollCounter += dt;
    if (rollView) rollView->showRollTime(RollCounter);
    // Worked out anew each frame, so a change to the interval already applies to the wait in
    // progress.
    RollWeight = getRollWeight();
    // While a roll is under way the counter runs on past the interval, and the next roll starts on
    // the first frame after isRollStart clears. The excess is dropped: 3.02 against 3.0 restarts
    // from 0, not 0.02.
    if (RollCounter >= RollWeight && !isRollStart) {
        RollCounter = 0;
        if (rollView) rollView->showRollTime(0);
        BounceDice();
    }

    if (chestMeters) chestMeters->updateRush(dt);

    // The return bonus shows first; the login panel follows once it has gone.
    const bool returnShown = greeting && greeting->returnBonusShown();
    // Taken once; with both flags set, later frames go to greetNewDay() instead. The day's end is
    // noted before the panel opens, as greetNewDay() compares against it.
    if (!isShowLoginBonus && !isLoginBonusActive && !returnShown) {
        isShowLoginBonus = true;
        isLoginBonusActive = true;
        loginDayEnd_ = engine().clock().now().endOfDay();
        ShowLoginBonus();
    } else if (isLoginBonusActive && !returnShown) {
        greetNewDay();
    }
    if (chestMeters) chestMeters->updateStarBurst(dt);
    if (greeting) greeting->raiseReturnBonus();
    // A panel opened earlier in this same frame may have taken a hold, so the roll flag is cleared
    // now and not a frame later.
    if (isEvent()) isRollStart = false;
}

// Coming back to the foreground changes nothing here. The later of the two times is kept: with
// 20:00 stored and the clock set back to 18:00, 20:00 stays.
void GameMain::onApplicationPause(bool paused) {
    UserData* data = records_.data;
    if (!paused || !data) return;
    // A phone app in the background is usually ended without a quit: the time away is
    // measured from here, as from a quit.
    data->LastLoginDate = std::max(data->LastLoginDate, engine().clock().now());
    data->SaveUserData();
    // Flushed after the save, so that the new login time is part of what gets written.
    if (context && context->store) context->store->flush();
    engine().log().line("Pause()");
}

void GameMain::onApplicationQuit() {
    UserData* data = records_.data;
    if (!data) return;
    // A clock set back never moves the last login back: that would pay the same days again.
    data->LastLoginDate = std::max(data->LastLoginDate, engine().clock().now());
    data->SaveUserData();
    if (context && context->store) context->store->flush();
    engine().log().line("Quit");
}

// runClosed_ is not cleared again here, so isEvent() stays true and update() returns early from
// now on.
void GameMain::closeRun() {
    runClosed_ = true;
    if (rollView) rollView->stopBounce();
}

void GameMain::onDestroy() {
    // The sound service outlives this scene; it must not keep pointing at this record.
    if (auto* a = engine().findComponent<AudioManager>()) a->releaseRecord(records_.data);
}

// ---------------------------------------------------------------- events and tutorial

void GameMain::EventStart(int storyID) {
    // A story already read is skipped, so asking for it again does no harm. The read flag is not
    // set here but when the story ends.
    if (!records_.storyData || records_.storyData->read(storyID)) return;
    // The story screen holds the battle from its start (a template without one holds nothing).
    if (screens) screens->openStory(storyID);
}

void GameMain::ShowTutorial(TutorialScreen which) {
    if (screens) screens->openTutorial(which);
}

// ---------------------------------------------------------------- login and return bonus

void GameMain::ShowLoginBonus() {
    // The flag is set only if the panel really opened; greetNewDay() does nothing until then.
    if (!loginBonusOpened_ && screens && screens->openLoginBonus()) loginBonusOpened_ = true;
}

void GameMain::greetNewDay() {
    if (!loginBonusOpened_ || !screens) return;
    const DateTime now = engine().clock().now();
    // The day's last second still counts as the same day. After a panel opened at 14:00, the next
    // one is due once the clock passes 23:59:59.
    if (now <= loginDayEnd_) return;
    // Never over a panel the player has not closed yet.
    if (Node* open = engine().findPath("UICanvas/LoginBonus"); open && open->activeInHierarchy())
        return;
    // Moved on before opening, so a panel that fails to open is not tried again every frame. Being
    // taken from the current time, it gives one greeting even if several midnights have passed.
    loginDayEnd_ = now.endOfDay();
    screens->openLoginBonus();
}

void GameMain::ReturnBonus() {
    if (greeting) greeting->ReturnBonus();
}

// ---------------------------------------------------------------- reward meters (rewards/)

void GameMain::ChestMeter() {
    // This call and the forwards below do nothing when their meter object is not set; the two that
    // return a value have a fallback.
    if (chestMeters) chestMeters->ChestMeter();
}
// Falls back to a requirement of 100 when there is no chest meter.
float GameMain::getChestMeter() { return chestMeters ? chestMeters->getChestMeter() : 100.0f; }
void GameMain::TweenChestSlider(int start, int end) {
    if (chestMeters) chestMeters->TweenChestSlider(start, end);
}
void GameMain::CompleteChestSlider() {
    if (chestMeters) chestMeters->CompleteChestSlider();
}
void GameMain::GetChest() {
    if (chestMeters) chestMeters->GetChest();
}
void GameMain::startChestBonus() {
    if (chestMeters) chestMeters->startChestBonus();
}
void GameMain::finishChestBonus() {
    if (chestMeters) chestMeters->finishChestBonus();
}
bool GameMain::rushRunning() const { return chestMeters && chestMeters->rushRunning(); }
void GameMain::DimengeonMeter(const BigInteger& gold) {
    if (dimensionMeters) dimensionMeters->DimengeonMeter(gold);
}
void GameMain::DimengeonReset() {
    if (dimensionMeters) dimensionMeters->DimengeonReset();
}
void GameMain::HardReset() {
    if (dimensionMeters) dimensionMeters->HardReset();
}
void GameMain::ShowDimengeonResetAlert() {
    if (dimensionMeters) dimensionMeters->ShowDimengeonResetAlert();
}
void GameMain::CloseDimengeonResetAlert() {
    if (dimensionMeters) dimensionMeters->CloseDimengeonResetAlert();
}

void GameMain::PlayStageMusicForCurrentStage() {
    if (!records_.monster) return;
    std::string clip = stageMusic(*records_.monster, records_.data->stage);
    // With no clip for the stage, the music already playing goes on.
    if (clip.empty()) return;
    if (auto* a = AudioManager::Instance(engine())) a->PlayBGM(clip, 0.2f);
}
