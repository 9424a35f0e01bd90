// The late-game record of the autoplay benchmark and of window runs with --stats: stage
// 50,000 (every stage beaten once), dice at levels 3,000 to 5,000, hands at 3,000, gold of a
// few kills there, the story read and the tutorials seen.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Log.h"
#include "save/AchievmentData.h"
#include "save/CollectionRecords.h"
#include "save/EquipData.h"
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

// The far-end record as late play leaves it: stage 100,000 with every stage beaten once, the
// price items (the equipment slots given) owned, the price achievements (the indexes given, of
// achievmentCount) held, hands at 10,000, gold of 100,000 digits, the dice spread from 100,000
// down to 65,000 (spread 0) or close together near 20,000 (spread 1), and the step selector
// saved at multiButton (3: the maximum step).
inline std::int64_t farEndDieLevel(int spread, int die) {
    constexpr std::array<std::int64_t, 8> kClose{0, 14, 28, 42, 56, 97, 139, 167};
    return spread == 0 ? 100000 - 5000 * die : 20000 - kClose[static_cast<std::size_t>(die)];
}

// The far-end player record's fields, shared by the record writer and the benchmarks that put
// the far end into a running game.
inline void setFarEndPlayer(UserData& u, int multiButton) {
    u.first = false;
    u.showTutorial2 = 1;
    u.stage = u.stageMax = 100000;
    u.gold = BigInteger::Pow(10, 99999) * 3;
    u.HandLv.fill(10000);
    u.multibutton = multiButton;
}

inline void writeFarEndRecord(const std::filesystem::path& dataDir, const CipherSettings& cipher,
                              Log* log, int spread, int multiButton,
                              const std::vector<int>& itemSlots,
                              const std::vector<int>& achievments, int achievmentCount) {
    SaveStore store(dataDir, cipher, log);
    UserData u(&store);
    setFarEndPlayer(u, multiButton);
    u.LastLoginDate = DateTime::fromCivil(2025, 1, 1, 11, 59, 50).value();
    u.SaveUserData();
    DiceData d(&store);
    d.dices.clear();
    for (int i = 0; i < 8; ++i) d.dices.push_back(Dice{i, farEndDieLevel(spread, i), 1, true});
    d.SaveDiceData(d);
    EquipData e(&store);
    e.NewEquipData();
    for (int slot : itemSlots)
        if (slot >= 0 && static_cast<std::size_t>(slot) < e.Equips.size())
            e.Equips[static_cast<std::size_t>(slot)].status = 1;
    e.SaveEquips(e);
    AchievmentData a(&store, achievmentCount);
    a.AchievmentList.assign(static_cast<std::size_t>(achievmentCount), false);
    for (int n : achievments)
        if (n >= 0 && n < achievmentCount) a.AchievmentList[static_cast<std::size_t>(n)] = true;
    a.SaveAchievment();
    StoryData s(&store);
    s.story_reads.assign(12, true);
    s.SaveStoryRead();
    DestroyMonster kills(&store, 182);
    kills.DestroyList.assign(100000, 1);
    kills.SaveDestroyList();
    store.flush();
}
