// The system clipboard for text, and on platforms that have one a file download, used to carry
// a save out of and into the game. The window installs the desktop's clipboard; without one
// (headless runs, tests) a clipboard in memory serves.
//
// A web build installs its own: setText may write to the browser's clipboard, and
// canDownload/download offer the text as a file instead ("dicebattle-save.txt").
#pragma once

#include <optional>
#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::optional<std::string> text() = 0;
    virtual bool setText(const std::string& text) = 0;
    virtual bool canDownload() const { return false; }
    virtual bool download(const std::string& fileName, const std::string& text) { return false; }
};

// The clipboard of this run.
Clipboard& clipboard();
// Installs c (null: back to the one in memory); c must outlive its use.
void setClipboard(Clipboard* c);
