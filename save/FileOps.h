// Whole-file reads and durable writes for the save writer (POSIX).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fileops {

// nullopt when the file cannot be read or holds more than maxBytes.
std::optional<std::string> readWhole(const std::filesystem::path& file,
                                     std::size_t maxBytes = std::size_t(-1));
// Creates or truncates, writes every byte, fsyncs. False on any failure (the file may then
// be partial, so callers write to a temporary name).
bool writeWholeSynced(const std::filesystem::path& file, std::string_view bytes);
// Makes renames inside the folder durable.
void syncFolder(const std::filesystem::path& folder);
// Puts a complete, synced copy of from at to: a file of its own, never a link, so damage
// done to one in place never reaches the other.
bool copySynced(const std::filesystem::path& from, const std::filesystem::path& to);
// rename(2): atomic replacement inside one folder.
bool replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Test seam: when set, told of each durable step after it is made ("replace" with the new
// name, "syncFolder" with the folder), on the thread that made it. Null: no one is told.
using StepObserver = void (*)(const char* step, const std::filesystem::path& path);
void observeSteps(StepObserver observer);

}  // namespace fileops
