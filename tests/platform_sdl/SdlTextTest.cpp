// Text layout and the rendered-string cache on SDL's software renderer (no display needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlText.h"

namespace {

class SdlTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* src = std::getenv("DICEBATTLE_SOURCE_DIR");
        std::filesystem::path root = src ? src : DICEBATTLE_SOURCE_DIR;
        font_ = (root / "assets/fonts/MotoyaLMaru-W3.ttf").string();
        if (!std::filesystem::exists(font_)) GTEST_SKIP() << "no game font at " << font_;
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    }
    TextCache make(std::size_t maxBytes = TextCache::kMaxBytes,
                   std::size_t maxEntries = TextCache::kMaxEntries) {
        return TextCache(renderer_.get(), {font_, font_}, nullptr, maxBytes, maxEntries);
    }
    // The texture's pixels as drawn alone.
    std::vector<Uint32> pixels(SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 0);
        SDL_RenderClear(renderer_.get());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect at{0, 0, w, h};
        SDL_RenderCopy(renderer_.get(), t, nullptr, &at);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        std::vector<Uint32> px(static_cast<std::size_t>(w) * h);
        SDL_RenderReadPixels(renderer_.get(), &at, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        return px;
    }
    std::string font_;
    SurfacePtr surface_;
    RendererPtr renderer_;
};

TEST_F(SdlTextTest, SameTextIsRenderedOnceAndColourIsNotPartOfTheKey) {
    TextCache cache = make();
    ASSERT_TRUE(cache.hasFont());
    TextStyle s;
    s.size = 24;
    const TextBlock* a = cache.get("ゴールド", s, 0, 1, true);
    ASSERT_TRUE(a && a->fill);
    SDL_Texture* tex = a->fill.get();
    s.color = Color{1, 0, 0, 0.5f};
    const TextBlock* b = cache.get("ゴールド", s, 0, 1, true);
    EXPECT_EQ(b->fill.get(), tex);
    EXPECT_EQ(cache.entries(), 1u);
    // A new scale (window resized) renders anew, at the new pixel size.
    const TextBlock* big = cache.get("ゴールド", s, 0, 2, true);
    EXPECT_EQ(cache.entries(), 2u);
    EXPECT_GT(big->height, b->height * 3 / 2);
}

TEST_F(SdlTextTest, EvictsLeastRecentlyUsedWithinBounds) {
    TextCache cache = make(TextCache::kMaxBytes, 3);
    TextStyle s;
    for (const char* t : {"一", "二", "三"}) cache.get(t, s, 0, 1, true);
    const TextBlock* one = cache.get("一", s, 0, 1, true);  // now the most recent
    SDL_Texture* oneTex = one->fill.get();
    cache.get("四", s, 0, 1, true);  // pushes out "二"
    EXPECT_EQ(cache.entries(), 3u);
    EXPECT_EQ(cache.get("一", s, 0, 1, true)->fill.get(), oneTex);

    TextCache small = make(1, 100);  // any texture is over budget: only the newest stays
    small.get("あ", s, 0, 1, true);
    small.get("い", s, 0, 1, true);
    EXPECT_EQ(small.entries(), 1u);
}

TEST_F(SdlTextTest, WrappedLinesFitTheWidthAndOutlinePads) {
    TextCache cache = make();
    TextStyle s;
    s.size = 20;
    s.wrap = true;
    const TextBlock* b = cache.get(
        "5つのダイスでモンスターと戦いましょう。ダイスは自動で振られます。", s, 150, 1, true);
    ASSERT_TRUE(b);
    ASSERT_GT(b->lines.size(), 2u);
    for (int w : b->lineWidths) EXPECT_LE(w, 150);
    TTF_Font* f = TTF_OpenFont(font_.c_str(), 20);
    ASSERT_TRUE(f);
    int fontHeight = TTF_FontHeight(f);
    TTF_CloseFont(f);
    EXPECT_EQ(b->height, fontHeight + static_cast<int>(b->lines.size() - 1) * b->lineStep);

    s.wrap = false;
    s.outline = Color::black();
    s.outlineWidth = 2;
    const TextBlock* o = cache.get("枠", s, 0, 1.5f, true);
    EXPECT_EQ(o->pad, 3);
    ASSERT_TRUE(o->outline);
    int w = 0, h = 0;
    SDL_QueryTexture(o->outline.get(), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, o->width + 6);
    EXPECT_EQ(h, o->height + 6);
}

