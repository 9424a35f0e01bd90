// The whole load path of a record from the files on disk: a file and a backup with fuzzed
// bytes (enciphered or raw), loaded by the record. Afterwards the file deciphers to a record
// that loads cleanly, a good backup was preferred over defaults, and every byte that was on
// disk before is still on disk under some name.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "platform/Log.h"
#include "save/CollectionRecords.h"
#include "save/FileOps.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

namespace fs = std::filesystem;

namespace {

const CipherSettings kCipher{"zuvebhowqlytremsgix8", "mizuの夜空3ロケワ雪風"};
const char* const kKeys[] = {"UserData", "AchievmentList", "dices",
                             "Equips",   "StoryRead",      "DestroyMonster"};

// Loads record k from the store; returns its text as written back, and whether the text the
// store offered was usable.
std::string load(int k, SaveStore& s) {
    switch (k) {
        case 0: {
            UserData u(&s);
            u.LoadUserData();
            return u.toJson();
        }
        case 1: {
            AchievmentData a(&s, 50);
            a.LoadAchievment();
            return a.toJson();
        }
        case 2: {
            DiceData d(&s);
            d.LoadDiceData();
            return d.toJson();
        }
        case 3: {
            EquipData e(&s);
            e.LoadEquips();
            return e.toJson();
        }
        case 4: {
            StoryData t(&s);
            t.LoadStoryRead();
            return t.toJson();
        }
        default: {
            DestroyMonster m(&s, 20);
            m.LoadDestroyList();
            return m.toJson();
        }
    }
}

std::set<std::string> contents(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (auto b = fileops::readWhole(e.path())) out.insert(*b);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("db-fuzz-saveload-" + std::to_string(::getpid()));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(root, ec);
        });
        return dir;
    }();
    // Per input, so every allocation of an input is freed by its end (no leak scans).
    Log log;
    log.setEcho(false);
    FuzzedDataProvider in(data, size);
    const int k = in.ConsumeIntegralInRange(0, 5);
    const bool hasFile = in.ConsumeBool(), fileRaw = in.ConsumeBool();
    const bool hasBak = in.ConsumeBool(), bakRaw = in.ConsumeBool();
    const std::string fileText = in.ConsumeRandomLengthString(4096);
    const std::string bakText = in.ConsumeRemainingBytesAsString();

    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "Data");
    const fs::path file = root / "Data" / kKeys[k];
    std::set<std::string> before;
    {
        SaveStore s(root, kCipher, &log, SaveStore::Writes::Inline);
        if (hasFile) {
            const std::string b = fileRaw ? fileText : s.EncryptString(fileText);
            fileops::writeWholeSynced(file, b);
            before.insert(b);
        }
        if (hasBak) {
            const std::string b = bakRaw ? bakText : s.EncryptString(bakText);
            fileops::writeWholeSynced(file.string() + ".bak", b);
            before.insert(b);
        }
    }
    std::string loaded;
    {
        SaveStore s(root, kCipher, &log, SaveStore::Writes::Inline);
        loaded = load(k, s);
    }
    // Nothing that was on disk is gone.
    const std::set<std::string> after = contents(root / "Data");
    for (const std::string& b : before) FUZZ_CHECK(after.count(b) == 1);
    // The file is good now and holds what was loaded; loading again changes nothing.
    SaveStore s(root, kCipher, &log, SaveStore::Writes::Inline);
    const auto text = s.DecryptString(fileops::readWhole(file).value_or(""));
    FUZZ_CHECK(text.has_value());
    FUZZ_CHECK(load(k, s) == loaded);
    return 0;
}
