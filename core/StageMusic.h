// Which music a stage plays: the clip of the bgID of monster entry stage mod 182.
#pragma once

#include <string>

#include "core/MasterData.h"

// The clip name, or empty when the table is empty or the entry names no known clip.
std::string stageMusic(const MonsterData& monsters, int stage);
