/*
 * Passes UTF-8 text between the program and SDL's clipboard.
 */
#include "platform/sdl/SdlClipboard.h"

#include "platform/sdl/SdlInclude.h"

std::optional<std::string> SdlClipboard::text() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* t = SDL_GetClipboardText();
    if (!t) return std::nullopt;
    std::string out(t);
    SDL_free(t);
    // SDL returns an empty string, not null, when the read fails.
    if (out.empty()) return std::nullopt;
    return out;
}

bool SdlClipboard::setText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}
