// The five collection records beside the player record, each in a file of its own.
#pragma once

#include "save/AchievmentData.h"
#include "save/DestroyMonster.h"
#include "save/DiceData.h"
#include "save/EquipData.h"
#include "save/StoryData.h"
