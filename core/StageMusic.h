// Which monster entry a stage shows, and so which music it plays.
#pragma once

#include <string>

#include "core/MasterData.h"

// The table entry a stage shows (its picture, name and music): stage s is entry s - 1; past
// the table the entries start over.
int monsterEntryFor(int stage, int entries);

// The music of the stage on screen: the clip of its entry's bgID, or empty when the table is empty
// or the entry names no known clip.
std::string stageMusic(const MonsterData& monsters, int stage);
