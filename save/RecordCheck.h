// The verdict of a record on the text of its file.
//
// Damage (the text is not the record's form: no known key, a field of the wrong type or
// length) makes the store keep the file aside, log it and offer the backup instead. A field
// whose value lies outside what it may hold falls back to its default; the load goes on, and
// the store keeps a copy of the original file and logs the fields by name.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct RecordCheck {
    bool usable = true;
    std::string why;  // damage: what is wrong, e.g. "field stage is not a number"
    std::vector<std::string> fallbacks;  // out-of-range fields that took their default

    static RecordCheck damaged(std::string why) { return {false, std::move(why), {}}; }
    explicit operator bool() const { return usable; }
    void fellBack(std::string field) {
        if (fallbacks.size() < 16) fallbacks.push_back(std::move(field));
    }
};
