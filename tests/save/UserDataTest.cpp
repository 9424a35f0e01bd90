// The player record's file text: exact layout, round trip, forgiving reads, first start.
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "save/SaveLimits.h"
#include "save/UserData.h"

namespace {

// The player record is tested first as bare text, through toJson() and fromJson(), and then as a
// file, through a store that is closed and reopened. This text is the yardstick for a new record,
// and lateGame() supplies one far from it. fromJson() either refuses a text and leaves the record
// as it was, or accepts it and names the fields that fell back to their defaults. Amounts and
// dates travel as text in the fields with a leading underscore, so a test that calls fromJson()
// itself calls OnAfterDeserialize() before it looks at gold or the dates.
const char* const kNewRecord =
    R"({"first":true,"_gold":"0","_thisGameGold":"0","stage":1,"_dim_xp":"100","_dim_val":"0",)"
    R"("ChestMeter":0,"ChestNum":0,"ChestLv":1,"HandLv":[1,1,1,1,1,1,1,1],"showTutorial":0,)"
    R"("showTutorial2":0,"showTutorial3":0,"showTutorial4":0,"showTutorial5":0,"bp":0,)"
    R"("_totalGold":"0","dimengeon":0,"_dim_bonus":"0","stageMax":1,"HandRoll":0,)"
    R"("totalItemNum":0,"totalDestroyMonster":0,"DestroyMonsterNum":0,"GamePlayTime":0.0,)"
    R"("_GameStartTime":"0001/01/01 0:00:00","BPShopLv":[0,0,0,0,0,0,0,0],)"
    R"("_LastLoginDate":"0001/01/01 0:00:00","TotalLogin":0,"ContinueLogin":0,"PlayBgm":true,)"
    R"("BgmVolume":1.0,"PlaySe":true,"SeVolume":1.0,"DigitTypeJpn":true,"AutoNextStage":false,)"
    R"("HidePurchasingMessage":false,"isShowEnding":false,"multibutton":0})";

// Has no store of its own; a test that saves it must call setStore() first.
UserData lateGame() {
    UserData u;
    u.first = false;
    u.gold = BigInteger::Pow(10, 100) + 7;  // far beyond any machine integer
    u.thisGameGold = BigInteger::Pow(2, 200);
    u.stage = 1234;
    u.dim_xp = 98765;
    u.dim_val = 42;
    u.ChestMeter = 17;
    // Eight different values, so a swapped or dropped element shows; the last is the largest
    // 32-bit int, which this field accepts.
    u.HandLv = {1, 2, 3, 4, 5, 6, 7, 2147483647};
    u.bp = 550;
    u.totalGold = BigInteger::Pow(10, 150);
    // A quarter is exact in binary, so the text can be expected digit for digit.
    u.GamePlayTime = 12345.25;
    u.GameStartTime = DateTime::fromCivil(2019, 5, 1, 9, 5, 3).value();
    u.LastLoginDate = DateTime::fromCivil(2024, 12, 31, 23, 59, 59).value();
    u.BPShopLv = {3, 0, 1, 0, 0, 0, 0, 9};
    // The nearest float is about 0.69999999; the file must still say 0.7, not the digits of the
    // widened value.
    u.BgmVolume = 0.7f;
    u.PlaySe = false;
    u.AutoNextStage = true;
    u.multibutton = 3;
    return u;
}

TEST(UserDataJson, NewRecordTextIsExact) {
    UserData u;
    EXPECT_EQ(u.toJson(), kNewRecord);
    EXPECT_EQ(u._GameStartTime, "0001/01/01 0:00:00");  // mirrors filled, never empty
}

TEST(UserDataJson, EveryFieldSurvivesARoundTrip) {
    UserData a = lateGame();
    const std::string text = a.toJson();
    // 10^100 + 7 is a 1, 99 zeros and a 7. The closing quote in the pattern proves that the number
    // ends there.
    EXPECT_NE(text.find(R"("_gold":"1)" + std::string(99, '0') + R"(7")"), std::string::npos);
    EXPECT_NE(text.find(R"("GamePlayTime":12345.25,)"), std::string::npos);
    EXPECT_NE(text.find(R"("BgmVolume":0.7,)"), std::string::npos);
    UserData b;
    ASSERT_TRUE(b.fromJson(text));
    b.OnAfterDeserialize();
    EXPECT_EQ(b.gold, a.gold);
    EXPECT_EQ(b.LastLoginDate, a.LastLoginDate);
    // Comparing the whole text covers the fields that are not checked one by one.
    EXPECT_EQ(b.toJson(), text);
}

TEST(UserDataJson, OtherKeysAreIgnoredAndAMissingKeyIsDamage) {
    // Mixes unknown keys with known ones in other spellings: a whole number for a double, 2.0 for
    // an int, and a date with the month first, which must read as 1 May and not 5 January.
    const std::string fields = R"({"stage":5,"gold":{},"nonsense":[1,{}],"_gold":"123",)"
                               R"("GamePlayTime":3600,"SeVolume":0.5,"ChestLv":2.0,)"
                               R"("_LastLoginDate":"05/01/2019 09:05:03"})";
    UserData u;
    const RecordCheck partial = u.fromJson(fields);
    EXPECT_FALSE(partial);  // a file the game wrote holds every key
    // A whole record has 39 keys and this text has six of them (stage, _gold, GamePlayTime,
    // SeVolume, ChestLv, _LastLoginDate). That leaves 33: the first one by name and 32 more.
    EXPECT_EQ(partial.why, "lacks field first and 32 more");
    // The text said 5; a refused record takes over nothing.
    EXPECT_EQ(u.stage, 1);
    EXPECT_FALSE(u.fromJson(R"({"stage":60})"));
    // The same fields laid over a whole record are accepted, and the fields not given keep a new
    // record's values, such as 100 for dim_xp.
    ASSERT_TRUE(u.fromJson(userRecordWith(fields)));
    u.OnAfterDeserialize();
    EXPECT_EQ(u.stage, 5);
    EXPECT_EQ(u.gold, 123);
    EXPECT_EQ(u.GamePlayTime, 3600.0);
    EXPECT_EQ(u.SeVolume, 0.5f);
    EXPECT_EQ(u.ChestLv, 2);
    EXPECT_EQ(u.LastLoginDate, DateTime::fromCivil(2019, 5, 1, 9, 5, 3).value());
    EXPECT_EQ(u.dim_xp, 100);
    EXPECT_TRUE(u.PlayBgm);
}

// A value of the right type but outside its range costs only that field, not the record.
// 2147483648 is one more than a 32-bit int holds and still counts as out of range, not as a wrong
// type.
TEST(UserDataJson, OutOfRangeFieldsFallBackByName) {
    const struct {
        const char* text;
        std::vector<std::string> fields;
    } rows[] = {
        {R"({"stage":0})", {"stage"}},
        {R"({"stage":2147483648})", {"stage"}},
        {R"({"stage":100000000,"stageMax":1e300})", {"stage", "stageMax"}},
        {R"({"HandLv":[1,1,1,-4,1,1,1,1]})", {"HandLv[3]"}},
        {R"({"BPShopLv":[0,0,0,0,0,0,0,2147483647]})", {"BPShopLv[7]"}},
        {R"({"ChestLv":2147483647,"dimengeon":2147483647})", {"ChestLv", "dimengeon"}},
        {R"({"multibutton":4,"totalDestroyMonster":-1})", {"totalDestroyMonster", "multibutton"}},
        {R"({"_gold":"12x","_dim_xp":"-5"})", {"_gold", "_dim_xp"}},
        {R"({"_LastLoginDate":"yesterday"})", {"_LastLoginDate"}},
        {R"({"BgmVolume":1e300,"GamePlayTime":-1})", {"GamePlayTime", "BgmVolume"}},
    };
    for (const auto& r : rows) {
        UserData u;
        const RecordCheck c = u.fromJson(userRecordWith(r.text));
        ASSERT_TRUE(c) << r.text;
        // Names come in the record's order: the row that gives multibutton first expects
        // totalDestroyMonster before it. An array element is named with its index.
        EXPECT_EQ(c.fallbacks, r.fields) << r.text;
        u.OnAfterDeserialize();
        // Every field that fell back has its default again and no other field was disturbed, so
        // the text is that of a new record.
        EXPECT_EQ(u.toJson(), kNewRecord) << r.text;
    }
    UserData big;
    // An amount with too many digits is reported as a fallback, though each character is a digit.
    ASSERT_TRUE(big.fromJson(userRecordWith("{\"_gold\":\"" + std::string(100001, '9') + "\"}"))
                    .fallbacks.size());
}

TEST(UserDataJson, WrongTypesAndForeignObjectsAreDamage) {
    // None of these is a whole record: they are empty, cut short, not an object, or lack the
    // record's keys.
    std::vector<std::string> bad = {
        "", "[1,2]", "\"text\"", "{\"stage\":", "garbage", "{}", R"({"gold":5,"other":1})"};
    // One field of the wrong type or length in an otherwise whole record.
    for (const char* field :
         {R"({"stage":"5"})", R"({"stage":1.5})", R"({"HandLv":[1,2]})",
          R"({"HandLv":[1,1,1,1,1,1,1,"x"]})", R"({"first":"True"})", R"({"_gold":5})",
          R"({"GamePlayTime":"1"})", R"({"bp":null})", R"({"stage":5,"PlayBgm":0})"})
        bad.push_back(userRecordWith(field));
    for (const std::string& text : bad) {
        UserData u;
        // 9 is neither the default 1 nor the 5 in the last row, so both a reset and a
        // half-finished takeover would show.
        u.stage = 9;
        EXPECT_FALSE(u.fromJson(text)) << text;
        EXPECT_EQ(u.stage, 9) << text;  // nothing taken over
    }
}

using UserDataFile = SaveFixture;

TEST_F(UserDataFile, FirstStartWritesDefaultsThenLoadsThem) {
    UserData u(store.get());
    u.LoadUserData();
    // The load found no file and asked for the defaults to be written; that write may still be
    // waiting.
    store->flush();
    EXPECT_EQ(plainOf("UserData"), kNewRecord);
    EXPECT_EQ(u.toJson(), kNewRecord);
}

TEST_F(UserDataFile, SavedRecordLoadsBackInANewSession) {
    UserData a = lateGame();
    a.setStore(store.get());
    a.SaveUserData();
    // No flush before this: closing the old store has to write what still waits.
    reopen();
    UserData b(store.get());
    b.LoadUserData();
    EXPECT_EQ(b.toJson(), a.toJson());
}

TEST_F(UserDataFile, UnparsableFileFallsBackToTheBackup) {
    UserData a = lateGame();
    a.setStore(store.get());
    a.SaveUserData();
    // Without this flush the two writes could fold into one, and the good record would never reach
    // the disk to become the backup.
    store->flush();
    store->write("UserData", "{not json");  // a bad save becomes the file; the good one the .bak
    reopen();
    UserData b(store.get());
    b.LoadUserData();
    EXPECT_EQ(b.gold, a.gold);
    EXPECT_TRUE(log.contains("UserData"));
    EXPECT_EQ(plainOf("UserData.broken-20240102-030405"), "{not json");
}

}  // namespace

