#include "platform/web/WebPictures.h"

#include <emscripten.h>

#include <fstream>

#include "platform/PictureSize.h"

namespace {

// The page decodes the file and fills the texture bound now when the pixels are there; a
// picture the page decoded ahead (web/loader.js: the next stages) fills it at once.
// clang-format off
EM_JS(void, decodeIntoBoundTexture, (const char* file, int jpeg), {
    var gl = GLctx, texture = gl.getParameter(gl.TEXTURE_BINDING_2D), path = UTF8ToString(file);
    var fill = function(bitmap) {
        if (!bitmap) return;
        // The texture was let go meanwhile (a scene change): nothing to fill.
        if (!gl.isTexture(texture) || gl.isContextLost()) return bitmap.close();
        var bound = gl.getParameter(gl.TEXTURE_BINDING_2D);
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        gl.bindTexture(gl.TEXTURE_2D, bound);
        bitmap.close();
    };
    var decode = function() {
        var blob = new Blob([FS.readFile(path)], { type: jpeg ? "image/jpeg" : "image/png" });
        return createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    };
    var ahead = Module.pictureAhead ? Module.pictureAhead(path) : null;
    if (ahead && !ahead.then) return fill(ahead);
    (ahead ? ahead.then(function(b) { return b || decode(); }) : decode())
        .then(fill)
        .catch(function(e) { console.warn("picture: cannot decode " + path + ": " + e); });
});
// clang-format on

}  // namespace

namespace webpictures {

TexturePtr start(SDL_Renderer* renderer, const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string head(65536, '\0');
    f.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(f.gcount()));
    const auto size = pictureSize(head);
    if (!size) return nullptr;
    // Bytes in R, G, B, A order, as the browser's decoder hands them over.
    TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                   size->width, size->height));
    if (!t) return nullptr;
    // WebGL starts a texture transparent; SDL binds it here so that the page can find it.
    if (SDL_GL_BindTexture(t.get(), nullptr, nullptr) != 0) return nullptr;
    decodeIntoBoundTexture(path.c_str(), head[0] == '\xFF' ? 1 : 0);  // JPEG or PNG
    SDL_GL_UnbindTexture(t.get());
    return t;
}

}  // namespace webpictures
