// The battle scene on the headless backend, with handles on the two upgrade panels, for
// tests that press their buttons the way a player would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/GameApp.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "platform/headless/HeadlessGame.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"
#include "ui/Panel.h"
#include "upgrades/ComboUpgrade.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/comboUpgradeObjectController.h"

class PanelScene : public ::testing::Test {
protected:
    HeadlessGame game;
    GameHandle handle;
    GameMain* main = nullptr;

    void SetUp() override {
        RunnerOptions o;
        o.headless = true;
        handle = setupGame(game.engine(), o);
        game.loadScene("MainGame").stepFrames(2);
        main = GameMain::find(game.engine());
        ASSERT_NE(main, nullptr);
        ASSERT_NE(game.node("Canvas/DicePanel"), nullptr);
        ASSERT_NE(game.node("Canvas/ComboPanel"), nullptr);
        if (game.node("EventCanvas")) game.tap("EventCanvas/Skip");  // the opening story
        if (game.node("TutorialCanvas")) game.tap("TutorialCanvas/Panel/Close");
        // The first start's login-bonus panel covers the battle until it is closed.
        game.stepFrames(2);
        if (Node* lb = game.node("UICanvas/LoginBonus"); lb && lb->activeInHierarchy())
            game.tap("UICanvas/LoginBonus/OK");
    }

    // Reloads the battle scene (records come back from the files).
    void reload() {
        game.loadScene("MainGame").stepFrames(2);
        main = GameMain::find(game.engine());
    }

    DiceController& row(int die) {
        return *game.node("Canvas/DicePanel")
                    ->getComponent<DiceControllerMaster>()
                    ->diceControllers[die];
    }
    Dice& die(int i) { return main->records().dice->dices[i]; }
    // Puts die i at a level (unlocked) and redraws its row, as a fresh panel would show it.
    void setDie(int i, std::int64_t lv) {
        die(i).lv = lv;
        die(i).enable = true;
        row(i).buy = false;
        row(i).evolution = false;
        row(i).SetView();
    }
    BigInteger& gold() { return main->records().data->gold; }
    // Price of die i's levels from..to-1, one by one.
    BigInteger priceOf(int i, int from, int to) {
        BigInteger sum = 0;
        for (int lv = from; lv < to; ++lv) sum += main->getDicePrise(i, lv);
        return sum;
    }

    // Taps a button (a frame), so that the sounds it asked for are played.
    void press(const std::string& path) { game.tap(path); }
    // Opens a panel with its entry button, as a player would, unless it is open already.
    void open(const char* panel, const char* entryButton) {
        if (panelIsOpen(game.node(panel))) return;
        press(entryButton);
        game.stepSeconds(0.6);  // the slide in
    }
    void openDice() { open("Canvas/DicePanel", "Canvas/DiceButton"); }
    void openHands() { open("Canvas/ComboPanel", "Canvas/HandButton"); }
    void pressDie(int i) {
        openDice();
        press("Canvas/DicePanel/Row" + std::to_string(i) + "/Button");
    }
    void diceStep(int id) {
        openDice();
        press("Canvas/DicePanel/Selector/Multi" + std::to_string(id));
    }
    void handStep(int id) {
        openHands();
        press("Canvas/ComboPanel/Selector/Multi" + std::to_string(id));
    }
    void pressHand(int hand) {
        openHands();
        press("Canvas/ComboPanel/Row" + std::to_string(hand) + "/Button");
    }
    int sounds(const char* name) { return game.audio().playCount(name); }

    ComboUpgrade& hands() { return *game.node("Canvas/ComboPanel")->getComponent<ComboUpgrade>(); }
    comboUpgradeObjectController& offer(int hand) { return *hands().controller[hand - 1]; }

    // The records as they are on disk now.
    SaveStore& store() { return *gameContext(game.engine())->store; }
    DiceData savedDice() {
        DiceData d(&store());
        d.LoadDiceData();
        return d;
    }
    UserData savedUser() {
        UserData u(&store());
        u.LoadUserData();
        return u;
    }
};
