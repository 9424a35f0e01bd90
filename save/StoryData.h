// Story read flags, saved as "StoryRead".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "save/RecordCheck.h"

class SaveStore;

class StoryData {
public:
    static constexpr std::size_t kStoryCount = 12;
    explicit StoryData(SaveStore* store = nullptr)
        : store_(store), story_reads(kStoryCount, false) {}

private:
    SaveStore* store_ = nullptr;

public:
    std::vector<bool> story_reads;

    void SaveStoryRead();
    void LoadStoryRead();
    std::string toJson() const;
    // Damage: not an object, no "story_reads", not exactly 12 flags.
    RecordCheck fromJson(std::string_view json);
    bool read(int id) const {
        return id >= 0 && id < static_cast<int>(story_reads.size()) && story_reads[id];
    }
    void setStore(SaveStore* s) { store_ = s; }
};
