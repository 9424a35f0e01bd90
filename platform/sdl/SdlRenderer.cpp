#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/CanvasSize.h"
#include "platform/Log.h"
#include "platform/PictureSize.h"
#include "platform/sdl/SdlInclude.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebFiles.h"
#include "platform/web/WebPictures.h"
#endif

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The pixel size from the file's first bytes; nullopt when it cannot be told.
std::optional<PictureSize> headerSize(const std::string& path) {
#if defined(__EMSCRIPTEN__)
    // The page tells it from the bytes it put into the file (no file read in the frame).
    if (auto known = webfiles::info(path)) {
        if (known->width > 0) return PictureSize{known->width, known->height};
        if (known->exists) return std::nullopt;  // no picture, or still on its way
    }
#endif
    std::ifstream f(path, std::ios::binary);
    // A PNG tells its size in its first bytes; a JPEG after its other headers (up to 64 KB).
    std::string head(4096, '\0');
    f.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(f.gcount()));
    std::optional<PictureSize> size = pictureSize(head);
    if (size || head.size() < 4096 || head[0] != '\xFF') return size;
    head.resize(65536);
    f.read(head.data() + 4096, static_cast<std::streamsize>(head.size() - 4096));
    head.resize(4096 + static_cast<std::size_t>(f.gcount()));
    return pictureSize(head);
}

// Decoded in the pixel format textures are made in, so the upload is a plain copy. Safe on
// any thread: it touches no renderer.
SurfacePtr decodePicture(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw || raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, FontFiles fonts, Log* log)
    : window_(window),
      r_(window.renderer()),
      log_(log),
      text_(window.renderer(), std::move(fonts), log) {
    int flags = IMG_INIT_PNG | IMG_INIT_JPG;
    imgInit_ = (IMG_Init(flags) & flags) != 0;
    view_ = window_.viewport();
}

SdlRenderer::~SdlRenderer() {
    text_.clear();
    canvas_.reset();
    textures_.clear();
    if (imgInit_) IMG_Quit();
}

TexturePtr SdlRenderer::upload(SurfacePtr decoded, const std::string& path) {
    TexturePtr t;
    if (decoded) t.reset(SDL_CreateTextureFromSurface(r_, decoded.get()));
    if (!t) {
        if (log_) log_->line("picture: cannot load " + path + ": " + IMG_GetError());
        return t;
    }
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
}

TexturePtr SdlRenderer::readTexture(const std::string& path) {
#if defined(__EMSCRIPTEN__)
    // Decoded by the browser, away from the frame; drawn once it is there.
    TexturePtr t = webpictures::start(r_, path);
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
        return t;
    }
#endif
    return upload(decodePicture(path), path);
}

TextureInfo SdlRenderer::loadTexture(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    TextureInfo info;
    Loaded l;
    l.path = path;
    l.lastDrawn = frame_;
    // Only the size now, in the browser too: the decoding starts when the picture is prepared
    // or first drawn, so a panel built with dozens of pictures does not start them all (each
    // a file read and a texture) in one frame.
    const std::optional<PictureSize> size = headerSize(path);
    if (size) {
        info.pixelWidth = size->width;
        info.pixelHeight = size->height;
    } else {  // a header we cannot read: decoded now, which tells its size or that it fails
        TexturePtr t = readTexture(path);
        if (!t) return {};
        SDL_QueryTexture(t.get(), nullptr, nullptr, &info.pixelWidth, &info.pixelHeight);
        l.texture = std::move(t);
    }
    l.bytes = static_cast<std::size_t>(info.pixelWidth) * info.pixelHeight * 4;
    if (l.texture) textureBytes_ += l.bytes;
    textures_.push_back(std::move(l));
    info.id = static_cast<TextureId>(textures_.size());
    byPath_[path] = info;
    return info;
}

void SdlRenderer::hold(Loaded& l, TexturePtr t) {
    if (!t) {
        l.unreadable = true;
        return;
    }
    l.texture = std::move(t);
    textureBytes_ += l.bytes;
}

