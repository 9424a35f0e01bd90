// Compact JSON text for the records, built by hand so key order and number forms are fixed,
// and forgiving readers of single values (a wrong type or range gives nullopt).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jsontext {

void appendString(std::string& out, std::string_view s);
// Shortest text that reads back to the same value; integral values keep a ".0" so the number
// reads as a fraction ("0.0", "1.0", "3600.5"); a non-finite value is written as 0.0.
void appendDouble(std::string& out, double v);
void appendFloat(std::string& out, float v);
void appendBoolArray(std::string& out, const std::vector<bool>& v);
void appendKey(std::string& out, std::string_view key, bool first = false);

// Parses without exceptions; nullopt unless the text is one JSON object.
std::optional<nlohmann::json> parseObject(std::string_view text);

std::optional<int> toInt32(const nlohmann::json& j);  // integral numbers in 32-bit range
bool isInteger(const nlohmann::json& j);              // any integral number (3.0 counts)
std::optional<bool> toBool(const nlohmann::json& j);
std::optional<double> toDouble(const nlohmann::json& j);  // any finite number
std::optional<std::vector<bool>> toBoolArray(const nlohmann::json& j);
std::optional<std::vector<int>> toInt32Array(const nlohmann::json& j);

// Decimal 32-bit integer with an optional '-': nothing else accepted.
std::optional<int> parseInt32(std::string_view text);

}  // namespace jsontext
