// A small game for the formula tests: in-memory records (no save store) wired to the rules.
#pragma once

#include <cstdint>

#include "core/BattleFormulas.h"

struct FormulaGame {
    static constexpr int kAchievments = 50;

    UserData user;
    DiceData dice;
    EquipData equip;
    AchievmentData achievments;
    Achievment_Master master;
    ItemDataBase items;
    MonsterData monsters;
    BattleFormulas f;

    FormulaGame() {
        for (int i = 0; i < 8; ++i) dice.dices.push_back(Dice{i, 0, 1, false});
        equip.Equips.assign(EquipData::kSlots, Equip{});
        master.achievments.resize(kAchievments);  // type 1, arg 0: no effect until held
        achievments.AchievmentList.assign(kAchievments, false);
        items.items.resize(EquipData::kSlots);
        f.data = &user;
        f.dice = &dice;
        f.equip = &equip;
        f.achievmentData = &achievments;
        f.achievment_master = &master;
        f.itemData = &items;
        f.monster = &monsters;
    }
    FormulaGame(const FormulaGame&) = delete;
    FormulaGame& operator=(const FormulaGame&) = delete;

    // Unlocks die i at level lv and refreshes its strength factor, as its upgrade row would.
    void level(int i, std::int64_t lv) {
        dice.dices[i].lv = lv;
        dice.dices[i].enable = true;
        f.getMulti(i);
    }
    void hold(int n, int arg, int type = 1) {
        master.achievments[n].arg = arg;
        master.achievments[n].type = type;
        achievments.AchievmentList[n] = true;
    }
    void own(int slot, int status = 1) { equip.Equips[slot].status = status; }
};
