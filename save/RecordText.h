// Small text helpers shared by the collection records: the packed one-field files of the dice
// and equipment records, and the array files of the others.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recordtext {

inline constexpr std::string_view kClose = "\"}";

// Splits at every sep; at most maxPieces + 1 pieces are returned (more means "too many").
std::vector<std::string_view> split(std::string_view s, char sep, std::size_t maxPieces);
// The packed text inside {"<key>":"..."}: both wrappers removed wherever they occur, as the
// file format has it. nullopt when the text is not that wrapper or holds nothing.
std::optional<std::string> unwrap(std::string_view text, std::string_view open);
// True / False in any letter case.
std::optional<bool> parseFlag(std::string_view text);
// {"<key>":<body>}
std::string wrapper(std::string_view key, const std::string& body);
void appendIntArray(std::string& out, const std::vector<int>& v);

}  // namespace recordtext
