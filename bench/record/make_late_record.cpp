// Writes the late-game record of bench/LateRecord.h into a data folder, for runs such as
//   dicebattle_late_record /tmp/late && dicebattle --data-dir /tmp/late --stats --autoplay
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LateRecord.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dicebattle_late_record DATA_DIR\n");
        return 2;
    }
    std::ifstream in(std::filesystem::path(DICEBATTLE_SOURCE_DIR) / "assets" / "settings.json");
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) {
        std::fprintf(stderr, "cannot read assets/settings.json\n");
        return 1;
    }
    Log log;
    writeLateRecord(
        argv[1], {settings.value("cipherPassphrase", ""), settings.value("cipherSalt", "")}, &log);
    std::printf("late-game record written to %s\n", argv[1]);
    return 0;
}
