// Achievement flags, saved as "AchievmentList"; sized by the achievement master list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "save/RecordCheck.h"

class SaveStore;

class AchievmentData {
public:
    explicit AchievmentData(SaveStore* store = nullptr, int masterCount = 0)
        : store_(store), masterCount_(masterCount) {}
    std::vector<bool> AchievmentList;

    void CreateAchievmentList();
    void SaveAchievment();
    void LoadAchievment();
    std::string toJson() const;
    // Damage: not an object, no "AchievmentList" array of flags, absurdly long.
    RecordCheck fromJson(std::string_view json);
    bool held(int index) const {
        return index >= 0 && index < static_cast<int>(AchievmentList.size()) &&
               AchievmentList[index];
    }
    void setStore(SaveStore* s) { store_ = s; }
    void setMasterCount(int n) { masterCount_ = n; }

private:
    SaveStore* store_ = nullptr;
    int masterCount_ = 0;
};
