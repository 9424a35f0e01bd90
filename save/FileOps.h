// Whole-file reads and durable writes for the save writer (POSIX, and the browser's file
// system through the same calls). Links are never followed and only regular files are read,
// so a link or a device planted in the data folder is neither read nor written through.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fileops {

// nullopt when the file is missing, is not a regular file (a link, a FIFO, a device: those
// are not opened for reading), cannot be read or holds more than maxBytes (checked before
// reading).
std::optional<std::string> readWhole(const std::filesystem::path& file,
                                     std::size_t maxBytes = std::size_t(-1));
// Replaces whatever is at file (a link is removed, not followed) by a new file holding every
// byte, fsynced. False on any failure (the file may then be partial, so callers write to a
// temporary name).
bool writeWholeSynced(const std::filesystem::path& file, std::string_view bytes);
// Makes renames inside the folder durable.
void syncFolder(const std::filesystem::path& folder);
// Puts a complete, synced copy of from at to: a file of its own, never a link, so damage
// done to one in place never reaches the other. Reads at most maxBytes.
bool copySynced(const std::filesystem::path& from, const std::filesystem::path& to,
                std::size_t maxBytes = std::size_t(-1));
// rename(2): atomic replacement inside one folder.
bool replace(const std::filesystem::path& from, const std::filesystem::path& to);
// unlink(2) of a file or a link (never what it points to); true when nothing is left there.
bool removeFile(const std::filesystem::path& file);
// A regular file (not a link) is at path.
bool isRegularFile(const std::filesystem::path& path);
// Something (a file, a link, anything) is at path.
bool isPresent(const std::filesystem::path& path);

// Test seam: when set, told of each durable step after it is made ("write" with the file
// written and synced, "replace" with the new name, "remove" with the name removed,
// "syncFolder" with the folder), on the thread that made it. Null: no one is told.
using StepObserver = void (*)(const char* step, const std::filesystem::path& path);
void observeSteps(StepObserver observer);

}  // namespace fileops
