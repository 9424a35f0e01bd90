// Reading the three master tables from their JSON text.
#include <gtest/gtest.h>

#include "core/MasterData.h"

namespace {

// Feeds JSON text to the three table readers and checks the rows that come back. Good input shows
// which fields are converted, which keep defaults and which ranges hold. Bad input must make the
// whole read yield an empty result, not a partial table.
TEST(MasterData, MonsterTable) {
    const auto t = MonsterData::fromJson(R"({"monsters":[
        {"id":0,"monName":"スライム","bgID":28,"info":"i","sprite":"m/0","bg_sprite":"bg/0",
         "hp":"123456789012345678901234567890","gold":"10"},
        {"id":1,"hp":500}]})");
    // Stops the test here on a failed read, since the lines below dereference the result.
    ASSERT_TRUE(t);
    ASSERT_EQ(t->monsters.size(), 2u);
    const MonsterEntry& a = t->monsters[0];
    EXPECT_EQ(a.monName, "スライム");
    EXPECT_EQ(a.bgID, 28);
    EXPECT_EQ(a.sprite, "m/0");
    EXPECT_EQ(a.bg_sprite, "bg/0");
    // Thirty digits exceed a 64-bit integer, so the amount has to survive as text, digit for
    // digit.
    EXPECT_EQ(a.hp, "123456789012345678901234567890");
    EXPECT_EQ(a.gold, "10");
    const MonsterEntry& b = t->monsters[1];  // missing fields keep their defaults
    EXPECT_EQ(b.id, 1);
    // The JSON number 500 arrives as the text "500", so both spellings of an amount are accepted.
    EXPECT_EQ(b.hp, "500");
    EXPECT_EQ(b.gold, "");
    EXPECT_EQ(b.bgID, 0);
    EXPECT_EQ(b.monName, "");
}

TEST(MasterData, AchievementAndItemTables) {
    const auto a = Achievment_Master::fromJson(
        R"({"achievments":[{"id":3,"title":"t","info":"x","type":7,"arg":-5,
            "num":9000000000,"bp":2},{}]})");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->achievments.size(), 2u);
    EXPECT_EQ(a->achievments[0].type, 7);
    EXPECT_EQ(a->achievments[0].arg, -5);
    // Nine billion does not fit in 32 bits, so this catches a narrowing of the field.
    EXPECT_EQ(a->achievments[0].num, 9000000000LL);
    EXPECT_EQ(a->achievments[0].bp, 2);
    // The empty object is still a row, and its type defaults to 1, not 0.
    EXPECT_EQ(a->achievments[1].type, 1);

    const auto i = ItemDataBase::fromJson(
        R"({"items":[{"itemname":"剣","sprite":"s","Field":3,"id":12,"type":"w",
            "description":"d"}]})");
    ASSERT_TRUE(i);
    ASSERT_EQ(i->items.size(), 1u);
    EXPECT_EQ(i->items[0].itemname, "剣");
    EXPECT_EQ(i->items[0].id, 12);
    EXPECT_EQ(i->items[0].Field, 3);
    EXPECT_EQ(i->items[0].description, "d");
    // An empty list is a valid table, unlike a missing or non-array one.
    EXPECT_TRUE(ItemDataBase::fromJson(R"({"items":[]})"));
}

TEST(MasterData, InvalidTextGivesNothing) {
    const char* monsters[] = {
        "",
        "not json",
        "[]",
        R"({"monsters":{}})",
        R"({"other":[]})",
        R"({"monsters":[1]})",
        R"({"monsters":[{"hp":"12a"}]})",
        R"({"monsters":[{"hp":"-5"}]})",
        R"({"monsters":[{"gold":-5}]})",
        R"({"monsters":[{"hp":1.5}]})",
        R"({"monsters":[{"bgID":29}]})",
        R"({"monsters":[{"monName":3}]})",
        R"({"monsters":[{"id":4294967296}]})",
        R"({"monsters":[{"id":"1"}]})",
        R"({"monsters":[]} trailing)",
    };
    // Each text has one defect: bgID 29 is just past the 28 accepted above, and id 4294967296 is
    // 2^32, which would wrap to 0 in 32 bits.
    for (const char* text : monsters) EXPECT_FALSE(MonsterData::fromJson(text)) << text;
    // A type the game does not measure is kept: its row shows title and text only.
    auto odd = Achievment_Master::fromJson(R"({"achievments":[{"type":8},{"type":0}]})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->achievments[0].type, 8);
    EXPECT_EQ(odd->achievments[1].type, 0);
    // Quoted digits are refused here, although hp and gold accept them.
    EXPECT_FALSE(Achievment_Master::fromJson(R"({"achievments":[{"num":"10"}]})"));
    EXPECT_FALSE(ItemDataBase::fromJson(R"({"items":[{"id":true}]})"));
    // The byte 0xFF never occurs in valid UTF-8; an ordinary literal is needed because a raw
    // string would keep the escape as plain characters.
    EXPECT_FALSE(ItemDataBase::fromJson("{\"items\":[{\"itemname\":\"\xff\"}]}"));
}

}  // namespace
