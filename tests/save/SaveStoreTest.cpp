// The save files on disk: one line of Base64, atomic replacement with a backup, coalesced
// background writes, and recovery from damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "SaveFixture.h"
#include "save/SaveCipher.h"

namespace {

using SaveStoreTest = SaveFixture;

TEST_F(SaveStoreTest, WritesOneLineOfCipherTextAndReadsItBack) {
    const std::string json = R"({"t":"2019年5月1日 9:05:03 夜空","n":1})";
    store->write("UserData", json);
    EXPECT_TRUE(store->exists("UserData"));  // pending counts
    EXPECT_EQ(store->read("UserData"), json);
    const std::string bytes = bytesOf("UserData");
    EXPECT_EQ(bytes, store->EncryptString(json));
    EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(store->GetFilePath("UserData"), root / "Data" / "UserData");
    reopen();
    EXPECT_EQ(store->read("UserData"), json);
    EXPECT_FALSE(store->exists("dices"));
    EXPECT_FALSE(store->read("dices"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveStoreTest, SameTextGivesTheSameBytes) {
    store->write("StoryRead", R"({"story_reads":[true]})");
    store->flush();
    const std::string once = bytesOf("StoryRead");
    reopen();
    store->write("StoryRead", R"({"story_reads":[true]})");
    store->flush();
    EXPECT_EQ(bytesOf("StoryRead"), once);
}

TEST_F(SaveStoreTest, LaterWritesWinAndTheOldFileBecomesTheBackup) {
    store->write("dices", "v1");
    store->flush();
    for (int i = 2; i <= 50; ++i) store->write("dices", std::string("v").append(std::to_string(i)));
    EXPECT_EQ(store->read("dices"), "v50");
    store->flush();
    EXPECT_EQ(plainOf("dices.bak").substr(0, 1), "v");
    EXPECT_NE(plainOf("dices.bak"), "v50");
    EXPECT_FALSE(std::filesystem::exists(file("dices.tmp")));
}

TEST_F(SaveStoreTest, RecreatesTheFolderAndFlushesOnDestruction) {
    store->write("Equips", "a");
    store->flush();
    std::filesystem::remove_all(root / "Data");
    store->write("Equips", "b");
    store->write("StoryRead", "c");
    store.reset();  // joins the writer after the last write
    reopen();
    EXPECT_EQ(plainOf("Equips"), "b");
    EXPECT_EQ(plainOf("StoryRead"), "c");
}

// Each kind of damage, with and without a good backup beside it.
TEST_F(SaveStoreTest, DamagedFileIsMovedAsideLoggedAndReplacedByTheBackup) {
    const std::string good = R"({"stage":7})";
    const struct {
        const char* why;
        std::function<std::string(SaveStore&)> damaged;
        const char* logged;
    } rows[] = {
        {"truncated",
         [&](SaveStore& s) {
             std::string b = s.EncryptString(good);
             return b.substr(0, b.size() - 1);
         },
         "is not Base64 text"},
        {"truncated at a quad",
         [&](SaveStore& s) { return s.EncryptString(good + good).substr(0, 24); },
         "cannot be deciphered"},
        {"garbage", [](SaveStore&) { return std::string("\x01\x02 garbage\n"); },
         "is not Base64 text"},
        {"wrong key",
         [&](SaveStore&) {
             return SaveCipher({"other", "another salt"}).encrypt(good);
         },
         "cannot be deciphered"},
        {"not parsable", [](SaveStore& s) { return s.EncryptString("{\"sta"); },
         "cannot be parsed"},
    };
    auto accept = [](std::string_view t) { return t.ends_with("}"); };
    for (bool withBackup : {true, false}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.why) + (withBackup ? " with backup" : " without backup"));
            std::filesystem::remove_all(root / "Data");
            reopen();
            if (withBackup) putBytes("UserData.bak", store->EncryptString(good));
            const std::string broken = r.damaged(*store);
            putBytes("UserData", broken);
            const std::size_t logged = log.lines().size();

            const std::optional<std::string> text = store->read("UserData", accept);

            EXPECT_EQ(bytesOf("UserData.broken-20240102-030405"), broken);
            ASSERT_EQ(log.lines().size(), logged + 1);
            const std::string& line = log.lines().back();
            EXPECT_NE(line.find("UserData"), std::string::npos) << line;
            EXPECT_NE(line.find(r.logged), std::string::npos) << line;
            store->flush();
            if (withBackup) {
                EXPECT_EQ(text, good);
                EXPECT_EQ(plainOf("UserData"), good);  // the backup became the file again
            } else {
                EXPECT_FALSE(text);
                EXPECT_FALSE(std::filesystem::exists(file("UserData")));
            }
        }
    }
}

