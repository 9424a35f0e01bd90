// Text for the SDL renderer: fonts by size, line layout, and a bounded cache of rendered
// blocks. A block is rendered in white once (fill and, when asked, outline) and tinted when
// drawn, so colour and opacity changes cost nothing; the key is what changes the pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/SdlHandles.h"

class Log;

struct FontFiles {
    std::string regular;
    std::string bold;
};

// A laid-out block of text in output pixels.
struct TextBlock {
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int width = 0, height = 0;  // of the text itself
    int pad = 0;                // outline margin around it in the textures
    int lineStep = 0;
    TexturePtr fill;  // white glyphs, (width + 2 pad) x (height + 2 pad)
    TexturePtr outline;
    bool outlineTried = false;  // rendered, or its font could not be opened
    std::size_t bytes = 0;
};

class TextCache {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kMaxEntries = 2048;
    TextCache(SDL_Renderer* renderer, FontFiles files, Log* log, std::size_t maxBytes = kMaxBytes,
              std::size_t maxEntries = kMaxEntries);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool hasFont() const { return fontOk_; }
    // Layout (and textures when `render`) for text at `scale` output pixels per canvas unit.
    const TextBlock* get(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                         float scale, bool render);
    // The block when it is in the cache (laid out, maybe not rendered), else null; makes
    // nothing.
    const TextBlock* find(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                          float scale);
    // The text is in the cache with all it needs to be drawn; makes nothing.
    bool ready(std::string_view utf8, const TextStyle& style, float maxWidthPx, float scale);
    // One piece of what get(..., true) does: opening a font, the layout, the fill or the
    // outline. True once the text is ready to draw, so that a text made ahead can be made
    // over several frames.
    bool prepareStep(std::string_view utf8, const TextStyle& style, float maxWidthPx, float scale);
    // The first glyphs a font loads run FreeType's code for the first time: in the browser that
    // code is compiled then, tens of milliseconds on a phone in the middle of a frame. Made
    // ahead here instead, a piece a call (each font loading, rendering and stroking a
    // glyph, a block put together and uploaded), with fonts of its own that are closed after:
    // the cache is left as it was. True once every piece is done.
    bool warmUpStep();
    std::size_t entries() const { return lru_.size(); }
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Entry {
        std::string key;
        TextBlock block;
    };
    // A font file's bytes, read once: every size is opened from memory, so neither opening a
    // size nor loading a glyph reads the file again (in the browser each read of a file is a
    // call out of WebAssembly).
    struct FontData {
        std::string path;
        std::vector<unsigned char> bytes;
    };
    struct OpenFont {
        FontPtr font;
        std::uint64_t lastUse = 0;
        std::unordered_set<std::uint32_t> loaded;  // characters whose glyphs were made ahead
    };
    // Renders the glyphs of the text's characters not made yet into the font's own cache (the
    // outline's font strokes them), for about kGlyphSeconds (at least one): a long text's first
    // layout, fill or outline at a new size loads every glyph, tens of milliseconds on a slow
    // phone. True when the step is spent (more remain or most of it went), so the piece that
    // uses them comes in the next one.
    static constexpr double kGlyphSeconds = 0.002;
    bool loadGlyphs(bool bold, int px, int outlinePx, std::string_view utf8);
    // Each size a text pops through is a font of its own (about 80 KB open in the browser's
    // cut-down fonts, 500 KB with the desktop's whole bold font): room for the sizes of a
    // battle's pop animations besides the screen's own.
    static constexpr std::size_t kMaxFonts = 96;
    bool readFont(FontData& d, const std::string& path);
    FontPtr openFont(const FontData& d, int px) const;
    TTF_Font* font(bool bold, int px, int outlinePx);
    // Marks the fonts of a text being drawn as used now (without counting a new use).
    void touchFonts(bool bold, int px, int outlinePx);
    void layout(TextBlock& b, std::string_view utf8, const TextStyle& style, float maxWidthPx,
                int px);
    struct Params {
        int px = 0, outlinePx = 0, maxW = 0;
        std::string key;
    };
    Params params(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                  float scale) const;
    // The entry of the key at the front of the cache, laid out first when it is new.
    TextBlock* entry(const Params& p, std::string_view utf8, const TextStyle& style);
    bool hasFont(bool bold, int px, int outlinePx) const {
        return fonts_.count(std::make_tuple(bold, px, outlinePx)) > 0;
    }
    bool needsRender(const TextBlock& b, int outlinePx) const {
        return b.width > 0 && (!b.fill || (outlinePx > 0 && !b.outline && !b.outlineTried));
    }
    void render(TextBlock& b, const TextStyle& style, int px, int outlinePx);
    void renderFill(TextBlock& b, const TextStyle& style, int px, int outlinePx);
    void renderOutline(TextBlock& b, const TextStyle& style, int px, int outlinePx);
    TexturePtr upload(TextBlock& b, SurfacePtr s);
    SurfacePtr renderLines(const TextBlock& b, const TextStyle& style, TTF_Font* f, int offset);
    void evict();
    bool warmUpPiece(int piece);

    SDL_Renderer* renderer_;
    FontFiles files_;
    Log* log_;
    std::size_t maxBytes_, maxEntries_;
    bool fontOk_ = false;
    bool ttfInit_ = false;
    FontData regular_, bold_;  // before fonts_: the open fonts read from them
    std::map<std::tuple<bool, int, int>, OpenFont> fonts_;
    std::uint64_t fontUses_ = 0;
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
    int warmPiece_ = 0;
    FontPtr warmFont_, warmOutline_;
};
