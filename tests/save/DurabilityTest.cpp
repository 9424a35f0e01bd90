// A save survives a power cut once it is written: the new name is made durable by syncing
// the folder after the rename that put it there (a synced file behind an unsynced rename can
// come back as the old file, or as nothing).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "SaveFixture.h"

namespace {

std::mutex stepsMutex;
std::vector<std::string> steps;  // "replace <name>" / "syncFolder <folder>", in order

void recordStep(const char* step, const std::filesystem::path& path) {
    std::lock_guard lock(stepsMutex);
    steps.push_back(std::string(step) + " " + path.filename().string());
}

using DurabilityTest = SaveFixture;

TEST_F(DurabilityTest, EveryRenameOfASaveIsFollowedByASyncOfItsFolder) {
    steps.clear();
    fileops::observeSteps(recordStep);
    for (int round = 0; round < 2; ++round) {  // the second one also keeps a backup
        store->write("UserData", R"({"n":1})");
        store->write("dices", R"({"d":[1]})");
        store->flush();
    }
    fileops::observeSteps(nullptr);
    std::lock_guard lock(stepsMutex);
    int files = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] != "replace UserData" && steps[i] != "replace dices") continue;
        ++files;
        bool synced = false;
        for (std::size_t j = i + 1; j < steps.size() && !synced; ++j)
            synced = steps[j] == "syncFolder Data";
        EXPECT_TRUE(synced) << steps[i] << " (step " << i << ") is never made durable";
    }
    EXPECT_EQ(files, 4);
}

}  // namespace