TEST_F(SaveStoreTest, SecondDamageInOneSecondGetsACounter) {
    for (int i = 0; i < 2; ++i) {
        putBytes("StoryRead", "garbage");
        EXPECT_FALSE(store->read("StoryRead"));
    }
    EXPECT_EQ(bytesOf("StoryRead.broken-20240102-030405"), "garbage");
    EXPECT_EQ(bytesOf("StoryRead.broken-20240102-030405-2"), "garbage");
}

TEST_F(SaveStoreTest, DamagedFileNeverDisplacesTheBackup) {
    putBytes("dices.bak", store->EncryptString("old good"));
    putBytes("dices", "garbage");
    store->write("dices", "new");  // written without reading the damaged file first
    store->flush();
    EXPECT_EQ(plainOf("dices"), "new");
    EXPECT_EQ(plainOf("dices.bak"), "old good");
}

}  // namespace

namespace {

// What the game loop does each frame, in game seconds: defeats (idle writes) 4 times a second,
// and, at the times given, a purchase (a write that must not wait). Returns the times at which
// the player record reached the disk.
std::vector<double> writesOf(SaveStore& store, const std::filesystem::path& file,
                             std::vector<double> purchases, double seconds) {
    std::vector<double> at;
    std::string last;
    for (int f = 0; f <= seconds * 60; ++f) {
        const double t = f / 60.0;
        if (f % 15 == 0) {
            SaveStore::IdleWrites idle(&store);
            store.write("UserData", "{\"defeat\":" + std::to_string(f) + "}");
            store.write("DestroyMonster", "{\"list\":" + std::to_string(f) + "}");
        }
        for (double p : purchases)
            if (f == static_cast<int>(p * 60)) store.write("UserData", "{\"bought\":1}");
        store.closeGroup(t);
        const std::string now = fileops::readWhole(file).value_or("");
        if (now != last) at.push_back(t);
        last = now;
    }
    return at;
}

}  // namespace

TEST(SaveThrottle, DefeatsInABurstAreWrittenOnceEveryTwoSecondsAndAPurchaseAtOnce) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dbthrottle-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    Log log;
    log.setEcho(false);
    {
        SaveStore store(tmpl, testCipher(), &log, SaveStore::Writes::Inline);
        const std::vector<double> at =
            writesOf(store, std::filesystem::path(tmpl) / "Data" / "UserData", {5.1}, 10);
        // The first defeat at once, then one write per 2 seconds; the purchase did not wait.
        const std::vector<double> want = {0, 2, 4, 5.1, 7.1, 9.1};
        ASSERT_EQ(at.size(), want.size());
        for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], want[i], 0.02) << i;
        // What waits is on disk after a flush (pause, quit).
        store.write("UserData", "{\"last\":1}");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.read("UserData").value_or(""), "{\"last\":1}");
    }
    std::filesystem::remove_all(tmpl);
}

