// A battle scene whose "story" script is the test's own: the real assets folder, seen through
// links, with story.txt replaced. The opening story is marked read unless asked otherwise, so
// a test starts the event it wants with GameMain::EventStart.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameContext.h"
#include "platform/headless/HeadlessGame.h"
#include "save/CollectionRecords.h"
#include "story/Story.h"
#include "tests/scene/SceneFixture.h"

// Builds a fresh assets folder and returns its path; the caller has to remove it. The process id
// keeps parallel test runs apart, and the counter separates several calls within one process.
inline std::filesystem::path assetsWithScript(const std::string& script) {
    namespace fs = std::filesystem;
    static int n = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("db-story-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // An earlier process may have had the same id and left its folder behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // story.txt must not be linked: the write below would go through the link and overwrite the
    // real script.
    for (const auto& e : fs::directory_iterator(defaultAssetsDir()))
        if (e.path().filename() != "story.txt")
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
    std::ofstream(dir / "story.txt", std::ios::binary) << script;
    return dir;
}

class StoryGame {
public:
    explicit StoryGame(const std::string& script, bool openingRead = true,
                       std::function<void(SaveStore&)> prepare = {})
        : assets_(assetsWithScript(script)),
          g(
              [&](SaveStore& st) {
                  StoryData sd(&st);
                  sd.LoadStoryRead();
                  // With openingRead false this flag and showTutorial stay at their first-run
                  // values, so the opening story plays when the scene loads.
                  sd.story_reads[0] = openingRead;
                  sd.SaveStoryRead();
                  UserData u(&st);
                  u.LoadUserData();
                  u.showTutorial = openingRead ? 2 : 0;
                  u.SaveUserData();
                  // Runs last, so whatever it saves wins over the defaults above, such as a test
                  // setting showTutorial to 2 with the opening unread.
                  if (prepare) prepare(st);
              },
              config(assets_)) {
        g.game.loadScene("MainGame");
        g.game.stepFrames(2);
    }
    // Deletes the links themselves, not the real assets they point to.
    ~StoryGame() { std::filesystem::remove_all(assets_); }

    static HeadlessGame::Config config(const std::filesystem::path& a) {
        HeadlessGame::Config c;
        c.assets = a;
        return c;
    }

    // Null while no event screen exists. The helpers below use the result unchecked, so they need
    // an open event.
    Story* story() {
        Node* n = g.game.node("EventCanvas");
        return n ? n->getComponent<Story>() : nullptr;
    }
    // Starts an event and waits out the opening fade.
    Story& start(int id) {
        // The event must still be unread: a read one does not start, and there would be no story
        // to return.
        g.main().EventStart(id);
        g.game.stepSeconds(0.8);
        return *story();
    }
    void tap() { g.game.tap("EventCanvas/Window"); }
    void typeOut() {
        // The limit of 600 frames ends the wait even if typing never does.
        for (int i = 0; i < 600 && story()->eventmessage->isShowMsg; ++i) g.game.stepFrames(1);
    }
    std::string shown() { return story()->eventmessage->txt->text; }
    const std::filesystem::path& assets() const { return assets_; }
    StoryData savedFlags() {
        // Pending writes go to disk first; the second store then reads the same folder, so the
        // flags are the saved ones and not those in memory.
        g.main().context->store->flush();
        SaveStore st(g.game.dataDir(), g.cipher(), &g.game.log());
        StoryData sd(&st);
        sd.LoadStoryRead();
        return sd;
    }

private:
    // Declared before g because members are built in this order and g's configuration reads this
    // path.
    std::filesystem::path assets_;

public:
    SceneGame g;
};