// Made ahead piece by piece (a font, the layout, the fill, the outline), a text ends as the
// block made at once, with the same pixels; each piece is one call.
TEST_F(SdlTextTest, TextMadePieceByPieceIsTheSameAsMadeAtOnce) {
    TextStyle s;
    s.size = 22;
    s.wrap = true;
    s.outline = Color::black();
    s.outlineWidth = 2;
    const char* text = "ダイスを振る、ステージ 12";
    TextCache once = make();
    const TextBlock* a = once.get(text, s, 120, 1.5f, true);
    ASSERT_TRUE(a && a->fill && a->outline);

    TextCache ahead = make();
    int steps = 0;
    // Glyphs come about 2 ms a step: a slow machine takes more steps, never endless ones.
    while (!ahead.prepareStep(text, s, 120, 1.5f)) ASSERT_LT(++steps, 64);
    EXPECT_GE(steps, 3);  // the font, the layout, the fill, the outline's font: apart
    const TextBlock* b = ahead.find(text, s, 120, 1.5f);
    ASSERT_TRUE(b && b->fill && b->outline);
    EXPECT_EQ(b->lines, a->lines);
    EXPECT_EQ(std::make_tuple(b->width, b->height, b->pad, b->bytes),
              std::make_tuple(a->width, a->height, a->pad, a->bytes));
    EXPECT_EQ(pixels(b->fill.get()), pixels(a->fill.get()));
    EXPECT_EQ(pixels(b->outline.get()), pixels(a->outline.get()));
    EXPECT_TRUE(ahead.prepareStep(text, s, 120, 1.5f));  // ready: nothing more to make
    EXPECT_TRUE(ahead.ready(text, s, 120, 1.5f));
    EXPECT_EQ(ahead.entries(), 1u);
    EXPECT_EQ(ahead.find("ほかの", s, 120, 1.5f), nullptr);  // find makes nothing
    EXPECT_FALSE(ahead.ready("ほかの", s, 120, 1.5f));
    EXPECT_EQ(ahead.entries(), 1u);

    // Laid out by a measure first (no glyph images yet), then made ahead: the same pixels.
    TextCache measured = make();
    ASSERT_TRUE(measured.get(text, s, 120, 1.5f, false));
    EXPECT_FALSE(measured.ready(text, s, 120, 1.5f));
    steps = 0;
    while (!measured.prepareStep(text, s, 120, 1.5f)) ASSERT_LT(++steps, 64);
    const TextBlock* c = measured.find(text, s, 120, 1.5f);
    ASSERT_TRUE(c && c->fill && c->outline);
    EXPECT_EQ(pixels(c->fill.get()), pixels(a->fill.get()));
    EXPECT_EQ(pixels(c->outline.get()), pixels(a->outline.get()));
}

// The fonts' warm-up (their first glyphs loaded, rendered, stroked and put in a block ahead of
// the first text) ends in a few steps, leaves nothing in the cache, and the texts made after
// it are the same as without it, for one font and for two.
TEST_F(SdlTextTest, WarmUpEndsAndChangesNoText) {
    const std::string bold =
        (std::filesystem::path(font_).parent_path() / "Mplus1-Bold.otf").string();
    TextStyle s;
    s.size = 22;
    s.outline = Color::black();
    s.outlineWidth = 2;
    for (const std::string& second : {font_, bold}) {
        if (!std::filesystem::exists(second)) continue;
        SCOPED_TRACE(second);
        for (bool isBold : {false, true}) {
            s.bold = isBold;
            TextCache plain(renderer_.get(), {font_, second}, nullptr);
            const TextBlock* a = plain.get("ステージ 12", s, 0, 1.5f, true);
            ASSERT_TRUE(a && a->fill && a->outline);

            TextCache warmed(renderer_.get(), {font_, second}, nullptr);
            int steps = 0;
            while (!warmed.warmUpStep()) ASSERT_LT(++steps, 64);
            EXPECT_TRUE(warmed.warmUpStep());  // done stays done
            EXPECT_EQ(std::make_tuple(warmed.entries(), warmed.bytes()),
                      std::make_tuple(std::size_t{0}, std::size_t{0}));
            const TextBlock* b = warmed.get("ステージ 12", s, 0, 1.5f, true);
            ASSERT_TRUE(b && b->fill && b->outline);
            EXPECT_EQ(std::make_tuple(b->width, b->height, b->bytes),
                      std::make_tuple(a->width, a->height, a->bytes));
            EXPECT_EQ(pixels(b->fill.get()), pixels(a->fill.get()));
            EXPECT_EQ(pixels(b->outline.get()), pixels(a->outline.get()));
        }
    }
}

}  // namespace
