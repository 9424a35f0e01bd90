// Carrying a save to another device: all six record files as one text that can be copied or
// downloaded, and read back after a confirmation.
//
// The text, one line each:
//   DICEBATTLE-SAVE 1
//   UserData <the file's text>          (then the five collection records, in load order)
//   ...
//   SHA256 <hex digest of every line above, each with its line break>
// The files travel as they lie on disk (enciphered), so only this game reads them. A text that
// is damaged, truncated, of another version or from other settings is refused as a whole and
// nothing changes; an accepted one first keeps the current files aside, then replaces all six.
#pragma once

#include <string>
#include <string_view>

class SaveStore;

namespace savetransfer {

inline constexpr std::string_view kHeader = "DICEBATTLE-SAVE";
inline constexpr int kVersion = 1;

struct Result {
    bool ok = false;
    std::string message;  // for the player, in the game's language
};

// The six current files as one text (everything queued is written first). Empty with a
// message when a file cannot be read.
std::string exportText(SaveStore& store, std::string* message = nullptr);
// Checks a text without changing anything.
Result check(SaveStore& store, std::string_view text);
// Checks, keeps the current files aside as "<name>.before-import-<time>", then writes the six
// records from the text (the store's own backups apply) and waits until they are on disk.
Result importText(SaveStore& store, std::string_view text);

}  // namespace savetransfer
