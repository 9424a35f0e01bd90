// Entry point: reads the command line and runs the game in a window or headless.
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "platform/Runner.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = parseRunnerOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "dicebattle: %s\n%s", error.c_str(), runnerUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(runnerUsage().c_str(), stdout);
        return 0;
    }
    options->windowTitle = "ダイスバトル";
    options->iconPath = "pictures/ui/icon_dice.png";
    options->prefFolder = "dicebattle";
    return runGame(*options, setupGame);
}
