// A running game on the headless backend, set up exactly as the app sets itself up.
#pragma once

#include <functional>
#include <string>

#include "app/GameApp.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessGame.h"
#include "save/SaveStore.h"
#include "save/UserData.h"
#include "story/Story.h"
#include "ui/Panel.h"

class SceneGame {
public:
    // prepare runs on a record store over the data folder before the game starts, so a test
    // can begin from any saved state.
    explicit SceneGame(std::function<void(SaveStore&)> prepare = {},
                       HeadlessGame::Config config = {})
        : game(config) {
        if (prepare) {
            SaveStore store(game.dataDir(), cipher(), &game.log());
            prepare(store);
            store.flush();
        }
        handle = setupGame(game.engine(), RunnerOptions{});
    }
    // A builder that missed a required child has turned part of a screen off without a word.
    ~SceneGame() {
        for (const std::string& l : game.log().lines())
            EXPECT_EQ(l.rfind("wiring: ", 0), std::string::npos) << l;
        game.engine().applicationQuit();
    }

    CipherSettings cipher() {
        return {game.settings().get("cipherPassphrase"), game.settings().get("cipherSalt")};
    }

    // From the title straight into the battle, past the opening story (skipped) and, unless
    // asked not to, with the first tutorial closed.
    SceneGame& enterBattle(bool closeTutorial = true) {
        game.loadScene("MainGame");
        game.stepFrames(2);
        // Every story screen that opened (a record at a story stage brings a second one).
        for (Node* r : game.engine().roots())
            for (Story* s : r->getComponentsInChildren<Story>()) s->skip();
        game.stepFrames(1);
        if (closeTutorial && game.node("TutorialCanvas")) {
            game.tap("TutorialCanvas/Panel/Close");
        }
        if (closeTutorial) closeLoginBonus();
        return *this;
    }

    // The login-bonus panel opens once the battle is free; a player closes it to go on.
    SceneGame& closeLoginBonus() {
        game.stepFrames(2);
        Node* panel = game.node("UICanvas/LoginBonus");
        if (panel && panel->activeInHierarchy() && panelIsOpen(panel))
            game.tap("UICanvas/LoginBonus/OK");
        return *this;
    }

    GameMain& main() { return *GameMain::find(game.engine()); }
    Monster& monster() { return *main().mon_object; }
    UserData& data() { return *main().records().data; }
    int sounds(const std::string& name) { return game.audio().playCount(name); }

    HeadlessGame game;
    GameHandle handle;
};
