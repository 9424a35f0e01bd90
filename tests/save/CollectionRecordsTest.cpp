// The five collection records: packed texts, array files, first start and damaged files.
#include <gtest/gtest.h>

#include <climits>

#include "SaveFixture.h"
#include "save/CollectionRecords.h"

namespace {

// Checks the collection records in two stages: as strings alone, then as files in a throw-away
// folder. The text tests compare the exact output of toJson(), parse hand-written texts, and feed
// in damaged ones to see that a refused parse changes nothing. The file tests run records over the
// store of SaveFixture, where a load on a missing or ruined file must also leave a usable file
// behind. There flush() comes before a look at the disk, and reopen() plays the restart.
const char* const kNewDice =
    "0,1,1,True:1,0,1,False:2,0,1,False:3,0,1,False:4,0,1,False:5,0,1,False:6,0,1,False:"
    "7,0,1,False";

// Adds the wrapper without escaping, so the packed text must hold no quotes or backslashes.
std::string diceFile(const std::string& packed) { return "{\"_dices_json\":\"" + packed + "\"}"; }

TEST(DiceDataText, NewSetPacksExactly) {
    DiceData d;
    d.CreateDiceData(d);
    EXPECT_EQ(d.toJson(), diceFile(kNewDice));
}

// Each text is read over a fresh set of eight, so the row with a ninth die proves that the list
// takes its length from the file. TRUE and fAlSe show that letter case does not matter.
TEST(DiceDataText, PieceCountAndFieldsComeFromTheFile) {
    // Pieces are split at colons and fields at commas, in the order id, lv, LevolutionLv, enable:
    // "1,3,1,false" becomes {1, 3, 1, false}.
    const struct {
        const char* packed;
        std::vector<Dice> expected;
    } rows[] = {
        {"0,2147483647,1,TRUE:1,3,1,false:2,0,1,fAlSe:3,0,1,False:4,0,1,False:5,0,1,False:"
         "6,0,1,False:7,0,1,False",
         {{0, INT_MAX, 1, true},
          {1, 3, 1, false},
          {2, 0, 1, false},
          {3, 0, 1, false},
          {4, 0, 1, false},
          {5, 0, 1, false},
          {6, 0, 1, false},
          {7, 0, 1, false}}},
        {"0,1,1,True:1,0,1,False:2,0,1,False:3,0,1,False:4,0,1,False:5,0,1,False:6,0,1,False:"
         "7,0,1,False:8,4,1,True",
         {{0, 1, 1, true},
          {1, 0, 1, false},
          {2, 0, 1, false},
          {3, 0, 1, false},
          {4, 0, 1, false},
          {5, 0, 1, false},
          {6, 0, 1, false},
          {7, 0, 1, false},
          {8, 4, 1, true}}},
        // A level outside 32 bits or below 0 takes 0 (the rest of the file is used).
        {"0,1,1,True:1,1099511627776,1,True:2,-1,1,False:3,0,1,False:4,0,1,False:5,0,1,False:"
         "6,0,1,False:7,0,1,False",
         {{0, 1, 1, true},
          {1, 0, 1, true},
          {2, 0, 1, false},
          {3, 0, 1, false},
          {4, 0, 1, false},
          {5, 0, 1, false},
          {6, 0, 1, false},
          {7, 0, 1, false}}},
    };
    for (const auto& r : rows) {
        DiceData d;
        d.CreateDiceData(d);
        ASSERT_TRUE(d.fromFileText(diceFile(r.packed))) << r.packed;
        // Must stop the test on a mismatch, because the loop below indexes d.dices by the expected
        // length.
        ASSERT_EQ(d.dices.size(), r.expected.size()) << r.packed;
        for (std::size_t i = 0; i < r.expected.size(); ++i) {
            SCOPED_TRACE(std::string(r.packed) + " die " + std::to_string(i));
            EXPECT_EQ(d.dices[i].id, r.expected[i].id);
            EXPECT_EQ(d.dices[i].lv, r.expected[i].lv);
            EXPECT_EQ(d.dices[i].LevolutionLv, r.expected[i].LevolutionLv);
            EXPECT_EQ(d.dices[i].enable, r.expected[i].enable);
        }
    }
    // 1099511627776 is 2^40, whose low 32 bits are all zero, so a level of 0 could also come from
    // a plain cut to 32 bits. The list of fallbacks tells the two apart.
    DiceData fallback;
    EXPECT_EQ(fallback.fromFileText(diceFile(rows[2].packed)).fallbacks,
              (std::vector<std::string>{"dice 1 level", "dice 2 level"}));
    // Damage: the record is left as it was.
    const std::string eight =
        ":1,0,1,False:2,0,1,False:3,0,1,False:4,0,1,False:5,0,1,False:"
        "6,0,1,False:7,0,1,False";
    // The tail named eight supplies dice 1 to 7, so the count is right and only the fault in die 0
    // can cause the refusal: a level that is no number, two fields, an unknown boolean, or five
    // fields.
    for (const std::string& bad :
         {std::string(""), std::string("0,1,1,True"), diceFile(""),
          std::string("{\"x\":\"0,1,1,True\"}"), diceFile("0,1,1,True"),  // fewer than 8 dice
          diceFile("0,x,1,True" + eight), diceFile("0,5" + eight), diceFile("0,1,1,maybe" + eight),
          diceFile("0,1,1,True,9" + eight), diceFile(std::string(2000, ':'))}) {
        DiceData d;
        d.CreateDiceData(d);
        // 42 occurs neither in a new set nor in the bad texts, so a parse that overwrote die 0
        // before failing would show.
        d.dices[0].lv = 42;
        EXPECT_FALSE(d.fromFileText(bad)) << bad;
        EXPECT_EQ(d.dices.size(), 8u);
        EXPECT_EQ(d.dices[0].lv, 42);
    }
}

TEST(EquipDataText, PacksResetsAndReads) {
    EquipData e;
    e.NewEquipData();
    std::string all;
    for (int i = 0; i < EquipData::kSlots; ++i) all += i ? ":0,0" : "0,0";
    EXPECT_EQ(e.toJson(), "{\"equip_json\":\"" + all + "\"}");

    // Status 1 goes back to 0 and status 2 stays. Slots 0 and 47 are the two ends of the list,
    // which catches a loop that stops short.
    e.Equips[0].status = 1;
    e.Equips[1].status = 2;
    e.Equips[47].status = 1;
    e.DimengeonReset();
    EXPECT_EQ(e.Equips[0].status, 0);
    EXPECT_EQ(e.Equips[1].status, 2);
    EXPECT_EQ(e.Equips[47].status, 0);

    std::string rest;
    // Starts at 3 because the texts below spell out slots 0 to 2 themselves, which makes 48 in
    // all.
    for (int i = 3; i < EquipData::kSlots; ++i) rest += ":0,0";
    EquipData r;
    // Each slot is status,num. In "7,3" the status is out of range and becomes 0, while the num 3
    // is kept.
    const RecordCheck c = r.fromFileText("{\"equip_json\":\"2,0:1,0:7,3" + rest + "\"}");
    ASSERT_TRUE(c);
    EXPECT_EQ(c.fallbacks, std::vector<std::string>{"slot 2 status"});
    ASSERT_EQ(r.Equips.size(), 48u);
    // 48 is one past the last slot and must answer false.
    EXPECT_TRUE(r.owned(0) && r.owned(1) && !r.owned(2) && !r.owned(48));
    EXPECT_EQ(r.Equips[2].num, 3);
    // Unlike the status 7 above, a status that is no number or a slot with a single field refuses
    // the whole text, and slot 0 keeps its 2.
    for (const std::string& bad : {std::string("garbage"), std::string(R"({"equip_json":"2,0"})"),
                                   "{\"equip_json\":\"x,0:1,0:0,0" + rest + "\"}",
                                   "{\"equip_json\":\"1:1,0:0,0" + rest + "\"}"}) {
        EXPECT_FALSE(r.fromFileText(bad)) << bad;
        EXPECT_EQ(r.Equips[0].status, 2);
    }
}

TEST(FlagRecordsText, ArraysAndTheirBadForms) {
    // Text conversion needs no store, hence nullptr. The 5 is the length of a new list and the
    // length a shorter file is padded to.
    AchievmentData a(nullptr, 5);
    a.CreateAchievmentList();
    a.AchievmentList[1] = true;
    EXPECT_EQ(a.toJson(), R"({"AchievmentList":[false,true,false,false,false]})");
    ASSERT_TRUE(a.fromJson(R"({"AchievmentList":[true,true]})"));
    EXPECT_EQ(a.AchievmentList, (std::vector<bool>{true, true, false, false, false}));  // padded
    ASSERT_TRUE(a.fromJson(R"({"AchievmentList":[true,false,true,false,true,true,true]})"));
    EXPECT_EQ(a.AchievmentList.size(), 7u);  // a longer file keeps its length
    for (const char* bad :
         {"[true]", "{}", R"({"AchievmentList":[1,0]})", R"({"AchievmentList":"true"})"}) {
        EXPECT_FALSE(a.fromJson(bad)) << bad;
        EXPECT_EQ(a.AchievmentList.size(), 7u);
    }

    StoryData s;
    s.story_reads[11] = true;
    const std::string text = s.toJson();
    EXPECT_EQ(text, R"({"story_reads":[false,false,false,false,false,false,false,false,)"
                    R"(false,false,false,true]})");
    StoryData t;
    ASSERT_TRUE(t.fromJson(text));
    // 11 is the last of the twelve flags; 12 lies past the end and reads as false.
    EXPECT_TRUE(t.read(11) && !t.read(0) && !t.read(12));
    // A short list is damage here, whereas the achievements above pad theirs with false.
    for (const char* bad : {R"({"story_reads":[true]})", "{}", R"({"story_reads":{}})"}) {
        EXPECT_FALSE(t.fromJson(bad)) << bad;  // wrong length or type: damage, kept as it was
        EXPECT_EQ(t.story_reads, s.story_reads);
    }
}

TEST(DestroyMonsterText, BothKeysCarryTheSameCounts) {
    DestroyMonster d(nullptr, 3);
    EXPECT_EQ(d.toJson(), R"({"_DestroyList":[],"DestroyList":[]})");  // as after a hard reset
    d.setDestroyList();
    d.DestroyList[2] = 2147483647;
    d.DestroyList.push_back(4);
    EXPECT_EQ(d.toJson(),
              R"({"_DestroyList":[0,0,2147483647,4],"DestroyList":[0,0,2147483647,4]})");
    DestroyMonster r;
    // The two keys differ on purpose: the result {5,6} shows that _DestroyList is the one read.
    // DestroyList is compared only after OnAfterDeserialize().
    ASSERT_TRUE(r.fromJson(R"({"_DestroyList":[5,6],"DestroyList":[9,9,9]})"));
    r.OnAfterDeserialize();
    EXPECT_EQ(r.DestroyList, (std::vector<int>{5, 6}));
    // One negative count falls back alone; the other counts stay.
    const RecordCheck c = r.fromJson(R"({"_DestroyList":[1,-1,3]})");
    ASSERT_TRUE(c);
    r.OnAfterDeserialize();
    EXPECT_EQ(r.DestroyList, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(c.fallbacks, std::vector<std::string>{"_DestroyList[1]"});
    // A fraction or a count past 32 bits refuses the whole text, while the -1 above cost only its
    // own entry. DestroyList without _DestroyList is not enough.
    for (const char* bad : {"{}", R"({"DestroyList":[1]})", R"({"_DestroyList":[1.5]})",
                            R"({"_DestroyList":[4294967296]})", R"({"_DestroyList":7})"}) {
        EXPECT_FALSE(r.fromJson(bad)) << bad;
    }
    r.DestroyList = {INT_MAX};
    r.countDefeat(0);
    // Index 3 on a list of one grows it to four, with zeros between.
    r.countDefeat(3);
    EXPECT_EQ(r.DestroyList, (std::vector<int>{INT_MAX, 0, 0, 1}));  // saturates, grows
}

class CollectionFiles : public SaveFixture {};

TEST_F(CollectionFiles, FirstStartCreatesEveryFile) {
    DiceData dice(store.get());
    EquipData equip(store.get());
    AchievmentData achievments(store.get(), 4);
    StoryData story(store.get());
    DestroyMonster destroy(store.get(), 6);
    dice.LoadDiceData();
    equip.LoadEquips();
    achievments.LoadAchievment();
    story.LoadStoryRead();
    destroy.LoadDestroyList();
    store->flush();
    EXPECT_EQ(plainOf("dices"), diceFile(kNewDice));
    EXPECT_EQ(dice.dices.size(), 8u);
    EXPECT_TRUE(dice.dices[0].enable && dice.dices[0].lv == 1 && !dice.dices[7].enable);
    EXPECT_EQ(equip.Equips.size(), 48u);
    EXPECT_EQ(plainOf("AchievmentList"), R"({"AchievmentList":[false,false,false,false]})");
    EXPECT_EQ(story.story_reads.size(), 12u);
    EXPECT_EQ(plainOf("DestroyMonster"),
              R"({"_DestroyList":[0,0,0,0,0,0],"DestroyList":[0,0,0,0,0,0]})");
    EXPECT_TRUE(std::filesystem::exists(file("StoryRead")));
    EXPECT_TRUE(std::filesystem::exists(file("Equips")));
}

TEST_F(CollectionFiles, RecordsSurviveARestart) {
    DiceData dice(store.get());
    dice.CreateDiceData(dice);
    dice.dices[3] = Dice{3, INT_MAX, 1, true};
    dice.SaveDiceData(dice);
    AchievmentData achievments(store.get(), 3);
    achievments.AchievmentList = {true, false};
    achievments.SaveAchievment();
    // No flush() comes first, so the saves must reach the disk as the old store is destroyed. The
    // earlier records still point at that store, so new ones are made for loading.
    reopen();
    DiceData d2(store.get());
    d2.LoadDiceData();
    EXPECT_EQ(d2.dices[3].lv, INT_MAX);
    EXPECT_TRUE(d2.dices[3].enable);
    AchievmentData a2(store.get(), 3);
    a2.LoadAchievment();
    EXPECT_EQ(a2.AchievmentList, (std::vector<bool>{true, false, false}));
}

TEST_F(CollectionFiles, UnsplittableFileWithoutBackupGivesDefaultsAndAGoodFile) {
    // This text deciphers but lacks the JSON wrapper, while the bytes of Equips are not even
    // ciphertext, so the load is stopped at two different stages.
    putBytes("dices", store->EncryptString("0,5,1,True"));  // no wrapper
    putBytes("Equips", "garbage");
    DiceData dice(store.get());
    dice.LoadDiceData();
    EquipData equip(store.get());
    equip.LoadEquips();
    store->flush();
    EXPECT_EQ(dice.toJson(), diceFile(kNewDice));
    EXPECT_EQ(plainOf("dices"), diceFile(kNewDice));
    EXPECT_EQ(equip.Equips.size(), 48u);
    // The suffix is the fixture's fixed clock, 2024-01-02 03:04:05. The dice copy is compared
    // deciphered, the Equips copy byte for byte.
    EXPECT_EQ(plainOf("dices.broken-20240102-030405"), "0,5,1,True");
    EXPECT_EQ(bytesOf("Equips.broken-20240102-030405"), "garbage");
    EXPECT_TRUE(log.contains("\"dices\"") && log.contains("\"Equips\""));
}

}  // namespace
