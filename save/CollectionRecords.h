// The five collection records beside the player record, each in a file of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SaveStore;

struct Dice {
    int id = 0;
    std::int64_t lv = 0;
    int LevolutionLv = 1;
    bool enable = false;
};

// Die levels, saved as "dices" with every die packed into one text field.
class DiceData {
public:
    explicit DiceData(SaveStore* store = nullptr) : store_(store) {}
    std::vector<Dice> dices;
    std::string _dices_json;

    void CreateDiceData(DiceData& d);
    void SaveDiceData(DiceData& diceData);
    void LoadDiceData();
    void OnBeforeSerialize();
    std::string toJson();               // {"_dices_json":"..."}
    bool fromFileText(std::string_view text);  // false when the packed text is malformed
    void setStore(SaveStore* s) { store_ = s; }

private:
    SaveStore* store_ = nullptr;
};

struct Equip {
    Equip() = default;
    Equip(int s, int n) : status(s), num(n) {}
    int status = 0;
    int num = 0;
};

// The 48 equipment slots, saved as "Equips".
class EquipData {
public:
    static constexpr int kSlots = 48;
    explicit EquipData(SaveStore* store = nullptr) : store_(store) {}
    std::vector<Equip> Equips;
    std::string equip_json;

    void NewEquipData();
    void DimengeonReset();
    void SaveEquips(EquipData& equipData);
    void LoadEquips();
    void OnBeforeSerialize();
    std::string toJson();
    bool fromFileText(std::string_view text);
    // Slot owned (status >= 1); out-of-range slots are not owned.
    bool owned(int slot) const {
        return slot >= 0 && slot < static_cast<int>(Equips.size()) && Equips[slot].status >= 1;
    }
    void setStore(SaveStore* s) { store_ = s; }

private:
    SaveStore* store_ = nullptr;
};

// Achievement flags, saved as "AchievmentList"; sized by the achievement master list.
class AchievmentData {
public:
    explicit AchievmentData(SaveStore* store = nullptr, int masterCount = 0)
        : store_(store), masterCount_(masterCount) {}
    std::vector<bool> AchievmentList;

    void CreateAchievmentList();
    void SaveAchievment();
    void LoadAchievment();
    std::string toJson() const;
    bool fromJson(std::string_view json);
    bool held(int index) const {
        return index >= 0 && index < static_cast<int>(AchievmentList.size()) && AchievmentList[index];
    }
    void setStore(SaveStore* s) { store_ = s; }
    void setMasterCount(int n) { masterCount_ = n; }

private:
    SaveStore* store_ = nullptr;
    int masterCount_ = 0;
};

// Story read flags, saved as "StoryRead".
class StoryData {
public:
    explicit StoryData(SaveStore* store = nullptr) : store_(store), story_reads(12, false) {}

private:
    SaveStore* store_ = nullptr;

public:
    std::vector<bool> story_reads;

    void SaveStoryRead();
    void LoadStoryRead();
    std::string toJson() const;
    bool fromJson(std::string_view json);
    bool read(int id) const {
        return id >= 0 && id < static_cast<int>(story_reads.size()) && story_reads[id];
    }
    void setStore(SaveStore* s) { store_ = s; }
};

// Defeats per stage index, saved as "DestroyMonster".
class DestroyMonster {
public:
    explicit DestroyMonster(SaveStore* store = nullptr, int monsterCount = 0)
        : store_(store), monsterCount_(monsterCount) {}
    std::vector<int> _DestroyList;
    std::vector<int> DestroyList;

    void setDestroyList();
    void SaveDestroyList();
    void LoadDestroyList();
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    std::string toJson();
    bool fromJson(std::string_view json);
    void setStore(SaveStore* s) { store_ = s; }
    void setMonsterCount(int n) { monsterCount_ = n; }

private:
    SaveStore* store_ = nullptr;
    int monsterCount_ = 0;
};
