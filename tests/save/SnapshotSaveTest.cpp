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

// The writer keeps each amount's text and remakes only the digits a step changed: every
// file must still be the full text (a fresh copy of the record makes all of it anew).
TEST_F(SnapshotSaveTest, LongGoldSavedAgainAndAgainIsWrittenWhole) {
    UserData u(store.get());
    u.gold = BigInteger::Pow(10, 99999) * 3;
    u.dim_xp = BigInteger::Pow(10, 5000) + 17;
    const BigInteger price = BigInteger::Pow(10, 7000) * 4 + 99;
    const BigInteger steps[] = {-price,
                                -price,
                                BigInteger::Pow(10, 1300) * 9,
                                -price * 30,
                                -BigInteger::Pow(10, 99998),
                                BigInteger::Pow(10, 99999) * 6 + 1};
    for (const BigInteger& step : steps) {
        u.gold += step;
        u.totalGold += step * step;  // grows by thousands of digits at a time
        u.SaveUserData();
        store->flush();
        UserData fresh = u;
        EXPECT_EQ(plainOf("UserData"), fresh.toJson()) << u.gold.decimalLength();
    }
}

// Purchases save the dice as they are when their group closes (one copy for a burst); a
// record that goes with its copy still waiting is copied as it goes.
TEST_F(SnapshotSaveTest, DiceOfAPurchaseAreCopiedWhenTheGroupCloses) {
    DiceData d(store.get());
    d.CreateDiceData(d);
    store->flush();
    const std::uint64_t asked = store->writesAsked("dices");
    {
        SaveStore::PurchaseWrites purchase(store.get());
        d.dices[0].lv = 5;
        d.SaveDiceData(d);
        d.dices[0].lv = 6;
        d.SaveDiceData(d);
    }
    EXPECT_EQ(store->writesAsked("dices"), asked + 2);
    d.dices[0].lv = 7;  // still in the group's frame
    store->closeGroup(10);
    d.dices[0].lv = 8;  // after the close: the next save's
    store->flush();
    std::vector<Dice> want = d.dices;
    want[0].lv = 7;
    EXPECT_EQ(plainOf("dices"), DiceData::fileText(want));

    {
        DiceData gone(store.get());
        gone.dices = d.dices;
        gone.dices[1].lv = 42;
        want = gone.dices;
        SaveStore::PurchaseWrites purchase(store.get());
        gone.SaveDiceData(gone);
    }
    store->flush();
    EXPECT_EQ(plainOf("dices"), DiceData::fileText(want));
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
