// Records read ahead on a thread of their own: the load that takes one gets what a plain load
// would, a write asked for after the read-ahead wins over it, and a damaged file still goes
// through the repair a plain load makes.
#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.h"
#include "save/DestroyMonster.h"
#include "save/UserData.h"

namespace {

using PrefetchTest = SaveFixture;

UserData farRecord(SaveStore* store, int stage) {
    UserData u(store);
    u.gold = BigInteger::Parse("7" + std::string(99998, '3'));
    u.totalGold = u.gold * 2;
    u.stage = stage;
    u.LastLoginDate = DateTime::fromCivil(2025, 2, 3, 4, 5, 6).value();
    return u;
}

// Without a writer thread (the browser page) the read ahead is made in the task after the
// frame that asked for it: the load takes what that task read, unless written since; a load
// before the task ran reads for itself.
TEST_F(PrefetchTest, WithoutThreadsTheReadAheadIsMadeAfterTheFrame) {
    AfterFrameTasks tasks;
    const struct {
        const char* what;
        bool taskRuns;      // the task ran before the load
        bool writeBetween;  // a save between the read-ahead and the load
    } cases[] = {{"read in the task", true, false},
                 {"written since", true, true},
                 {"loaded before the task", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        SaveStore inl(root, testCipher(), &log, SaveStore::Writes::Inline);
        UserData u = farRecord(&inl, 321);
        u.SaveUserData();
        ASSERT_TRUE(inl.flush());
        UserData::Prefetch(&inl);
        EXPECT_EQ(tasks.waiting(), 1u);
        if (c.taskRuns) tasks.run();
        if (c.writeBetween) {
            u.stage = 4242;
            u.SaveUserData();
        }
        // What the task read is what the load gets: the file changed under it does not reach it.
        const std::string onDisk = bytesOf("UserData");
        if (c.taskRuns && !c.writeBetween) putBytes("UserData", inl.EncryptString("{}"));
        UserData back(&inl);
        back.LoadUserData();
        EXPECT_EQ(back.stage, c.writeBetween ? 4242 : 321);
        EXPECT_EQ(back.gold, u.gold);
        EXPECT_EQ(inl.takePrefetched("UserData"), nullptr);
        putBytes("UserData", onDisk);
        tasks.run();
    }
}

TEST_F(PrefetchTest, LoadTakesTheReadAheadUnlessWrittenSince) {
    struct Case {
        const char* what;
        bool flushFirst;    // the first save on disk before the read-ahead, or still queued
        bool writeBetween;  // a save between the read-ahead and the load
    };
    for (const Case c : {Case{"on disk", true, false}, Case{"queued", false, false},
                         Case{"written since", true, true}}) {
        SCOPED_TRACE(c.what);
        reopen();
        UserData u = farRecord(store.get(), 100000);
        u.SaveUserData();
        DestroyMonster d(store.get(), 182);
        d.DestroyList.assign(100000, 1);
        d.SaveDestroyList();
        if (c.flushFirst) store->flush();
        UserData::Prefetch(store.get());
        DestroyMonster::Prefetch(store.get());
        if (c.writeBetween) {
            u.stage = 4242;
            u.SaveUserData();
            d.DestroyList[7] = 9;
            d.SaveDestroyList();
        }
        store->closeGroup(1e9);  // the game loop's boundary, as each frame draws one

        UserData back(store.get());
        back.LoadUserData();
        EXPECT_EQ(back.toJson(), u.toJson());
        EXPECT_EQ(back.gold, u.gold);
        DestroyMonster list(store.get(), 182);
        list.LoadDestroyList();
        EXPECT_EQ(list.DestroyList, d.DestroyList);
        EXPECT_EQ(store->takePrefetched("UserData"), nullptr);  // handed out once
    }
}

TEST_F(PrefetchTest, DamagedFileIsRepairedAsByAPlainLoad) {
    const UserData good = farRecord(store.get(), 300);
    UserData copy = good;
    putBytes("UserData", "not a record");
    putBytes("UserData.bak", store->EncryptString(copy.toJson()));
    UserData::Prefetch(store.get());

    UserData back(store.get());
    back.LoadUserData();
    EXPECT_EQ(back.stage, 300);
    EXPECT_EQ(back.gold, good.gold);
    const auto repairs = store->takeRepairs();
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].key, "UserData");
    EXPECT_TRUE(repairs[0].fromBackup);
    store->flush();
    EXPECT_EQ(plainOf("UserData"), copy.toJson());
}

}  // namespace
