/*
 * Hands out the clipboard in use through one unowned pointer, which starts at the in-memory one
 * and is never null.
 */
#include "platform/Clipboard.h"

namespace {

class MemoryClipboard : public Clipboard {
public:
    std::optional<std::string> text() override {
        // Empty text counts as no text, so setText("") makes this return nullopt.
        if (text_.empty()) return std::nullopt;
        return text_;
    }
    bool setText(const std::string& t) override {
        text_ = t;
        return true;
    }

private:
    std::string text_;
};

MemoryClipboard memory;
Clipboard* current = &memory;

}  // namespace

Clipboard& clipboard() { return *current; }

void setClipboard(Clipboard* c) { current = c ? c : &memory; }
