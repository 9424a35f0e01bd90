// Things that are no save file where a save file goes: a FIFO, a device, a link out of the
// folder, a folder, a file far too large. None is read (a FIFO would hang the start, a device
// never ends), none is written through, and the record comes back from its backup.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SaveFixture.h"
#include "platform/Log.h"
#include "save/SaveLimits.h"

namespace {

namespace fs = std::filesystem;

using HostileFiles = SaveFixture;

TEST_F(HostileFiles, SpecialFilesAreNeitherReadNorWrittenThrough) {
    const fs::path outside = root / "outside.txt";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> plant;
    } rows[] = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"link out of the folder", [&](const fs::path& f) { fs::create_symlink(outside, f); }},
        {"folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"file past the size limit",
         [](const fs::path& f) {
             std::ofstream(f) << "x";
             fs::resize_file(f, savelimits::kMaxFileBytes + 1);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(root / "Data");
        std::ofstream(outside) << "not the game's";
        store->write("UserData", R"({"good":1})");
        store->write("UserData", R"({"good":2})");
        ASSERT_TRUE(store->flush());
        store->write("UserData", R"({"good":3})");
        ASSERT_TRUE(store->flush());  // UserData holds 3, its backup 2
        fs::remove(file("UserData"));
        r.plant(file("UserData"));
        // The staged files of the next write are links out of the folder too.
        fs::create_symlink(outside, file("UserData.tmp"));
        fs::create_symlink(outside, file("UserData.bak.tmp"));
        reopen();
        EXPECT_FALSE(fileops::isPresent(file("UserData.tmp")));  // cleaned at the start
        fs::create_symlink(outside, file("UserData.tmp"));
        EXPECT_EQ(store->read("UserData").value_or("<none>"), R"({"good":2})");
        store->write("UserData", R"({"good":4})");
        store->flush();
        reopen();
        EXPECT_EQ(store->read("UserData").value_or("<none>"), R"({"good":4})");
        EXPECT_EQ(fileops::readWhole(outside).value_or(""), "not the game's");
        EXPECT_TRUE(fileops::isRegularFile(file("UserData")));
    }
}

TEST_F(HostileFiles, TheLogIsNotWrittenThroughALink) {
    const fs::path outside = root / "outside.txt";
    std::ofstream(outside) << "not the game's";
    fs::create_symlink(outside, root / "log.txt");
    {
        Log l(root / "log.txt");
        l.setEcho(false);
        l.line("a line");
        EXPECT_TRUE(l.contains("a line"));  // still kept in memory
    }
    EXPECT_EQ(fileops::readWhole(outside).value_or(""), "not the game's");
}

}  // namespace
