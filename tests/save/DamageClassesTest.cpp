// Every kind of damage a save file can suffer, each with and without a good backup: the
// original is kept aside, a log line names the file (and the field), and the right record is
// loaded: the backup when it is good, else the defaults; an out-of-range field takes its
// default alone.
#include <gtest/gtest.h>

#include <functional>

#include "SaveFixture.h"
#include "save/CollectionRecords.h"
#include "save/SaveCipher.h"
#include "save/UserData.h"

namespace {

std::string good() {
    return userRecordWith(R"({"stage":77,"_gold":"123456789012345678901234567890"})");
}

struct Damage {
    const char* name;
    std::function<std::string(SaveStore&)> bytes;  // what lies in the file; empty: no file
    const char* logged;
};

const Damage kWholeFile[] = {
    {"missing", nullptr, "is missing"},
    {"empty", [](SaveStore&) { return std::string(); }, "deciphered"},
    {"truncated", [](SaveStore& s) { return s.EncryptString(good()).substr(0, 20); }, "deciphered"},
    {"cut mid-quad", [](SaveStore& s) { return s.EncryptString(good()).substr(0, 21); },
     "not Base64"},
    {"garbage", [](SaveStore&) { return std::string("\x01\xff garbage"); }, "not Base64"},
    {"other key",
     [](SaveStore&) {
         return SaveCipher({"x", "another salt"}).encrypt(good());
     },
     "deciphered"},
    {"not JSON", [](SaveStore& s) { return s.EncryptString("{\"stage\":"); }, "JSON object"},
    {"empty object", [](SaveStore& s) { return s.EncryptString("{}"); }, "none of"},
    {"foreign object", [](SaveStore& s) { return s.EncryptString(R"({"name":"x"})"); }, "none of"},
    {"partial record", [](SaveStore& s) { return s.EncryptString(R"({"stage":60})"); },
     "lacks field first and 37 more"},
    {"wrong type", [](SaveStore& s) { return s.EncryptString(R"({"stage":"77"})"); },
     "field stage"},
    {"wrong length", [](SaveStore& s) { return s.EncryptString(R"({"HandLv":[1,1,1,1,1,1,1]})"); },
     "field HandLv"},
    {"too large", [](SaveStore&) { return std::string(9u << 20, 'A'); }, "too large"},
};

class DamageClasses : public SaveFixture {};

TEST_F(DamageClasses, WholeFileDamageLoadsTheBackupOrDefaults) {
    for (bool withBackup : {true, false}) {
        for (const Damage& d : kWholeFile) {
            SCOPED_TRACE(std::string(d.name) + (withBackup ? " with backup" : " without backup"));
            std::filesystem::remove_all(root / "Data");
            reopen();
            if (withBackup) putBytes("UserData.bak", store->EncryptString(good()));
            std::string broken;
            if (d.bytes) putBytes("UserData", broken = d.bytes(*store));
            const std::size_t before = log.lines().size();

            UserData u(store.get());
            u.LoadUserData();
            store->flush();

            if (d.bytes || withBackup) {  // (no file and no backup is a first start)
                ASSERT_GT(log.lines().size(), before);
                const std::string& line = log.lines()[before];
                EXPECT_NE(line.find("\"UserData\""), std::string::npos) << line;
                EXPECT_NE(line.find(d.logged), std::string::npos) << line;
            }
            if (d.bytes) {
                EXPECT_EQ(bytesOf("UserData.broken-20240102-030405"), broken);
            }
            EXPECT_EQ(u.stage, withBackup ? 77 : 1);
            // The file is good again and holds what was loaded.
            reopen();
            UserData again(store.get());
            again.LoadUserData();
            EXPECT_EQ(again.stage, u.stage);
            EXPECT_EQ(again.gold, u.gold);
        }
    }
}

TEST_F(DamageClasses, OutOfRangeFieldFallsBackAloneAndKeepsTheOriginal) {
    const std::string text =
        userRecordWith(R"({"stage":100000000,"_gold":"55","HandLv":[1,2,3,4,5,6,7,8]})");
    putBytes("UserData", store->EncryptString(text));
    UserData u(store.get());
    u.LoadUserData();
    EXPECT_EQ(u.stage, 1);
    EXPECT_EQ(u.gold, 55);
    EXPECT_EQ(u.HandLv[7], 8);
    EXPECT_EQ(plainOf("UserData.broken-20240102-030405"), text);
    EXPECT_TRUE(log.contains("\"UserData\": out of range, default used: stage"));

    // A die level of 2^40 in an otherwise good dice file.
    const std::string dice =
        R"({"_dices_json":"0,1099511627776,1,True:1,2147483647,1,True:2,0,1,False:3,0,1,False:)"
        R"(4,0,1,False:5,0,1,False:6,0,1,False:7,0,1,False"})";
    putBytes("dices", store->EncryptString(dice));
    DiceData dd(store.get());
    dd.LoadDiceData();
    EXPECT_EQ(dd.dices[0].lv, 0);
    EXPECT_EQ(dd.dices[1].lv, 2147483647);
    EXPECT_TRUE(log.contains("\"dices\": out of range, default used: dice 0 level"));
    EXPECT_EQ(plainOf("dices.broken-20240102-030405"), dice);
}

// A missing file whose backup is good: the backup is loaded and survives later saves.
TEST_F(DamageClasses, MissingFileWithBackupSurvivesTwoSaves) {
    UserData a(store.get());
    a.stage = 170;
    a.SaveUserData();
    store->flush();
    a.stage = 171;
    a.SaveUserData();
    store->flush();
    std::filesystem::remove(file("UserData"));
    reopen();
    UserData b(store.get());
    b.LoadUserData();
    EXPECT_EQ(b.stage, 170);  // the backup held the save before the last
    b.SaveUserData();
    b.SaveUserData();
    store->flush();
    reopen();
    UserData c(store.get());
    c.LoadUserData();
    EXPECT_EQ(c.stage, 170);
}

TEST_F(DamageClasses, UnwritableFolderLogsOnceAndRecovers) {
    std::filesystem::create_directories(root / "Data");
    UserData u(store.get());
    u.LoadUserData();
    store->flush();
    std::filesystem::remove_all(root / "Data");
    putBytes("x", "");  // recreate Data, then make it a file
    std::filesystem::remove_all(root / "Data");
    ASSERT_TRUE(fileops::writeWholeSynced(root / "Data", "not a folder"));
    const std::size_t before = log.lines().size();
    for (int i = 0; i < 50; ++i) {
        u.stage = 2 + i;
        u.SaveUserData();
        store->flush();
    }
    EXPECT_TRUE(store->savingFails());
    EXPECT_EQ(log.lines().size(), before + 1) << log.lines().back();
    std::filesystem::remove(root / "Data");
    u.SaveUserData();
    store->flush();
    EXPECT_FALSE(store->savingFails());
    reopen();
    UserData v(store.get());
    v.LoadUserData();
    EXPECT_EQ(v.stage, 51);
}

}  // namespace
