/*
 * Turns a stage number into an index in the monster table, and that entry's bgID into a clip name.
 */
#include "core/StageMusic.h"

#include "core/common.h"

int monsterEntryFor(int stage, int entries) {
    if (entries <= 0) return 0;
    int k = stage <= entries ? stage - 1 : (stage % entries) - 1;
    return k < 0 ? 0 : k;
}

std::string stageMusic(const MonsterData& monsters, int stage) {
    if (monsters.monsters.empty()) return {};
    int idx = monsterEntryFor(stage, static_cast<int>(monsters.monsters.size()));
    int bg = monsters.monsters[static_cast<std::size_t>(idx)].bgID;
    // bgID comes from table data, so it is range-checked before it indexes the clip array.
    if (bg < 0 || bg >= static_cast<int>(common::BGMList.size())) return {};
    return std::string(common::BGMList[static_cast<std::size_t>(bg)]);
}