namespace {

using UserDataLimits = SaveFixture;

// From the largest record the limits allow, play goes on: amounts stop at the largest a file
// holds, and the next start loads every one of them.
TEST_F(UserDataLimits, AmountsStopAtTheLargestAFileHoldsAndLoadAgain) {
    // n nines, the largest number with n digits: for n = 3, 1000 - 1 = 999.
    const BigInteger largest =
        BigInteger::Pow(10, static_cast<int>(savelimits::kMaxAmountDigits)) - 1;
    UserData u(store.get());
    u.gold = largest;
    u.totalGold = largest;
    u.dim_xp = largest;
    u.dim_bonus = largest;
    u.SaveUserData();
    store->flush();
    reopen();
    UserData loaded(store.get());
    loaded.LoadUserData();
    // The limit is inclusive: the largest amount itself loads unchanged.
    EXPECT_EQ(loaded.gold, largest);
    for (int defeat = 0; defeat < 3; ++defeat) {  // a defeat's gold on top, each saved
        // Doubles an amount already at the limit. With a limit of three digits, 999 + 999 = 1998,
        // which the save brings back to 999.
        loaded.gold += loaded.dim_xp;
        loaded.totalGold += loaded.dim_xp;
        loaded.thisGameGold = BigInteger::Pow(10, 200000);
        loaded.dim_val = -5;
        loaded.SaveUserData();
    }
    // Read from the record in memory: saving corrects the live amounts as well as the file, so the
    // next defeat adds to the corrected value. A negative amount becomes 0.
    EXPECT_EQ(loaded.gold, largest);
    EXPECT_EQ(loaded.thisGameGold, largest);
    EXPECT_EQ(loaded.dim_val, 0);
    store->flush();
    reopen();
    UserData again(store.get());
    again.LoadUserData();
    EXPECT_EQ(again.gold, largest);
    EXPECT_EQ(again.totalGold, largest);
    EXPECT_EQ(again.thisGameGold, largest);
    // A file that held too large an amount would have fallen back to the default on loading, and
    // the player would have lost the gold.
    EXPECT_FALSE(log.contains("out of range"));
    int said = 0;
    for (const auto& l : log.lines())
        said += l.find("largest a save may hold") != std::string::npos;
    // Three saves each cut several amounts, yet the log gets one line, not one for each save or
    // amount.
    EXPECT_EQ(said, 1);
}

}  // namespace