// One record that cannot be written: one log line, the records of its group stay together on
// disk (the old ones) while the group waits in memory, other files go on, and the whole group
// lands once writing works again.
TEST_F(SaveStoreTest, AnUnwritableRecordKeepsItsGroupWholeAndIsLoggedOnce) {
    store->write("UserData", R"({"gold":1})");
    store->write("dices", R"({"lv":1})");
    ASSERT_TRUE(store->flush());
    std::filesystem::create_directories(file("UserData.tmp") / "in the way");
    for (int i = 2; i < 40; ++i) {
        store->write("UserData", "{\"gold\":" + std::to_string(i) + "}");  // a purchase
        store->write("dices", "{\"lv\":" + std::to_string(i) + "}");
        EXPECT_FALSE(store->flush());
        store->write("StoryRead", "{\"n\":" + std::to_string(i) + "}");  // another file
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(plainOf("UserData"), R"({"gold":1})");
        EXPECT_EQ(plainOf("dices"), R"({"lv":1})");
        EXPECT_EQ(plainOf("StoryRead"), "{\"n\":" + std::to_string(i) + "}");
    }
    EXPECT_TRUE(store->savingFails());
    std::filesystem::remove_all(file("UserData.tmp"));
    store->write("StoryRead", R"({"n":0})");
    EXPECT_TRUE(store->flush());  // a flush tries the waiting group again
    EXPECT_EQ(plainOf("UserData"), R"({"gold":39})");
    EXPECT_EQ(plainOf("dices"), R"({"lv":39})");
    int failed = 0, again = 0;
    for (const auto& l : log.lines()) {
        failed += l.find("could not write") != std::string::npos;
        again += l.find("is written again") != std::string::npos;
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(again, 1);
}

// In-game purchases every frame: folded into one group a second, each taking one snapshot of
// the record as it is when its group closes; a purchase after a quiet second goes at once, and
// a record that goes away while its snapshot waits takes it first.
TEST(SaveThrottle, PurchasesAreWrittenTheFrameTheyAreMadeWithOneSnapshotAFrame) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dbpurchase-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(tmpl) / "Data" / "UserData";
    Log log;
    log.setEcho(false);
    {
        SaveStore store(tmpl, testCipher(), &log, SaveStore::Writes::Inline);
        struct Record {
            int gold = 0;
            int snapshots = 0;
            SaveStore::PendingSnapshot pending;
        };
        auto save = [&](Record& r) {
            store.writeAtClose("UserData", r.pending, [&r]() -> std::function<std::string()> {
                ++r.snapshots;
                return [g = r.gold] { return "{\"gold\":" + std::to_string(g) + "}"; };
            });
        };
        Record r;
        std::vector<double> at;
        std::string last;
        for (int f = 0; f < 30; ++f) {
            const double t = f / 60.0;
            for (int k = 0; k < 3; ++k) {  // three purchases in the same frame
                SaveStore::PurchaseWrites purchase(&store);
                ++r.gold;
                save(r);
            }
            store.closeGroup(t);
            const std::string now = fileops::readWhole(file).value_or("");
            if (now != last) at.push_back(t);
            last = now;
        }
        // Every frame's purchases are on disk by the end of that frame, in one snapshot.
        EXPECT_EQ(at.size(), 30u);
        EXPECT_EQ(r.snapshots, 30);
        EXPECT_EQ(store.read("UserData").value_or(""), "{\"gold\":90}");

        // Saved and gone before its group closed: the snapshot was taken on the way out.
        {
            Record gone;
            gone.gold = 7;
            SaveStore::PurchaseWrites purchase(&store);
            save(gone);
            EXPECT_EQ(gone.snapshots, 0);
            gone.pending.settle(&store);
            gone.gold = 8;  // after the snapshot: not in the file
        }
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.read("UserData").value_or(""), "{\"gold\":7}");
    }
    std::filesystem::remove_all(tmpl);
}

// Inline writes where the platform runs tasks after the frame (the browser page): a frame's
// group is written by that task, not in the frame; groups closed before it runs go as one
// commit; whatever must see the disk (a read, a flush) writes at once; a store gone before its
// task runs has flushed, and the task does nothing.
namespace {
int journalsWritten = 0;
void countJournals(const char* step, const std::filesystem::path& path) {
    if (std::string(step) == "write" && path.filename() == "group.journal.tmp") ++journalsWritten;
}
}  // namespace

TEST_F(SaveStoreTest, AFramesGroupIsWrittenAfterTheFrameAndAtOnceWhenTheDiskIsAskedFor) {
    AfterFrameTasks tasks;
    fileops::observeSteps(countJournals);
    journalsWritten = 0;
    {
        SaveStore inl(root, testCipher(), &log, SaveStore::Writes::Inline);
        inl.write("UserData", R"({"gold":1})");
        inl.write("dices", R"({"lv":1})");
        inl.closeGroup(0);
        inl.write("UserData", R"({"gold":2})");  // the next frame, before the task ran
        inl.closeGroup(1 / 60.0);
        EXPECT_EQ(tasks.waiting(), 1u);
        EXPECT_FALSE(fileops::isPresent(file("UserData")));
        EXPECT_TRUE(inl.exists("dices"));
        tasks.run();
        EXPECT_EQ(journalsWritten, 1);
        EXPECT_EQ(inl.DecryptString(bytesOf("UserData")).value_or(""), R"({"gold":2})");
        EXPECT_EQ(inl.DecryptString(bytesOf("dices")).value_or(""), R"({"lv":1})");

        inl.write("UserData", R"({"gold":3})");
        inl.closeGroup(2 / 60.0);
        EXPECT_EQ(inl.read("UserData").value_or(""), R"({"gold":3})");  // written for the read
        inl.write("dices", R"({"lv":4})");
        inl.closeGroup(3 / 60.0);
        EXPECT_TRUE(inl.flush());
        EXPECT_EQ(inl.DecryptString(bytesOf("dices")).value_or(""), R"({"lv":4})");
        tasks.run();  // nothing left for them
        EXPECT_EQ(journalsWritten, 3);

        inl.write("StoryRead", R"({"n":5})");
        inl.closeGroup(4 / 60.0);
        EXPECT_EQ(tasks.waiting(), 1u);
    }
    tasks.run();  // after the store went: its last flush wrote the group
    fileops::observeSteps(nullptr);
    EXPECT_EQ(journalsWritten, 4);
    EXPECT_EQ(plainOf("StoryRead"), R"({"n":5})");
}
