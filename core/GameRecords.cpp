/*
 * Builds each record on the given store and loads it in turn, replacing the record held before.
 */
#include "core/GameRecords.h"

void RecordSet::load(SaveStore* store, int achievmentCount) {
    user = std::make_unique<UserData>(store);
    user->LoadUserData();
    achievments = std::make_unique<AchievmentData>(store, achievmentCount);
    achievments->LoadAchievment();
    dice = std::make_unique<DiceData>(store);
    dice->LoadDiceData();
    // Five loaded dice gain three, numbered 5 to 7; eight or more stay untouched.
    for (int i = static_cast<int>(dice->dices.size()); i < 8; ++i)
        dice->dices.push_back(Dice{i, 0, 1, false});
    equip = std::make_unique<EquipData>(store);
    equip->LoadEquips();
    story = std::make_unique<StoryData>(store);
    story->LoadStoryRead();
}
