// Records whose text is made on the writer thread: the file holds the record as it was at the
// save, byte for byte what the text made at once would give, whatever changes come after.
#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"

namespace {

using SnapshotSaveTest = SaveFixture;

TEST_F(SnapshotSaveTest, PlayerRecordIsWrittenAsAtTheSave) {
    UserData u(store.get());
    u.gold = BigInteger::Parse("9" + std::string(99998, '1'));  // totals within the limit
    u.totalGold = u.gold * 3;
    u.stage = 100000;
    u.LastLoginDate = DateTime::fromCivil(2025, 2, 3, 4, 5, 6).value();
    UserData copy = u;
    const std::string expected = copy.toJson();
    u.SaveUserData();
    u.gold += 1;  // changes after the save belong to the next one
    u.stage = 7;
    store->flush();
    EXPECT_EQ(bytesOf("UserData"), store->EncryptString(expected));

    u.SaveUserData();
    u.SaveUserData();  // a burst coalesces; the last request wins
    copy = u;
    u.stage = 8;
    store->flush();
    EXPECT_EQ(plainOf("UserData"), copy.toJson());
}

TEST_F(SnapshotSaveTest, DefeatListIsWrittenAsAtTheSave) {
    DestroyMonster d(store.get(), 182);
    d.setDestroyList();
    d.DestroyList.resize(100000, 3);
    d.SaveDestroyList();
    DestroyMonster copy;
    copy.DestroyList = d.DestroyList;
    d.DestroyList[5] = 99;
    d.DestroyList.push_back(1);
    store->flush();
    EXPECT_EQ(bytesOf("DestroyMonster"), store->EncryptString(copy.toJson()));

    DestroyMonster back(store.get(), 182);
    back.LoadDestroyList();
    EXPECT_EQ(back.DestroyList, copy.DestroyList);
}

}  // namespace
