// The wallet: a spend the record cannot cover changes and saves nothing; what one payment
// touched reaches the disk as one group, under the write kind of its action.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/Wallet.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"
#include "tests/save/SaveFixture.h"

namespace {

class WalletTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // Groups are written by the calling thread as they close, so the disk shows at once
        // which kinds a closed frame wrote.
        store = std::make_unique<SaveStore>(root, testCipher(), &log, SaveStore::Writes::Inline);
        user = UserData(store.get());
        user.gold = 100;
        user.bp = 10;
        user.ChestNum = 1;
        equip = EquipData(store.get());
        equip.NewEquipData();
        dice = DiceData(store.get());
        dice.CreateDiceData(dice);
        store->flush();
        std::filesystem::remove_all(root / "Data");
        wallet.point(&user, store.get());
    }
    void TearDown() override {
        fileops::observeSteps(nullptr);
        SaveFixture::TearDown();
    }
    UserData user;
    EquipData equip;
    DiceData dice;
    Wallet wallet;
};

// The files each group renamed into place, group by group.
std::mutex stepsMutex;
std::vector<std::vector<std::string>> groups;
void recordStep(const char* step, const std::filesystem::path& path) {
    std::lock_guard lk(stepsMutex);
    const std::string name = path.filename().string();
    if (std::string(step) != "replace") return;
    if (name == "group.journal") {
        groups.emplace_back();
    } else if (!groups.empty() && name.find('.') == std::string::npos) {
        groups.back().push_back(name);
    }
}

TEST_F(WalletTest, ASpendTheRecordCannotCoverChangesAndSavesNothing) {
    struct Case {
        const char* name;
        bool (*spend)(Wallet::Payment&);
    };
    const Case cases[] = {
        {"gold", [](Wallet::Payment& p) { return p.spendGold(BigInteger(101)); }},
        {"bp", [](Wallet::Payment& p) { return p.spendBP(11); }},
        {"tickets", [](Wallet::Payment& p) { return p.spendTickets(2); }},
        {"negative bp", [](Wallet::Payment& p) { return p.spendBP(-5); }},
        {"negative gold", [](Wallet::Payment& p) { return p.spendGold(BigInteger(-5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Wallet::Payment pay = wallet.begin(PayKind::Purchase);
            EXPECT_FALSE(c.spend(pay));
        }
        store->closeGroup(0);
        store->flush();
        EXPECT_EQ(user.gold, BigInteger(100));
        EXPECT_EQ(user.bp, 10);
        EXPECT_EQ(user.ChestNum, 1);
        EXPECT_FALSE(store->exists("UserData"));
    }
    {
        Wallet::Payment pay = wallet.begin(PayKind::Purchase);
        EXPECT_TRUE(pay.spendGold(BigInteger(100)));  // all of it is covered
    }
    store->flush();
    EXPECT_EQ(user.gold, BigInteger(0));
    EXPECT_TRUE(store->exists("UserData"));
}

TEST_F(WalletTest, WhatOnePaymentTouchedIsOneGroupAlsoWithAPaymentThatJoinedIt) {
    groups.clear();
    fileops::observeSteps(recordStep);
    {
        Wallet::Payment pay = wallet.begin(PayKind::Purchase);
        ASSERT_TRUE(pay.spendBP(3));
        equip.Equips[2].status = 2;
        pay.touch(equip);
        {
            // A reward the purchase earns on the way is saved with it.
            Wallet::Payment inner = wallet.begin(PayKind::Plain);
            inner.creditBP(1);
            dice.dices[0].lv = 9;
            inner.touch(dice);
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_FALSE(store->exists("dices"));  // nothing asked before the action ends
    }
    store->closeGroup(0);
    store->flush();
    fileops::observeSteps(nullptr);
    ASSERT_EQ(groups.size(), 1u);
    std::sort(groups[0].begin(), groups[0].end());
    EXPECT_EQ(groups[0], (std::vector<std::string>{"Equips", "UserData", "dices"}));
    UserData saved(store.get());
    saved.LoadUserData();
    EXPECT_EQ(saved.bp, 8);
}

TEST_F(WalletTest, EachKindReachesTheDiskWhenItsActionNeeds) {
    struct Case {
        PayKind kind;
        bool rewardJoins;  // a reward of its own is paid inside it (an achievement)
        bool afterFrame;   // written once the frame's group closes
    };
    double now = 100;
    for (Case c : {Case{PayKind::Plain, false, true}, Case{PayKind::Purchase, false, true},
                   Case{PayKind::Idle, false, false}, Case{PayKind::Idle, true, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.rewardJoins ? " joined" : ""));
        user.gold = 0;
        user.SaveUserData();
        store->closeGroup(now);  // a group closed just now: idle writes wait 2 s from here
        {
            Wallet::Payment pay = wallet.begin(c.kind);
            pay.creditGold(BigInteger(7));
            if (c.rewardJoins) wallet.begin(PayKind::Plain).creditBP(1);
        }
        store->closeGroup(now + 0.5);
        // Read as the disk holds it, without waiting for what is still queued.
        const std::string text = plainOf("UserData");
        EXPECT_EQ(text.find("\"_gold\":\"7\"") != std::string::npos, c.afterFrame) << text;
        store->closeGroup(now + 3);
        store->flush();
        std::filesystem::remove_all(root / "Data");
        now += 10;
    }
    Wallet::Payment pay = wallet.begin(PayKind::Store);
    pay.creditBP(5);
    EXPECT_TRUE(pay.commit());  // on disk without a frame's end
    EXPECT_NE(plainOf("UserData").find("\"bp\":16"), std::string::npos);
}

}  // namespace
