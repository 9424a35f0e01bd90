// A throw-away data folder, the shipped cipher settings and a quiet log for save tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/StorageSync.h"
#include "save/FileOps.h"
#include "save/SaveStore.h"
#include "tests/save/RecordFixture.h"

// Tasks asked to run after the frame (the browser page's writes and reads ahead), kept while
// one lives and run when the test says.
class AfterFrameTasks {
public:
    AfterFrameTasks() { storage::scheduleTasksWith(keep); }
    ~AfterFrameTasks() {
        storage::scheduleTasksWith(nullptr);
        run();  // each frees what it was handed
    }
    AfterFrameTasks(const AfterFrameTasks&) = delete;
    AfterFrameTasks& operator=(const AfterFrameTasks&) = delete;
    std::size_t waiting() const { return kept().size(); }
    void run() {
        auto tasks = std::move(kept());
        kept().clear();
        for (auto [task, arg] : tasks) task(arg);
    }

private:
    static std::vector<std::pair<storage::Task, void*>>& kept() {
        static std::vector<std::pair<storage::Task, void*>> tasks;
        return tasks;
    }
    static bool keep(storage::Task task, void* arg) {
        kept().emplace_back(task, arg);
        return true;
    }
};

inline CipherSettings testCipher() { return {"zuvebhowqlytremsgix8", "mizuの夜空3ロケワ雪風"}; }

class FixedClock : public Clock {
public:
    DateTime t = DateTime::fromCivil(2024, 1, 2, 3, 4, 5).value();
    DateTime now() const override { return t; }
};

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dbsave-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        log.setEcho(false);
        reopen();
    }
    void TearDown() override {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A fresh store over the same folder, as after a restart.
    void reopen(CipherSettings cipher = testCipher()) {
        store.reset();
        store = std::make_unique<SaveStore>(root, std::move(cipher), &log);
        store->setClock(&clock);
    }
    std::filesystem::path file(const std::string& name) const { return root / "Data" / name; }
    std::string bytesOf(const std::string& name) const {
        return fileops::readWhole(file(name)).value_or("<missing>");
    }
    void putBytes(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(root / "Data");
        ASSERT_TRUE(fileops::writeWholeSynced(file(name), bytes));
    }
    // The plain text of a file on disk, read with the test cipher.
    std::string plainOf(const std::string& name) const {
        return store->DecryptString(bytesOf(name)).value_or("<undecipherable>");
    }

    std::filesystem::path root;
    Log log;
    FixedClock clock;
    std::unique_ptr<SaveStore> store;
};