SDL_Texture* SdlRenderer::texture(TextureId id) {
    if (id <= 0 || id > static_cast<int>(textures_.size())) return nullptr;
    Loaded& l = textures_[id - 1];
    if (!l.texture) {  // not read yet, or let go earlier: read it now
        if (l.unreadable) return nullptr;
        if (l.decoding.valid()) l.decoded = l.decoding.get();
        if (l.decoded)
            uploadRows(l, SIZE_MAX);
        else if (l.partial == nullptr)
            hold(l, readTexture(l.path));
        if (!l.texture) return nullptr;
    }
    l.lastDrawn = frame_;
    return l.texture.get();
}

bool SdlRenderer::prepareTexture(TextureId id) {
    if (id <= 0 || id > static_cast<int>(textures_.size())) return true;
    Loaded& l = textures_[id - 1];
    l.lastDrawn = frame_;  // wanted now: not let go before its first draw
#if defined(__EMSCRIPTEN__)
    // Ready once the browser's decoding and the rows it hands over are all in.
    if (l.unreadable) return true;
    if (!l.texture) hold(l, readTexture(l.path));
    return !l.texture || webpictures::ready(l.texture.get());
#else
    if (l.texture || l.unreadable) return true;
    if (!l.decoding.valid()) {
        l.decoding = std::async(std::launch::async, decodePicture, l.path);
        return false;
    }
    if (l.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    l.decoded = l.decoding.get();
    if (!l.decoded) {
        hold(l, upload(nullptr, l.path));  // logs, and is not tried again
        return true;
    }
    return uploadRows(l, kUploadSlice);
#endif
}

bool SdlRenderer::uploadRows(Loaded& l, std::size_t maxBytes) {
    SDL_Surface* s = l.decoded.get();
    if (!l.partial) {
        l.partial.reset(
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h));
        l.rowsUploaded = 0;
        if (!l.partial) {
            l.decoded.reset();
            hold(l, upload(nullptr, l.path));
            return true;
        }
        SDL_SetTextureBlendMode(l.partial.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(l.partial.get(), SDL_ScaleModeLinear);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(s->w) * 4;
    const int rows =
        static_cast<int>(std::clamp<std::size_t>(maxBytes / std::max<std::size_t>(rowBytes, 1), 1,
                                                 static_cast<std::size_t>(s->h - l.rowsUploaded)));
    const SDL_Rect band{0, l.rowsUploaded, s->w, rows};
    SDL_UpdateTexture(l.partial.get(), &band,
                      static_cast<const Uint8*>(s->pixels) + l.rowsUploaded * s->pitch, s->pitch);
    l.rowsUploaded += rows;
    if (l.rowsUploaded < s->h) return false;
    l.decoded.reset();
    hold(l, std::move(l.partial));
    return true;
}

bool SdlRenderer::prepareText(std::string_view utf8, Rect box, const TextStyle& style) {
    if (utf8.empty()) return true;
    // Piece by piece while the pieces are quick; after a slow one (a font opened, glyphs
    // rendered) the rest waits for the caller's next slice.
    for (;;) {
        const auto t0 = std::chrono::steady_clock::now();
        if (text_.prepareStep(utf8, style, box.w * view_.scale, view_.scale)) return true;
        if (std::chrono::steady_clock::now() - t0 > std::chrono::microseconds(500)) return false;
    }
}

void SdlRenderer::keepWithinBudget() {
    if (textureBytes_ <= textureBudget) return;
    // Oldest first; what this frame or the one before drew stays.
    std::vector<Loaded*> old;
    for (Loaded& l : textures_)
        if (l.texture && l.lastDrawn + 1 < frame_) old.push_back(&l);
    std::sort(old.begin(), old.end(),
              [](const Loaded* a, const Loaded* b) { return a->lastDrawn < b->lastDrawn; });
    const std::size_t target = textureBudget / 4 * 3;
    for (Loaded* l : old) {
        if (textureBytes_ <= target) break;
        l->texture.reset();
        textureBytes_ -= l->bytes;
    }
}

int SdlRenderer::texturesHeld() const {
    return static_cast<int>(std::count_if(textures_.begin(), textures_.end(),
                                          [](const Loaded& l) { return l.texture != nullptr; }));
}

void SdlRenderer::ensureCanvas() {
    CanvasViewport v = window_.viewport();
    int tw = 0, th = 0;
    if (canvas_) SDL_QueryTexture(canvas_.get(), nullptr, nullptr, &tw, &th);
    view_ = v;
    if (canvas_ && tw == v.w && th == v.h) return;
    canvas_.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    std::max(1, v.w), std::max(1, v.h)));
    if (!canvas_ && log_) log_->line(std::string("renderer: no canvas texture: ") + SDL_GetError());
    if (canvas_) {
        SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeLinear);
    }
}

