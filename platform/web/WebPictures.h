// Pictures in the browser, decoded by the browser itself away from the frame: decoding a
// background in WebAssembly takes a frame tens of milliseconds on a phone, the browser's own
// decoder does it on another thread. The pixels then go into the texture a band of rows at a
// time within a slice of each frame (platform/web/pictures.js).
#pragma once

#include <string>

#include "platform/sdl/SdlHandles.h"

namespace webpictures {

// A texture of the picture's size, drawing nothing until the browser has decoded the file and
// all its rows are in (a few frames later), then the picture; whole at once when the page
// decoded it ahead and its rows went in meanwhile. Null when the file's size cannot be read
// from its header (not a PNG or JPEG, or still empty while it downloads): the caller decodes
// it itself.
TexturePtr start(SDL_Renderer* renderer, const std::string& path);

// Whether a texture from start shows its whole picture (or never will: it could not be
// decoded).
bool ready(SDL_Texture* texture);

// Puts decoded rows into textures for about `seconds`; once a frame, before it draws.
void pump(double seconds);

}  // namespace webpictures
