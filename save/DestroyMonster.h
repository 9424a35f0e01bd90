// Defeats per stage index, saved as "DestroyMonster".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "save/RecordCheck.h"
#include "save/SaveStore.h"

class DestroyMonster {
public:
    explicit DestroyMonster(SaveStore* store = nullptr, int monsterCount = 0)
        : store_(store), monsterCount_(monsterCount) {}
    DestroyMonster(const DestroyMonster&) = default;
    DestroyMonster& operator=(const DestroyMonster&) = default;
    ~DestroyMonster();  // a save still waiting for its snapshot takes it now
    std::vector<int> _DestroyList;
    std::vector<int> DestroyList;

    void setDestroyList();
    void SaveDestroyList();
    void LoadDestroyList();
    // Has the store read and parse the list ahead, off the game's thread; the next
    // LoadDestroyList takes that when the file has not been written since.
    static void Prefetch(SaveStore* store);
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    std::string toJson();
    // Only "_DestroyList" matters. Damage: not an object, no "_DestroyList" list of 32-bit
    // numbers, longer than any stage can make it. A negative count falls back to 0.
    RecordCheck fromJson(std::string_view json);
    // One more defeat at a stage index, growing the list when needed; counts saturate.
    void countDefeat(int index);
    void setStore(SaveStore* s);
    void setMonsterCount(int n) { monsterCount_ = n; }

private:
    SaveStore* store_ = nullptr;
    SaveStore::PendingSnapshot pending_;
    int monsterCount_ = 0;
};