void SdlRenderer::prepareCanvas() {
    ensureCanvas();
    if (!canvas_ || SDL_SetRenderTarget(r_, canvas_.get()) != 0) return;
    SDL_SetRenderTarget(r_, nullptr);
}

void SdlRenderer::beginFrame(Color clear) {
#if defined(__EMSCRIPTEN__)
    webpictures::pump(loadingFrame ? kPictureRowsLoadingSeconds : kPictureRowsSeconds);
#endif
    const float before = view_.scale;
    ensureCanvas();
    if (view_.scale != before && before > 0) {
        rescaling_ = true;
        oldScale_ = before;
    } else if (rescaling_ && !stretched_) {
        rescaling_ = false;  // the last frame drew every text at the new size
    }
    stretched_ = false;
    rescaleSpent_ = 0;
    SDL_SetRenderTarget(r_, canvas_.get());
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(r_);
    frameOpen_ = true;
    ++frame_;
}

SDL_FRect SdlRenderer::toPixels(Rect r) const {
    float s = view_.scale;
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

void SdlRenderer::drawTexture(TextureId tex, Rect dst, Rect src, Color tint, float rotationDeg) {
    if (tint.a <= 0 || farOffCanvas(dst)) return;
    SDL_Texture* t = texture(tex);
    if (!t) return;
    SDL_SetTextureColorMod(t, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(t, channel(tint.a));
    SDL_FRect d = toPixels(dst);
    SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w),
               static_cast<int>(src.h)};
    // Our rotation is counter-clockwise with y up; SDL turns clockwise on screen.
    SDL_RenderCopyExF(r_, t, src.w > 0 ? &s : nullptr, &d, -rotationDeg, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::fillRect(Rect dst, Color color) {
    if (color.a <= 0) return;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, channel(color.r), channel(color.g), channel(color.b),
                           channel(color.a));
    SDL_FRect d = toPixels(dst);
    SDL_RenderFillRectF(r_, &d);
}

void SdlRenderer::drawBlock(SDL_Texture* t, const SDL_Rect& at, Color c, float opacity) {
    if (!t) return;
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a * opacity));
    SDL_RenderCopy(r_, t, nullptr, &at);
}

