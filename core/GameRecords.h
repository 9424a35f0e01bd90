// The records of the running battle and the master tables they are read with, as the screens
// of the battle reach them. The hub (GameMain) loads and owns the records for the life of the
// scene (RecordSet below) and hands out this handle; a screen takes it once, when it wakes, and
// keeps it: the records stay where they are while the scene lives.
#pragma once

#include <memory>

#include "core/MasterData.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"

class SaveStore;

struct GameRecords {
    UserData* data = nullptr;  // the player record
    AchievmentData* achievmentData = nullptr;
    DiceData* dice = nullptr;
    EquipData* equip = nullptr;
    StoryData* storyData = nullptr;
    const Achievment_Master* achievment_master = nullptr;
    const ItemDataBase* itemData = nullptr;
    const MonsterData* monster = nullptr;
    SaveStore* store = nullptr;  // where the records are saved (none in a bare scene)
};

// The five records the battle owns (the player record and the achievement, dice, equipment and
// story records), loaded together when the battle scene is created.
struct RecordSet {
    std::unique_ptr<UserData> user;
    std::unique_ptr<AchievmentData> achievments;
    std::unique_ptr<DiceData> dice;
    std::unique_ptr<EquipData> equip;
    std::unique_ptr<StoryData> story;

    // Loads every record from the store, the player record first; a dice record holding fewer
    // dice than the game's eight gets the missing ones as locked dice.
    void load(SaveStore* store, int achievmentCount);
};
