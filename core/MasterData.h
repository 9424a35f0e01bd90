// Read-only master data assets: the monster table, the achievement list and the item list.
// Each loads from a JSON text under assets/ (see assets/data/): an object holding one list,
//   {"monsters": [{"id": 0, "monName": "...", "bgID": 0, "info": "...", "sprite": "...",
//                  "bg_sprite": "...", "hp": "100", "gold": "10"}, ...]}
//   {"achievments": [{"id": 0, "title": "...", "info": "...", "type": 1, "arg": 5, "num": 10,
//                     "bp": 1}, ...]}
//   {"items": [{"itemname": "...", "sprite": "...", "Field": 0, "id": 0, "type": "...",
//               "description": "..."}, ...]}
// A field left out keeps its default. Not JSON, a missing list, a wrong-typed field, HP or
// gold that is not a non-negative decimal (text or integer) or a bgID outside 0-28 make the
// whole table invalid. An achievement type outside 1-7 is kept (a row with no measure).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MonsterEntry {
    int id = 0;
    std::string monName;
    int bgID = 0;  // index into common::BGMList, 0..28
    std::string info;
    std::string sprite;     // picture resource path
    std::string bg_sprite;  // picture resource path
    std::string hp;         // decimal text
    std::string gold;       // decimal text
};

struct MonsterData {
    std::vector<MonsterEntry> monsters;
    // nullopt when the text is not a valid table.
    static std::optional<MonsterData> fromJson(std::string_view json);
};

struct AchievmentMaster {
    int id = 0;
    std::string title;
    std::string info;
    int type = 1;          // measured quantity 1..7; others measure nothing
    int arg = 0;           // lasting bonus argument in percent
    std::int64_t num = 0;  // goal
    int bp = 0;            // BP paid on unlock
};

struct Achievment_Master {
    std::vector<AchievmentMaster> achievments;
    static std::optional<Achievment_Master> fromJson(std::string_view json);
};

struct item {
    std::string itemname;
    std::string sprite;
    int Field = 0;
    int id = 0;
    std::string type;
    std::string description;
};

struct ItemDataBase {
    std::vector<item> items;
    static std::optional<ItemDataBase> fromJson(std::string_view json);
};