void SdlRenderer::drawText(std::string_view utf8, Rect box, const TextStyle& style, float opacity) {
    if (utf8.empty() || opacity <= 0 || farOffCanvas(box)) return;
    float s = view_.scale;
    // Just after the canvas changed size, every text is made anew: a text made at the old size
    // is drawn stretched while its new one is made piece by piece, within this frame's share
    // of that work (a whole text made at once, with its fonts opened and its glyphs loaded and
    // stroked, can take tens of milliseconds on a slow phone).
    float k = 1;  // output pixels per pixel of the block drawn
    const TextBlock* b = nullptr;
    if (rescaling_) {
        const TextBlock* old = text_.find(utf8, style, box.w * oldScale_, oldScale_);
        if (old && old->fill) {
            bool ready = false;  // (making the new one may let the old one go)
            if (rescaleSpent_ < kRescaleTextSeconds) {
                const auto t0 = std::chrono::steady_clock::now();
                ready = prepareText(utf8, box, style);
                rescaleSpent_ +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            } else {
                ready = text_.ready(utf8, style, box.w * s, s);
            }
            if (!ready) b = text_.find(utf8, style, box.w * oldScale_, oldScale_);
            if (b) {
                k = s / oldScale_;
                stretched_ = true;
            }
        }
    }
    if (!b) {
        const auto t0 = std::chrono::steady_clock::now();
        b = text_.get(utf8, style, box.w * s, s, true);
        if (rescaling_)
            rescaleSpent_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!b || !b->fill) return;
    SDL_FRect px = toPixels(box);
    float ax = style.halign == HAlign::Left ? 0.0f : style.halign == HAlign::Center ? 0.5f : 1.0f;
    float ay = style.valign == VAlign::Top ? 0.0f : style.valign == VAlign::Middle ? 0.5f : 1.0f;
    const int bw = static_cast<int>(std::lround(b->width * k));
    const int bh = static_cast<int>(std::lround(b->height * k));
    const int pad = static_cast<int>(std::lround(b->pad * k));
    // Whole pixels keep the glyphs exactly as rasterised.
    SDL_Rect at{static_cast<int>(std::lround(px.x + (px.w - bw) * ax)) - pad,
                static_cast<int>(std::lround(px.y + (px.h - bh) * ay)) - pad,
                static_cast<int>(std::lround((b->width + 2 * b->pad) * k)),
                static_cast<int>(std::lround((b->height + 2 * b->pad) * k))};
    if (style.shadow.a > 0) {
        int off = std::max(1, static_cast<int>(std::lround(2 * s)));
        SDL_Rect sh{at.x + off, at.y + off, at.w, at.h};
        drawBlock(b->outline.get(), sh, style.shadow, opacity);
        drawBlock(b->fill.get(), sh, style.shadow, opacity);
    }
    drawBlock(b->outline.get(), at, style.outline, opacity);
    drawBlock(b->fill.get(), at, style.color, opacity);
}

Vec2 SdlRenderer::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    float s = view_.scale > 0 ? view_.scale : 1.0f;
    const TextBlock* b = text_.get(utf8, style, maxWidth * s, s, false);
    if (!b) return {};
    return {b->width / s, b->height / s};
}

void SdlRenderer::endFrame() {
    if (!frameOpen_) return;
    frameOpen_ = false;
    keepWithinBudget();
    SDL_SetRenderTarget(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_Rect dst{view_.x, view_.y, view_.w, view_.h};
    if (canvas_) SDL_RenderCopy(r_, canvas_.get(), nullptr, &dst);
    const auto t0 = std::chrono::steady_clock::now();
    SDL_RenderPresent(r_);
    presentWait_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool SdlRenderer::screenshot(const std::string& pngPath) {
    const Vec2 c = canvasSize();
    return saveCanvas(pngPath, static_cast<int>(c.x), static_cast<int>(c.y));
}

bool SdlRenderer::screenshotAtOutputSize(const std::string& pngPath) {
    return saveCanvas(pngPath, view_.w, view_.h);
}

bool SdlRenderer::saveCanvas(const std::string& pngPath, int w, int h) {
    if (!canvas_ || w <= 0 || h <= 0) return false;
    // At any other size, scale the canvas down (or up) to the size layouts are made for.
    TexturePtr scaled;
    SDL_Texture* source = canvas_.get();
    if (view_.w != w || view_.h != h) {
        scaled.reset(
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!scaled) return false;
        SDL_SetRenderTarget(r_, scaled.get());
        SDL_RenderCopy(r_, canvas_.get(), nullptr, nullptr);
        source = scaled.get();
    }
    SDL_SetRenderTarget(r_, source);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    bool ok = shot && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                           shot->pitch) == 0;
    SDL_SetRenderTarget(r_, frameOpen_ ? canvas_.get() : nullptr);
    if (ok) {
        // The canvas is opaque; drop any alpha left by blending so viewers show it as drawn.
        SDL_LockSurface(shot.get());
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        SDL_UnlockSurface(shot.get());
        ok = IMG_SavePNG(shot.get(), pngPath.c_str()) == 0;
    }
    if (!ok && log_) log_->line("screenshot: cannot write " + pngPath + ": " + SDL_GetError());
    return ok;
}
