/*
 * Keeps one flag per achievement and moves the list to and from its JSON text. LoadAchievment
 * stores a default list when no record exists, then reads through fromJson, and falls back to a
 * saved default list when that read fails. The master count must be set before loading, because it
 * sizes the defaults and the padding.
 */
#include "save/AchievmentData.h"

#include <algorithm>

#include "save/JsonText.h"
#include "save/RecordText.h"
#include "save/SaveLimits.h"
#include "save/SaveStore.h"

namespace {
constexpr std::string_view kKey = "AchievmentList";
}

void AchievmentData::CreateAchievmentList() {
    // A negative count is raised to 0, since converting it to an unsigned size would ask for an
    // enormous list.
    AchievmentList.assign(static_cast<std::size_t>(std::max(masterCount_, 0)), false);
}

void AchievmentData::SaveAchievment() {
    if (store_) store_->write(kKey, toJson());
}

std::string AchievmentData::toJson() const {
    std::string body;
    jsontext::appendBoolArray(body, AchievmentList);
    return recordtext::wrapper(kKey, body);
}

// The file's array replaces ours whatever its length; a shorter one is padded with false so
// every index of the master list stays valid.
RecordCheck AchievmentData::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return RecordCheck::damaged("is not a JSON object");
    auto it = doc->find(kKey);
    if (it == doc->end()) return RecordCheck::damaged("has no AchievmentList");
    auto flags = jsontext::toBoolArray(*it);
    if (!flags) return RecordCheck::damaged("AchievmentList is not a list of flags");
    // All checks come before the assignment, so a rejected record leaves the current flags
    // untouched.
    if (flags->size() > savelimits::kMaxAchievments)
        return RecordCheck::damaged("AchievmentList has " + std::to_string(flags->size()) +
                                    " entries");
    AchievmentList = std::move(*flags);
    if (static_cast<int>(AchievmentList.size()) < masterCount_) {
        AchievmentList.resize(static_cast<std::size_t>(masterCount_), false);
    }
    return {};
}

void AchievmentData::LoadAchievment() {
    if (!store_) return;
    if (!store_->exists(kKey)) {
        CreateAchievmentList();
        SaveAchievment();
    }
    if (!store_->read(kKey, [this](std::string_view t) { return fromJson(t); })) {
        CreateAchievmentList();
        SaveAchievment();
    }
}
