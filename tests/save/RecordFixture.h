// Record texts for tests that start from a particular saved state.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "save/UserData.h"

// A new game's player record with the given fields (a JSON object's text) put over it.
inline std::string userRecordWith(const std::string& fields) {
    nlohmann::json j = nlohmann::json::parse(UserData().toJson());
    const nlohmann::json over = nlohmann::json::parse(fields);
    for (const auto& [k, v] : over.items()) j[k] = v;
    return j.dump();
}
