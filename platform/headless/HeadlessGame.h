// Test harness: an engine on the headless backend with fixed frame time, seed, clock and a
// data folder of its own. Register scenes and templates on engine(), then step and look:
//   HeadlessGame game;
//   game.engine().registerScene("main", build);
//   game.loadScene("main").stepFrames(2);
//   EXPECT_EQ(game.textAt("Canvas/Top/StageLabel"), "182");
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/headless/Clocks.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/headless/HeadlessSystemInfo.h"

struct HeadlessGameConfig {
    std::uint64_t seed = 1;
    float dt = 1.0f / 60;
    std::filesystem::path dataDir;       // empty: a fresh temporary folder, removed at the end
    std::optional<DateTime> clockStart;  // default 2026-01-01 12:00:00
    std::filesystem::path assets;        // default: $DICEBATTLE_SOURCE_DIR/assets, else found
                                         // above the working folder or the executable
    bool echoLog = false;                // log lines also to standard error
};

// A tap that a finger could not make; what() names the node and the reason.
struct TapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessGame {
public:
    using Config = HeadlessGameConfig;

    explicit HeadlessGame(Config c = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return *engine_; }
    Log& log() { return *log_; }
    HeadlessAudio& audio() { return audio_; }
    HeadlessRenderer& renderer() { return renderer_; }
    Clock& clock() { return clock_; }
    GameTimeClock& gameClock() { return clock_; }
    Prefs& prefs() { return *prefs_; }
    Settings& settings() { return settings_; }
    Resources& resources() { return *resources_; }
    HeadlessSystemInfo& system() { return system_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assets() const { return assets_; }
    float dt() const { return dt_; }

    // Loads a scene by name (at once before the first frame, else at the end of the next).
    HeadlessGame& loadScene(const std::string& name);
    // Each frame: engine step, audio and clock advance by dt, render.
    HeadlessGame& stepFrames(int n);
    HeadlessGame& stepSeconds(double s);  // whole frames covering s seconds
    // Taps the node at a path as a finger would: one frame in which a press and a release at
    // its centre go through the engine's pointer queue and hit test. Throws TapError naming
    // the node that would take the press when it is not this one (covered, off screen,
    // inactive, missing), so a test cannot press what a player could not.
    HeadlessGame& tap(const std::string& path);
    // Calls the handler of the node at a path with no hit test (see Engine::clickPath): only
    // for tests that mean to bypass input; a scene test presses buttons with tap().
    bool click(const std::string& path);
    // Text of the node at a path; "" when there is no such node or it has no Text.
    std::string textAt(const std::string& path);
    Node* node(const std::string& path);

private:
    std::filesystem::path dataDir_, assets_;
    bool ownDataDir_ = false;
    float dt_;
    std::unique_ptr<Log> log_;
    HeadlessRenderer renderer_;
    HeadlessAudio audio_;
    GameTimeClock clock_;
    HeadlessSystemInfo system_;
    Settings settings_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Engine> engine_;  // last: goes first, while the services still exist
};

// The assets folder used when none is given (see Config::assets); empty when not found.
std::filesystem::path defaultAssetsDir();
