// Writes the late-game record of bench/LateRecord.h into a data folder, for runs such as
//   dicebattle_late_record /tmp/late && dicebattle --data-dir /tmp/late --stats --autoplay
// or, with --far-end [spread 0 or 1] [step 0-3], the far-end record:
//   dicebattle_late_record --far-end 0 3 /tmp/far
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LateRecord.h"

int main(int argc, char** argv) {
    const bool farEnd = argc == 5 && std::string(argv[1]) == "--far-end";
    if (argc != 2 && !farEnd) {
        std::fprintf(stderr, "usage: dicebattle_late_record [--far-end SPREAD STEP] DATA_DIR\n");
        return 2;
    }
    std::ifstream in(std::filesystem::path(DICEBATTLE_SOURCE_DIR) / "assets" / "settings.json");
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) {
        std::fprintf(stderr, "cannot read assets/settings.json\n");
        return 1;
    }
    Log log;
    const CipherSettings cipher{settings.value("cipherPassphrase", ""),
                                settings.value("cipherSalt", "")};
    if (!farEnd) {
        writeLateRecord(argv[1], cipher, &log);
        std::printf("late-game record written to %s\n", argv[1]);
        return 0;
    }
    // The price items (master id 12) and price achievements (type 6) from the masters.
    const auto master = [](const char* name) {
        std::ifstream f(std::filesystem::path(DICEBATTLE_SOURCE_DIR) / "assets" / "data" / name);
        return nlohmann::json::parse(f, nullptr, false);
    };
    const nlohmann::json items = master("ItemDataBase.json");
    const nlohmann::json achievments = master("AchievmentMaster.json");
    if (!items.contains("items") || !achievments.contains("achievments")) {
        std::fprintf(stderr, "cannot read the masters in assets/data\n");
        return 1;
    }
    std::vector<int> slots, held;
    for (std::size_t i = 0; i < items["items"].size(); ++i)
        if (items["items"][i].value("id", -1) == 12) slots.push_back(static_cast<int>(i));
    for (std::size_t i = 0; i < achievments["achievments"].size(); ++i)
        if (achievments["achievments"][i].value("type", 0) == 6)
            held.push_back(static_cast<int>(i));
    writeFarEndRecord(argv[4], cipher, &log, std::atoi(argv[2]), std::atoi(argv[3]), slots, held,
                      static_cast<int>(achievments["achievments"].size()));
    std::printf("far-end record written to %s\n", argv[4]);
    return 0;
}
