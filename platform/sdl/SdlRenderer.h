// Renderer on SDL: the canvas is drawn into a texture the size of its place in the window
// (in real pixels, so text is rasterised at the screen's density), then copied into the
// letterboxed window. Screenshots read that texture back at the canvas size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"

class Log;

class SdlRenderer : public Renderer {
public:
    SdlRenderer(SdlWindow& window, FontFiles fonts, Log* log);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureInfo loadTexture(const std::string& path) override;
    void beginFrame(Color clear) override;
    void drawTexture(TextureId tex, Rect dst, Rect src, Color tint, float rotationDeg) override;
    void fillRect(Rect dst, Color color) override;
    void drawText(std::string_view utf8, Rect box, const TextStyle& style, float opacity) override;
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) override;
    void endFrame() override;
    // A picture is decoded on a thread of its own and uploaded once that is done; a text is
    // rendered at once (it is small).
    bool prepareTexture(TextureId tex) override;
    bool prepareText(std::string_view utf8, Rect box, const TextStyle& style) override;
    double lastPresentWait() const override { return presentWait_; }
    bool screenshot(const std::string& pngPath) override;  // at the canvas size
    // The canvas as drawn, at its size in the window's pixels.
    bool screenshotAtOutputSize(const std::string& pngPath);

    // The canvas texture is lost on some drivers when the device resets; rebuilt next frame.
    void targetsReset() { canvas_.reset(); }
    const TextCache& textCache() const { return text_; }
    // A piece of the fonts' warm-up (TextCache::warmUpStep); true once it is all done.
    bool warmUpText() { return text_.warmUpStep(); }
    // The canvas texture made at the window's size and set as the target once, before the
    // first frame: in the browser the first look at a new target waits on the GPU process.
    void prepareCanvas();
    float scale() const { return view_.scale; }

private:
    double presentWait_ = 0;
    void ensureCanvas();
    bool saveCanvas(const std::string& pngPath, int w, int h);
    SDL_FRect toPixels(Rect r) const;
    void drawBlock(SDL_Texture* t, const SDL_Rect& at, Color c, float opacity);

    SdlWindow& window_;
    SDL_Renderer* r_;
    Log* log_;
    TextCache text_;
    // Pictures by id (TextureId = index + 1). Loading one reads only its size from the file's
    // header; the pixels are decoded when it is first drawn or prepared. A picture not drawn
    // for a while may be let go when the pictures together pass the budget, and is read again
    // from its file when it is next drawn: the 182 monster pictures alone would take over
    // 700 MB, too much for a phone.
    struct Loaded {
        TexturePtr texture;
        std::string path;
        std::size_t bytes = 0;
        std::uint64_t lastDrawn = 0;
        std::future<SurfacePtr> decoding;  // valid while a thread decodes it
        // Decoded and being uploaded a band of rows at a time (a large picture's upload alone
        // would take a frame's budget): the texture so far and the rows it holds.
        SurfacePtr decoded;
        TexturePtr partial;
        int rowsUploaded = 0;
        bool unreadable = false;  // its pixels could not be decoded: not tried again
    };
    SDL_Texture* texture(TextureId id);
    TexturePtr readTexture(const std::string& path);
    TexturePtr upload(SurfacePtr decoded, const std::string& path);
    void hold(Loaded& l, TexturePtr t);
    // Uploads rows of l.decoded into l.partial, at most maxBytes of them; true when all are in.
    bool uploadRows(Loaded& l, std::size_t maxBytes);
    void keepWithinBudget();
    std::vector<Loaded> textures_;
    std::map<std::string, TextureInfo> byPath_;
    std::size_t textureBytes_ = 0;
    std::uint64_t frame_ = 0;

public:
    // Bytes of pictures held before the ones not drawn lately are let go.
    static constexpr std::size_t kTextureBudget = 192u << 20;
    // Bytes of a decoded picture uploaded by one prepareTexture (a draw uploads the rest).
    static constexpr std::size_t kUploadSlice = 2u << 20;
    // In the browser, the time a frame spends putting decoded pictures' rows into textures:
    // more while a scene or an overlay is being made (the frame has little else to do).
    static constexpr double kPictureRowsSeconds = 0.004;
    static constexpr double kPictureRowsLoadingSeconds = 0.012;
    bool loadingFrame = false;  // set by the runner before each frame
    std::size_t textureBudget = kTextureBudget;
    std::size_t textureBytes() const { return textureBytes_; }
    int texturesHeld() const;
    bool holds(TextureId id) const {
        return id > 0 && id <= static_cast<int>(textures_.size()) && textures_[id - 1].texture;
    }

private:
    TexturePtr canvas_;
    CanvasViewport view_;
    // After the canvas changed size: the texts are made anew at most about this long a frame.
    static constexpr double kRescaleTextSeconds = 0.008;
    bool rescaling_ = false;
    float oldScale_ = 0;
    bool stretched_ = false;  // this frame drew a text made at the old size
    double rescaleSpent_ = 0;
    bool imgInit_ = false;
    bool frameOpen_ = false;
};
