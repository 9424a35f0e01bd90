#include "core/StageMusic.h"

#include "core/common.h"

std::string stageMusic(const MonsterData& monsters, int stage) {
    if (monsters.monsters.empty()) return {};
    int n = static_cast<int>(monsters.monsters.size());
    int idx = ((stage % 182) % n + n) % n;
    int bg = monsters.monsters[static_cast<std::size_t>(idx)].bgID;
    if (bg < 0 || bg >= static_cast<int>(common::BGMList.size())) return {};
    return std::string(common::BGMList[static_cast<std::size_t>(bg)]);
}
