// What a save file may hold. Each bound lies far beyond anything play can reach, and keeps
// every computation over a loaded record small enough for a frame: the monster HP past the
// table grows with the stage, the dimension target with the number of resets, the chest
// requirement with the chest level. A value outside its bound is a bad field (see
// RecordCheck.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace savelimits {

inline constexpr int kMaxStage = 100000;
inline constexpr int kMaxDimengeon = 100000;
inline constexpr int kMaxChestLv = 10000;
inline constexpr int kMaxBPShopLv = 10000;
inline constexpr int kMaxHandLv = 2147483647;  // prices past reach show as unaffordable
// Decimal digits of an amount (gold, dimension bonus and meter).
inline constexpr std::size_t kMaxAmountDigits = 100000;
// Entries of the collection records.
inline constexpr std::size_t kMaxDice = 64;
inline constexpr std::size_t kMaxEquips = 256;
inline constexpr std::size_t kMaxAchievments = 4096;
inline constexpr std::size_t kMaxDestroyEntries = static_cast<std::size_t>(kMaxStage) + 4096;
// A save file larger than this is not one of ours.
inline constexpr std::size_t kMaxFileBytes = 8u << 20;

}  // namespace savelimits
