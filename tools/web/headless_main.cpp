// The game's headless loop built for Node.js: the same fixed-step run as
// `dicebattle --headless`, to compare WebAssembly's speed with the native program's.
// Usage (from the repository): node build/web/dicebattle_headless.js --seconds 600 --seed 1
//   --data-dir /tmp/x   (assets are read from ./assets)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameApp.h"
#include "platform/Runner.h"
#include "platform/RunnerSession.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = parseRunnerOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    options->headless = true;
    setenv("DICEBATTLE_ASSETS", "assets", 0);
    installQuitSignals();
    return runHeadless(*options, setupGame, "", {});
}
