/*
 * Stores the story read flags as a JSON object with one boolean list, falling back to twelve
 * unread flags when no usable file exists.
 */
#include "save/StoryData.h"

#include "save/JsonText.h"
#include "save/RecordText.h"
#include "save/SaveStore.h"

namespace {
constexpr std::string_view kKey = "StoryRead";
}

void StoryData::SaveStoryRead() {
    if (store_) store_->write(kKey, toJson());
}

std::string StoryData::toJson() const {
    std::string body;
    jsontext::appendBoolArray(body, story_reads);
    return recordtext::wrapper("story_reads", body);
}

RecordCheck StoryData::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return RecordCheck::damaged("is not a JSON object");
    auto it = doc->find("story_reads");
    if (it == doc->end()) return RecordCheck::damaged("has no story_reads");
    auto flags = jsontext::toBoolArray(*it);
    // A list of 11 or 13 flags is refused whole, and the assignment comes after every check, so
    // damage leaves the flags unchanged.
    if (!flags || flags->size() != kStoryCount)
        return RecordCheck::damaged("story_reads is not a list of 12 flags");
    story_reads = std::move(*flags);
    return {};
}

void StoryData::LoadStoryRead() {
    if (!store_) return;
    // Defaults are queued first on a new start; the read below waits for that write.
    if (!store_->exists(kKey)) {
        story_reads.assign(kStoryCount, false);
        SaveStoryRead();
    }
    if (!store_->read(kKey, [this](std::string_view t) { return fromJson(t); })) {
        story_reads.assign(kStoryCount, false);
        SaveStoryRead();
    }
}
