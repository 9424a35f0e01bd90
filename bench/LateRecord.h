// The late-game record of the autoplay benchmark and of window runs with --stats: stage
// 50,000 (every stage beaten once), dice at levels 3,000 to 5,000, hands at 3,000, gold of a
// few kills there, the story read and the tutorials seen.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/Log.h"
#include "save/CollectionRecords.h"
#include "save/SaveStore.h"
#include "save/UserData.h"

inline void writeLateRecord(const std::filesystem::path& dataDir, const CipherSettings& cipher,
                            Log* log) {
    SaveStore store(dataDir, cipher, log);
    UserData u(&store);
    u.first = false;
    u.showTutorial2 = 1;
    u.stage = u.stageMax = 50000;
    u.gold = BigInteger::Pow(10, 365) * 3;  // a few levels of the top dice
    u.HandLv.fill(3000);
    // Logged in and quit a moment before 2025-01-01 12:00 (run with --clock at that time): no
    // greeting panel covers the battle.
    u.LastLoginDate = DateTime::fromCivil(2025, 1, 1, 11, 59, 50).value();
    u.SaveUserData();
    DiceData d(&store);
    d.dices.clear();
    const std::array<std::int64_t, 8> lv{5000, 4800, 4500, 4200, 4000, 3500, 3200, 3000};
    for (int i = 0; i < 8; ++i) d.dices.push_back(Dice{i, lv[i], 1, true});
    d.SaveDiceData(d);
    StoryData s(&store);
    s.story_reads.assign(12, true);
    s.SaveStoryRead();
    DestroyMonster kills(&store, 182);
    kills.DestroyList.assign(50000, 1);
    kills.SaveDestroyList();
    store.flush();
}
