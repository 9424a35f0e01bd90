// Pictures in the browser, decoded by the browser itself away from the frame: decoding a
// background in WebAssembly takes a frame tens of milliseconds on a phone, the browser's own
// decoder does it on another thread.
#pragma once

#include <string>

#include "platform/sdl/SdlHandles.h"

namespace webpictures {

// A texture of the picture's size, drawing nothing until the browser has decoded the file (a
// frame or a few later), then the picture; filled at once when the page decoded it ahead. Null when
// the file's size cannot be read from its header (not a PNG or JPEG, or still empty while it
// downloads): the caller decodes it itself.
TexturePtr start(SDL_Renderer* renderer, const std::string& path);

}  // namespace webpictures
