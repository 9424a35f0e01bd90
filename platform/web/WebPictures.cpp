#include "platform/web/WebPictures.h"

#include <cstdint>
#include <fstream>

#include "platform/PictureSize.h"
#include "platform/web/WebFiles.h"

// platform/web/pictures.js
extern "C" {
void dicebattle_picture_start(const char* file, int jpeg, std::uintptr_t key);
int dicebattle_picture_ready(std::uintptr_t key);
void dicebattle_pictures_pump(double ms);
}

namespace webpictures {

TexturePtr start(SDL_Renderer* renderer, const std::string& path) {
    // The page tells the size from the file's bytes; else the file's first bytes are read.
    std::optional<PictureSize> size;
    bool jpeg = false;
    if (auto known = webfiles::info(path); known && known->width > 0) {
        size = PictureSize{known->width, known->height};
        jpeg = known->jpeg;
    } else {
        std::ifstream f(path, std::ios::binary);
        std::string head(65536, '\0');
        f.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(f.gcount()));
        size = pictureSize(head);
        jpeg = !head.empty() && head[0] == '\xFF';
    }
    if (!size) return nullptr;
    // Bytes in R, G, B, A order, as the browser's decoder hands them over.
    TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                   size->width, size->height));
    if (!t) return nullptr;
    // WebGL starts a texture transparent; SDL binds it here so that the page can find it.
    if (SDL_GL_BindTexture(t.get(), nullptr, nullptr) != 0) return nullptr;
    dicebattle_picture_start(path.c_str(), jpeg ? 1 : 0,  // JPEG or PNG
                             reinterpret_cast<std::uintptr_t>(t.get()));
    SDL_GL_UnbindTexture(t.get());
    return t;
}

bool ready(SDL_Texture* texture) {
    return dicebattle_picture_ready(reinterpret_cast<std::uintptr_t>(texture)) != 0;
}

void pump(double seconds) { dicebattle_pictures_pump(seconds * 1000.0); }

}  // namespace webpictures
