// The part of a run shared by the window and the headless loop: where the data and assets
// are, the services of the engine, the --script player, screenshots, the clock, and the
// orderly quit.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/FrameStats.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runner.h"
#include "platform/ScriptPlayer.h"
#include "platform/System.h"

// The data folder: --data-dir, else $DICEBATTLE_DATA_DIR, else `perUser` (the platform's
// per-user folder; may be empty). Created when missing; nullopt with *error when it cannot be.
std::optional<std::filesystem::path> resolveDataFolder(const RunnerOptions& o,
                                                       const std::string& perUser,
                                                       std::string* error);
// The assets folder: $DICEBATTLE_ASSETS alone when it is set, else <exe dir>/../../assets
// (build/<name>/dicebattle in the repository), else <exe dir>/../share/dicebattle/assets (an
// installed layout), else ./assets, else <exe dir>/assets. The first holding layouts/ wins; *why
// says which rule picked it, or where it looked when none did.
std::optional<std::filesystem::path> findAssetsRoot(const std::filesystem::path& exeDir,
                                                    std::string* why);
// Folder of the running executable (from /proc/self/exe), or the current folder.
std::filesystem::path executableDir();

// "Now" = the start (the --clock value or the local time at start) plus elapsed seconds,
// which the loop sets from game time (headless) or real time (window).
class RunnerClock : public Clock {
public:
    explicit RunnerClock(DateTime start) : start_(start) {}
    static DateTime localNow();
    void setElapsed(double seconds) { elapsed_ = seconds; }
    DateTime now() const override;

private:
    DateTime start_;
    double elapsed_ = 0;
};

// SIGINT, SIGTERM and SIGHUP only raise a flag; the loops poll it and quit in order.
void installQuitSignals();
bool quitSignalled();

class GameSession;
class FolderLock;
// The headless loop: fixed frame time, as fast as possible, then the summary line on stdout.
// `makeAudio` may supply a device instead of the recording one (e.g. one that writes
// --audio-dump); it may be empty or return null.
using AudioFactory = std::function<std::unique_ptr<AudioDevice>(Log&)>;
int runHeadless(const RunnerOptions& o, const GameSetup& setup, const std::string& perUserData,
                const AudioFactory& makeAudio);

class GameSession {
public:
    // The work a frame that loads a scene does (seconds).
    static constexpr double kLoadSliceSeconds = 0.003;
    // With --stats, frames whose work is longer than this are logged with their parts.
    static constexpr double kLongFrameSeconds = 0.016;
    // Resolves the data and assets folders and opens a session on them; prints why and
    // returns null when that fails.
    static std::unique_ptr<GameSession> open(const RunnerOptions& o,
                                             const std::string& perUserData);
    struct Backends {
        Renderer* renderer;
        AudioDevice* audio;
        Vec2 screenResolution;
        bool realTimeClock;  // the clock follows the wall clock instead of game time
    };
    // Sets up the log, prefs, settings, clock and script; the backends come with attach().
    GameSession(const RunnerOptions& o, const std::filesystem::path& data,
                const std::filesystem::path& assets, Settings settings);
    ~GameSession();
    // Creates resources and the engine on the backends, which must outlive shutdown().
    void attach(Backends b);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Log& log() { return *log_; }
    Settings& settings() { return *settings_; }
    const std::filesystem::path& assets() const { return assets_; }
    Engine& engine() { return *engine_; }

    // Runs the game's set-up (scenes, first scene). Returns false when it threw.
    bool start(const GameSetup& setup);
    // One frame: due script commands, step, audio, render, due screenshots. Returns false
    // when the run should end (--seconds reached, script quit, the game asked to quit).
    // `draw` false leaves the picture out (a step of several between two shown frames).
    bool frame(float dt, bool draw = true);
    // applicationQuit, then the game's context is released so its saves are flushed.
    void quit();
    // quit(), then the engine and its scene go, before the backends do.
    void shutdown();
    // The game's one-line summary, taken at quit.
    const std::string& gameSummary() const { return summary_; }
    // A frame threw or a screenshot could not be written: the run exits non-zero.
    bool failed() const { return failed_; }
    std::uint64_t frames() const { return frames_; }
    // A line of the --script failed (already printed); the run exits with code 3.
    bool scriptFailed() const { return scriptFailed_; }
    // Time of the game's work in each frame (a wait for the display's refresh excluded).
    const FrameStats& frameStats() const { return stats_; }

private:
    // Writes the script's prepared records over the saved ones; false (error_ says why) on one
    // that the game refuses.
    bool injectRecords();
    std::unique_ptr<FolderLock> lock_;  // released last, after the saves are flushed
    RunnerOptions options_;
    std::filesystem::path data_, assets_;
    Backends backends_{};
    std::string error_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<DesktopSystemInfo> system_;
    std::unique_ptr<RunnerClock> clock_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptPlayer> script_;
    std::vector<std::string> injects_;  // prepared records of the script, in order
    GameHandle game_;
    std::vector<std::pair<double, std::string>> shots_;  // pending, by time
    std::chrono::steady_clock::time_point wallStart_;
    std::uint64_t frames_ = 0;
    FrameStats stats_;
    bool statsPrinted_ = false;
    std::string summary_;
    bool quitDone_ = false;
    bool scriptFailed_ = false;
    bool failed_ = false;
};
