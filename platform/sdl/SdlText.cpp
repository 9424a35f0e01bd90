/*
 * Lays out text, renders it into white textures and keeps these in a least-recently-used cache
 * bounded by bytes and by entries. Text, style and scale become a key; a miss adds an entry with
 * its lines measured, and the pixels follow at once through get or piece by piece through
 * prepareStep, the fill before the outline. The pixels carry only coverage in their alpha, so
 * colour is not part of the key. Open fonts form a second cache, by weight, size and outline,
 * reading from font bytes held in memory. The entry just used sits at the front of the list, where
 * eviction spares it.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/sdl/TextLayout.h"

namespace {

// Copies a white glyph surface into the block, keeping the stronger alpha where lines touch.
void blitAlphaMax(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // SDL_ttf renders blended text as ARGB already: only another format is converted.
    SurfacePtr converted;
    SDL_Surface* conv = src;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
        conv = converted.get();
    }
    if (!conv) return;
    SDL_LockSurface(conv);
    SDL_LockSurface(dst);
    for (int sy = 0; sy < conv->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(conv->pixels) + sy * conv->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   dy * dst->pitch);
        for (int sx = 0; sx < conv->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            // The margin of one line may overlap the descenders of the line above. Where that line
            // left alpha 200 and this one has 0, the maximum keeps 200 and the pixel stays
            // 0xC8FFFFFF; a plain copy would erase it.
            std::uint32_t a = std::max(s[sx] >> 24, d[dx] >> 24);
            d[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(conv);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles files, Log* log, std::size_t maxBytes,
                     std::size_t maxEntries)
    : renderer_(renderer),
      files_(std::move(files)),
      log_(log),
      maxBytes_(maxBytes),
      maxEntries_(maxEntries) {
    ttfInit_ = TTF_Init() == 0;
    if (!ttfInit_) {
        if (log_) log_->line(std::string("text: SDL_ttf unavailable: ") + TTF_GetError());
        return;
    }
    const char* fallback = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    // Regular comes first because bold may reuse its bytes, either for an equal path or as the
    // substitute when bold cannot be read.
    if (!readFont(regular_, files_.regular)) {
        if (log_) log_->line("text: cannot open font '" + files_.regular + "', using " + fallback);
        files_.regular = fallback;
        readFont(regular_, files_.regular);
    }
    if (!readFont(bold_, files_.bold)) {
        files_.bold = files_.regular;
        bold_ = regular_;
    }
    // Without a usable font get and find return null, while ready, prepareStep and warmUpStep
    // return true, so a caller does not wait for text that will never come.
    fontOk_ = !regular_.bytes.empty();
    if (!fontOk_ && log_) log_->line("text: no usable font, text is not drawn");
}

bool TextCache::readFont(FontData& d, const std::string& path) {
    d = FontData{path, {}};
    if (path.empty()) return false;
    // An equal path copies the bytes already read. Without the address test, loading regular_
    // would match its own path, set just above, and copy its own empty bytes.
    if (&d != &regular_ && path == regular_.path) {
        d.bytes = regular_.bytes;
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        d.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only a file FreeType takes as a font is kept.
    if (!openFont(d, 24)) d.bytes.clear();
    return !d.bytes.empty();
}

FontPtr TextCache::openFont(const FontData& d, int px) const {
    if (d.bytes.empty()) return nullptr;
    // SDL reads from these bytes without copying them, so they must stay unchanged for as long as
    // the font is open. The 1 passed below makes SDL_ttf close rw itself.
    SDL_RWops* rw = SDL_RWFromConstMem(d.bytes.data(), static_cast<int>(d.bytes.size()));
    if (!rw) return nullptr;
    // Collections (.ttc) hold several faces; the first is the one we want.
    return FontPtr(TTF_OpenFontIndexRW(rw, 1, px, 0));
}

TextCache::~TextCache() {
    clear();
    // Closed by hand, since members are destroyed only after this body, when TTF_Quit has already
    // run.
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

void TextCache::clear() {
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

// Marks the fonts behind a text as just used without opening them: for an outline of 3 both the
// plain font and the one with outline 3. Without an outline the two keys are the same and one pass
// is enough.
void TextCache::touchFonts(bool bold, int px, int outlinePx) {
    for (int o : {0, outlinePx}) {
        if (auto it = fonts_.find(std::make_tuple(bold, px, o)); it != fonts_.end())
            it->second.lastUse = fontUses_;
        if (outlinePx == 0) break;
    }
}

// The pointer is borrowed from fonts_ and lasts only until a later call drops that font to make
// room. Null means the font could not be opened.
TTF_Font* TextCache::font(bool bold, int px, int outlinePx) {
    auto key = std::make_tuple(bold, px, outlinePx);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++fontUses_;
        return it->second.font.get();
    }
    // Sizes change with the window and with texts that grow and shrink: the one unused the
    // longest goes (reopened when needed). Drawing a text made earlier counts as a use, so the
    // sizes on screen stay open while a pop animation passes through sizes seen once.
    if (fonts_.size() >= kMaxFonts)
        fonts_.erase(std::min_element(
            fonts_.begin(), fonts_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; }));
    FontPtr f = openFont(bold ? bold_ : regular_, px);
    if (!f) return nullptr;
    TTF_SetFontHinting(f.get(), TTF_HINTING_LIGHT);
    // Changing a font's outline makes SDL_ttf drop its cached glyphs, so fill and outline use
    // separate open fonts instead of switching one back and forth.
    if (outlinePx > 0) TTF_SetFontOutline(f.get(), outlinePx);
    return fonts_.emplace(key, OpenFont{std::move(f), ++fontUses_, {}}).first->second.font.get();
}

void TextCache::layout(TextBlock& b, std::string_view utf8, const TextStyle& style,
                       float maxWidthPx, int px) {
    TTF_Font* f = font(style.bold, px, 0);
    if (!f) return;
    std::string tmp;
    auto measure = [&](std::string_view s) {
        tmp.assign(s);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, tmp.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    b.lines = breakLines(utf8, style.wrap, maxWidthPx, measure);
    b.lineWidths.clear();
    b.width = 0;
    for (const std::string& line : b.lines) {
        int w = static_cast<int>(measure(line));
        b.lineWidths.push_back(w);
        b.width = std::max(b.width, w);
    }
    // With a line skip of 40 and a spacing of 1.5 the step is 60; three lines in a font 44 high
    // then take 44 + 2 * 60 = 164. The last line adds its height, not a step.
    b.lineStep = static_cast<int>(std::lround(TTF_FontLineSkip(f) * style.lineSpacing));
    b.height = TTF_FontHeight(f) + static_cast<int>(b.lines.size() - 1) * b.lineStep;
    if (utf8.empty()) b.width = 0;
}

// The fill is drawn with offset = pad and the outline with 0, because SDL_ttf's outlined image is
// already larger by the outline on each side. With a width of 100 and a pad of 3, both blocks are
// 106 wide, the outline starts at 0 and the fill at 3, so they line up.
SurfacePtr TextCache::renderLines(const TextBlock& b, const TextStyle& style, TTF_Font* f,
                                  int offset) {
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, b.width + 2 * b.pad, b.height + 2 * b.pad,
                                                    32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return nullptr;
    // Transparent white, so filtering at the edges never pulls in a dark fringe.
    SDL_FillRect(block.get(), nullptr, 0x00FFFFFFu);
    float along = style.halign == HAlign::Left     ? 0.0f
                  : style.halign == HAlign::Center ? 0.5f
                                                   : 1.0f;
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        // An empty line has nothing to render but keeps its place, since y is computed from the
        // index.
        if (b.lines[i].empty()) continue;
        SurfacePtr line(
            TTF_RenderUTF8_Blended(f, b.lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        if (!line) continue;
        // A centred line of 120 in a block of 200 starts at 40, plus the offset.
        int x = static_cast<int>(std::lround((b.width - b.lineWidths[i]) * along)) + offset;
        int y = static_cast<int>(i) * b.lineStep + offset;
        blitAlphaMax(line.get(), block.get(), x, y);
    }
    return block;
}

TexturePtr TextCache::upload(TextBlock& b, SurfacePtr s) {
    if (!s) return TexturePtr();
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
        const std::size_t n = static_cast<std::size_t>(s->w) * s->h * 4;
        // Counted in the block as well as in the total, so that evict can take off exactly what
        // this entry added.
        b.bytes += n;
        bytes_ += n;
    }
    return t;
}

void TextCache::renderFill(TextBlock& b, const TextStyle& style, int px, int outlinePx) {
    if (b.width <= 0 || b.height <= 0) return;
    // Set before rendering and read again by renderOutline, so the fill has to be made first for
    // the two textures to match in size.
    b.pad = outlinePx;
    if (TTF_Font* f = font(style.bold, px, 0)) b.fill = upload(b, renderLines(b, style, f, b.pad));
}

void TextCache::renderOutline(TextBlock& b, const TextStyle& style, int px, int outlinePx) {
    if (b.width <= 0 || b.height <= 0) return;
    // Set before the attempt, so an outline that fails is not tried again on each draw. A failed
    // fill has no such mark and is retried.
    b.outlineTried = true;
    if (TTF_Font* o = font(style.bold, px, outlinePx))
        b.outline = upload(b, renderLines(b, style, o, 0));
}

void TextCache::render(TextBlock& b, const TextStyle& style, int px, int outlinePx) {
    if (!b.fill) renderFill(b, style, px, outlinePx);
    if (outlinePx > 0 && !b.outline && !b.outlineTried) renderOutline(b, style, px, outlinePx);
}

// Rounds to whole pixels and builds the key from everything that shapes the result. At scale 1.5 a
// bold "Hi" of size 24, with outline 2, spacing 1 and wrapped at 300.7 pixels, gives "Hi", a
// separator, then "36,b,300,1000,3," and the alignment's number. Unwrapped text uses width 0, so
// boxes of different widths share one entry.
TextCache::Params TextCache::params(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                                    float scale) const {
    Params p;
    p.px = std::max(1, static_cast<int>(std::lround(style.size * scale)));
    p.outlinePx = style.outline.a > 0 && style.outlineWidth > 0
                      ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale)))
                      : 0;
    p.maxW = style.wrap ? static_cast<int>(std::floor(maxWidthPx)) : 0;
    p.key.reserve(utf8.size() + 48);
    p.key.append(utf8);
    p.key += '\x1f';
    p.key += std::to_string(p.px) + ',' + (style.bold ? 'b' : 'r') + ',' + std::to_string(p.maxW) +
             ',' + std::to_string(std::lround(style.lineSpacing * 1000)) + ',' +
             std::to_string(p.outlinePx) + ',' + std::to_string(static_cast<int>(style.halign));
    return p;
}

// Finds or adds the entry and moves it to the front. A new one is only laid out, with no pixels
// yet. Splicing keeps list iterators valid, so index_ needs no update.
TextBlock* TextCache::entry(const Params& p, std::string_view utf8, const TextStyle& style) {
    auto it = index_.find(p.key);
    if (it == index_.end()) {
        lru_.push_front(Entry{p.key, {}});
        it = index_.emplace(p.key, lru_.begin()).first;
        layout(lru_.front().block, utf8, style, static_cast<float>(p.maxW), p.px);
    } else if (it->second != lru_.begin()) {
        lru_.splice(lru_.begin(), lru_, it->second);
    }
    return &lru_.front().block;
}

// With renderNow false the block is only measured. The pointer refers to the front entry and holds
// until a later call evicts it or clear runs.
const TextBlock* TextCache::get(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                                float scale, bool renderNow) {
    if (!fontOk_) return nullptr;
    const Params p = params(utf8, style, maxWidthPx, scale);
    TextBlock& b = *entry(p, utf8, style);
    if (renderNow) touchFonts(style.bold, p.px, p.outlinePx);
    if (renderNow && needsRender(b, p.outlinePx)) {
        render(b, style, p.px, p.outlinePx);
        evict();
    } else if (lru_.size() > maxEntries_) {
        evict();
    }
    return &lru_.front().block;
}

// A plain look: it neither lays out nor renders nor changes the order of use, and the block found
// may still lack its pixels.
const TextBlock* TextCache::find(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                                 float scale) {
    if (!fontOk_) return nullptr;
    auto it = index_.find(params(utf8, style, maxWidthPx, scale).key);
    return it == index_.end() ? nullptr : &it->second->block;
}

bool TextCache::ready(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                      float scale) {
    if (!fontOk_) return true;
    const Params p = params(utf8, style, maxWidthPx, scale);
    auto it = index_.find(p.key);
    return it != index_.end() && !needsRender(it->second->block, p.outlinePx);
}

// Does one piece of work per call and returns true when nothing is left to do. When glyphs load
// quickly, a new outlined text takes five calls: open the font, load glyphs and lay out, render
// the fill, open the outline font, render the outline. Slow glyphs add calls in between.
bool TextCache::prepareStep(std::string_view utf8, const TextStyle& style, float maxWidthPx,
                            float scale) {
    if (!fontOk_) return true;
    const Params p = params(utf8, style, maxWidthPx, scale);
    // Opening a font at a new size is a piece of its own (one that cannot be opened leaves
    // the text to its first draw).
    if (!index_.count(p.key) && !hasFont(style.bold, p.px, 0))
        return font(style.bold, p.px, 0) == nullptr;
    if (!index_.count(p.key)) {
        if (loadGlyphs(style.bold, p.px, 0, utf8)) return false;
        entry(p, utf8, style);
        if (lru_.size() > maxEntries_) evict();
        return !needsRender(lru_.front().block, p.outlinePx);
    }
    TextBlock& b = *entry(p, utf8, style);
    if (!needsRender(b, p.outlinePx)) return true;
    if (!b.fill) {
        if (!hasFont(style.bold, p.px, 0)) return font(style.bold, p.px, 0) == nullptr;
        // Laid out by a measure, its glyphs may not be rendered yet.
        if (loadGlyphs(style.bold, p.px, 0, utf8)) return false;
        renderFill(b, style, p.px, p.outlinePx);
        evict();
        if (!lru_.front().block.fill) return true;  // it failed: its draw tries again
    } else if (!hasFont(style.bold, p.px, p.outlinePx)) {
        // With no font for the outline, the text is left with its fill alone.
        if (font(style.bold, p.px, p.outlinePx) == nullptr) b.outlineTried = true;
        return !needsRender(b, p.outlinePx);
    } else {
        // The outline's glyphs are stroked a few at a time before the outline is put together.
        if (loadGlyphs(style.bold, p.px, p.outlinePx, utf8)) return false;
        renderOutline(b, style, p.px, p.outlinePx);
        evict();
    }
    return !needsRender(lru_.front().block, p.outlinePx);
}

// Renders the text's glyphs into the font's own cache and returns true when the time for this step
// is used up. A repeated call passes quickly over the characters already in f.loaded and carries
// on from there.
bool TextCache::loadGlyphs(bool bold, int px, int outlinePx, std::string_view utf8) {
    auto it = fonts_.find(std::make_tuple(bold, px, outlinePx));
    if (it == fonts_.end()) return false;
    OpenFont& f = it->second;
    const auto t0 = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = utf8SequenceLength(utf8, i);
        // The character's code point (a broken sequence counts as its first byte).
        std::uint32_t c = static_cast<unsigned char>(utf8[i]);
        if (n > 1) {
            // For the bytes E3 81 82 n is 3: the mask 0x0F leaves 3, and adding six bits from each
            // following byte gives 0xC1 and then 0x3042.
            c &= 0x7Fu >> n;
            for (std::size_t k = 1; k < n; ++k)
                c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        i += n;
        // Recorded before rendering, so a glyph that fails is not tried again here.
        if (c < 0x20 || !f.loaded.insert(c).second) continue;
        // Rendered, not only measured: SDL_ttf keeps a glyph's image only once it was drawn,
        // and measuring alone would leave the rendering to load (and stroke) it again.
        SurfacePtr glyph(TTF_RenderGlyph32_Blended(f.font.get(), c, SDL_Color{255, 255, 255, 255}));
        if (spent() > kGlyphSeconds && i < utf8.size()) return true;
    }
    // All glyphs are in, but if they took over half the time the caller's next piece waits for
    // another call, which then finds nothing left to load.
    return spent() > kGlyphSeconds / 2;
}

namespace {
// What the warm-up loads: a digit and a kana take FreeType's hinting through both of its
// kinds of script.
constexpr std::uint32_t kWarmChars[] = {'0', 0x3042};
constexpr int kWarmPx = 32;
// Must match the steps 0 to 5 in warmUpPiece, whose default case is step 5.
constexpr int kWarmPiecesPerFont = 6;
}  // namespace

bool TextCache::warmUpPiece(int piece) {
    const bool twoFonts = bold_.path != regular_.path && !bold_.bytes.empty();
    // Pieces count through the fonts in turn: piece 8 is step 2 of the second font. With two fonts
    // piece 12 is past the end, which frees the warm-up's fonts and reports that it is done.
    const int fontIndex = piece / kWarmPiecesPerFont;
    if (fontIndex >= (twoFonts ? 2 : 1)) {
        warmFont_.reset();
        warmOutline_.reset();
        return true;
    }
    const FontData& data = fontIndex == 0 ? regular_ : bold_;
    const int step = piece % kWarmPiecesPerFont;
    const SDL_Color white{255, 255, 255, 255};
    if (step == 0) {
        warmOutline_.reset();
        warmFont_ = openFont(data, kWarmPx);
        if (warmFont_) TTF_SetFontHinting(warmFont_.get(), TTF_HINTING_LIGHT);
    }
    if (!warmFont_) return false;  // this font is done with
    TTF_Font* f = warmFont_.get();
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    switch (step) {
        case 0:  // a glyph loaded and hinted
        case 2:
            TTF_GlyphMetrics32(f, kWarmChars[step / 2], &minX, &maxX, &minY, &maxY, &advance);
            break;
        case 1:  // and rendered
        case 3:
            SurfacePtr(TTF_RenderGlyph32_Blended(f, kWarmChars[step / 2], white));
            break;
        case 4:  // stroked, for an outline
            warmOutline_ = openFont(data, kWarmPx);
            if (!warmOutline_) break;
            TTF_SetFontHinting(warmOutline_.get(), TTF_HINTING_LIGHT);
            TTF_SetFontOutline(warmOutline_.get(), 2);
            SurfacePtr(TTF_RenderGlyph32_Blended(warmOutline_.get(), kWarmChars[1], white));
            break;
        default: {  // a block of lines put together and uploaded, as a text is
            TextBlock b;
            b.lines = {"0", "0"};
            TTF_SizeUTF8(f, "0", &b.width, &b.height);
            b.lineWidths = {b.width, b.width};
            b.lineStep = TTF_FontLineSkip(f);
            b.height += b.lineStep;
            if (SurfacePtr s = renderLines(b, TextStyle{}, f, 0)) {
                // Made directly rather than through upload, so this throwaway texture is not
                // counted in bytes_.
                TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s.get()));
                if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
            }
            break;
        }
    }
    return false;
}

// Does at least one piece per call and goes on until the time is spent. warmPiece_ keeps the place
// between calls and stays at the end, so later calls return true again.
bool TextCache::warmUpStep() {
    if (!fontOk_) return true;
    const auto t0 = std::chrono::steady_clock::now();
    do {
        if (warmUpPiece(warmPiece_)) return true;
        ++warmPiece_;
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() <
             kGlyphSeconds);
    return false;
}

// Drops entries from the back, the longest unused, until both limits hold. A single text larger
// than maxBytes_ stays, because its caller is about to use it.
void TextCache::evict() {
    // Never the entry just used (the front).
    while (lru_.size() > 1 && (bytes_ > maxBytes_ || lru_.size() > maxEntries_)) {
        bytes_ -= lru_.back().block.bytes;
        // The key lives in the entry, so the index is cleared before the entry is removed.
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}
