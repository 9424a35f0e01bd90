// Runs the game: parses the command line, picks the backend (window or headless), drives
// frames (real time in the window, fixed steps as fast as possible headless), plays a
// --script, takes --screenshot pictures, writes --audio-dump, quits in order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/DateTime.h"

class Engine;

struct RunnerOptions {
    bool headless = false;
    double seconds = -1;      // < 0: until the window closes
    float dt = 1.0f / 60.0f;  // fixed frame time (headless; window uses vsync time)
    bool dtGiven = false;     // --dt given: the window steps by it too
    std::uint64_t seed = 0;   // 0: from the time of day
    bool seedGiven = false;
    std::string dataDir;  // empty: --data-dir, DICEBATTLE_DATA_DIR, or per-user
    std::string scriptFile;
    std::vector<std::pair<double, std::string>> screenshots;  // game time, PNG path
    std::string audioDump;                                    // WAV path
    std::optional<DateTime> clockStart;                       // --clock "YYYY-MM-DD HH:MM:SS"
    bool autoplay = false;                                    // the automatic player (balance runs)
    bool stats = false;  // frame-time percentiles on stdout at the end of the run
    int windowWidth = 1136, windowHeight = 640;
    bool help = false;  // --help: print runnerUsage() and exit 0

    // Who the program is, set by the program itself (not from the command line).
    std::string windowTitle;  // title of the window
    std::string iconPath;     // window icon, a resource path below the assets
    std::string prefFolder;   // name of the per-user data folder ("" none)
};

// Parses argv. On a bad option returns nullopt and fills *error with one line.
std::optional<RunnerOptions> parseRunnerOptions(int argc, char** argv, std::string* error);
std::string runnerUsage();

// What the game hands back from its set-up: a context kept alive until after quit (saves are
// flushed when it is released) and a one-line summary printed at the end of headless runs.
struct GameHandle {
    std::shared_ptr<void> context;
    std::function<std::string()> summary;
    // Reads a field of the game's record by name for a script's "expect record" line: its
    // value as text, or nullopt when there is no such field (or no record right now).
    std::function<std::optional<std::string>(const std::string& field)> recordField;
    // Writes a prepared record over the saved one before the game's first frame, for a script's
    // "inject" line: text is the file's content; returns what is wrong with it, empty when done.
    std::function<std::string(const std::string& text)> injectRecord;
};
using GameSetup = std::function<GameHandle(Engine&, const RunnerOptions&)>;

// Returns the process exit code.
int runGame(const RunnerOptions& options, const GameSetup& setup);

// Timed input and checks of --script: one command a line, '#' comments:
//   <t> tap <path>            a finger's tap at the centre of the scene object at a path
//                             (e.g. Canvas/Roll), through the hit test
//   <t> click <path>          the object's handler with no hit test (bypasses input)
//   <t> down <x> <y>          pointer pressed at canvas coordinates (top-left origin)
//   <t> up <x> <y>            pointer released
//   <t> pause | resume        application sent to the background / back
//   <t> quit                  orderly quit
//   <t> expect <path> text <value>           the object's label reads value ("..." keeps
//                                            spaces at the ends, \n is a line break)
//   <t> expect <path> active true|false      shown in the hierarchy
//   <t> expect <path> interactable true|false
//   <t> expect <path> alpha <a>              effective opacity, within 0.01
//   <t> expect record <field> <value>        a field of the game's record
//   timeout <seconds>         watchdog: from its time on, a tap or expect waits (later lines
//                             wait with it) until it can be made or holds; at this game time
//                             the run fails. Without it a tap or expect must work at its time.
//   include <file>            the lines of another script (a shared opening) in this place,
//                             with their own times; the file is named from this script's folder
//   inject <file>             before the first frame, a prepared record written over the saved
//                             one (what the file holds is the game's business; see GameHandle)
// A failed line ends the run with one line naming it and a non-zero exit code.
struct ScriptCommand {
    double time = 0;
    std::string verb;
    std::string path;
    float x = 0, y = 0;
    std::string property, value;  // expect
    int line = 0;                 // in the script file
    std::string file;             // the included script the line comes from; empty: the script
};
// Lines that cannot be read are reported in *errors (one line each) and skipped.
// "include" and "inject" lines come back as commands with their file in path, as written.
std::vector<ScriptCommand> parseScript(const std::string& text, std::vector<std::string>* errors);
// Reads the script file and the scripts it includes (each in place of its include line, at
// most 8 deep, never one that is already being read); inject paths come back named from the
// folder of the script that holds them. Files that are not small regular text files and
// lines that cannot be read are reported in *errors.
std::vector<ScriptCommand> loadScript(const std::filesystem::path& file,
                                      std::vector<std::string>* errors);
