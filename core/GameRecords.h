// The five records the battle owns (the player record and the achievement, dice, equipment and
// story records), loaded together when the battle scene is created. GameMain holds one of
// these and points its record fields (data, dice, equip, achievmentData, storyData) at it.
#pragma once

#include <memory>

#include "save/CollectionRecords.h"
#include "save/UserData.h"

class SaveStore;

struct GameRecords {
    std::unique_ptr<UserData> user;
    std::unique_ptr<AchievmentData> achievments;
    std::unique_ptr<DiceData> dice;
    std::unique_ptr<EquipData> equip;
    std::unique_ptr<StoryData> story;

    // Loads every record from the store, the player record first; a dice record holding fewer
    // dice than the game's eight gets the missing ones as locked dice.
    void load(SaveStore* store, int achievmentCount);
};
