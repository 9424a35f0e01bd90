// Every text the game wraps, laid out with the game's font at the sizes of its labels and at
// the scales of the window shapes we support (1136x640, 2400x1080, 1024x768, 2520x1080):
// a line never breaks inside a Japanese phrase, because no phrase is wider than its label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/TextLayout.h"
#include "platform/web/LineBreakRules.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceRoot() {
    const char* src = std::getenv("DICEBATTLE_SOURCE_DIR");
    return src ? src : DICEBATTLE_SOURCE_DIR;
}

// A file that cannot be opened gives an empty string and no error.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Parsing throws on empty text, so a missing JSON file fails the test instead of yielding no
// samples.
nlohmann::json readJson(const char* rel) {
    return nlohmann::json::parse(readFile(sourceRoot() / "assets" / rel));
}

// The width is in canvas units and is scaled per window shape in the test; where only names the
// label in failure messages.
struct Label {
    std::string where;
    float width;
    int size;
};

struct Sample {
    std::string text;
    Label label;
};

// The texts of the story window, the tutorial pages and the item descriptions.
std::vector<Sample> shippedTexts() {
    std::vector<Sample> out;
    const Label story{"story window", 984, 28};
    std::istringstream lines(readFile(sourceRoot() / "assets/story.txt"));
    // The fields of a story line are split at commas and the fourth is the shown text. Lines with
    // fewer fields or an empty fourth one are passed over.
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::stringstream ls(line);
        for (std::string x; std::getline(ls, x, ',');) f.push_back(x);
        if (f.size() >= 4 && !f[3].empty()) out.push_back({f[3], story});
    }
    for (const char* t : {"layouts/tutorial1.json", "layouts/tutorial2.json",
                          "layouts/tutorial3.json", "layouts/tutorial5.json"}) {
        const nlohmann::json doc = readJson(t);
        // The pages are the children of the root's second child. The at() calls throw if a layout
        // loses this shape, so its texts cannot drop out of the test unnoticed.
        for (const auto& page : doc.at("children").at(1).at("children")) {
            if (!page.contains("children")) continue;
            for (const auto& c : page.at("children"))
                if (c.value("name", "") == "Body")
                    out.push_back(
                        {c.at("text").at("value").get<std::string>(),
                         {t, c.at("size").at(0).get<float>(), c.at("text").at("size").get<int>()}});
        }
    }
    const nlohmann::json items = readJson("data/ItemDataBase.json");
    for (const auto& it : items.at("items")) {
        const std::string d = it.at("description").get<std::string>();
        // Each description is shown in two places with their own width and font size, so it is
        // sampled for both.
        out.push_back({d, {"drop card", 272, 18}});
        out.push_back({d, {"equipment description", 360, 22}});
    }
    return out;
}

// Byte offsets where a phrase of the text begins.
std::set<std::size_t> phraseStarts(std::string_view text) {
    std::set<std::size_t> starts;
    // The phrases are views into the text, so the distance between the pointers is the byte
    // offset. This holds only while the text passed in stays alive and unchanged.
    for (std::string_view p :
         linebreak::phrases(linebreak::segments(text, utf8SequenceLength), utf8SequenceLength))
        starts.insert(static_cast<std::size_t>(p.data() - text.data()));
    return starts;
}

TEST(ShippedTextBreaks, NoLineBreaksInsideAPhraseAtAnyWindowShape) {
    const fs::path font = sourceRoot() / "assets/fonts/MotoyaLMaru-W3.ttf";
    if (!fs::exists(font)) GTEST_SKIP() << "no game font at " << font;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    TextCache cache(renderer.get(), {font.string(), font.string()}, nullptr);
    ASSERT_TRUE(cache.hasFont());

    // Output pixels per canvas unit of each window shape.
    const struct {
        const char* shape;
        float scale;
    } shapes[] = {{"1136x640", 1.0f},
                  {"2400x1080", 1080.0f / 640},
                  {"1024x768", 1024.0f / 1136},
                  {"2520x1080", 1080.0f / 640}};
    const std::vector<Sample> texts = shippedTexts();
    // Without this, a source that yields few or no texts would let the loops below pass with
    // little checked.
    ASSERT_GT(texts.size(), 100u);
    for (const auto& sh : shapes)
        for (const Sample& s : texts) {
            TextStyle style;
            // The font size stays in canvas units because the scale is passed separately, while
            // the wrap width must already be in pixels: 984 * 1.6875 = 1660.5 for the story
            // window.
            style.size = static_cast<float>(s.label.size);
            style.wrap = true;
            const TextBlock* b =
                cache.get(s.text, style, s.label.width * sh.scale, sh.scale, false);
            ASSERT_TRUE(b);
            const std::set<std::size_t> starts = phraseStarts(s.text);
            std::size_t at = 0;
            for (std::size_t i = 0; i < b->lines.size(); ++i) {
                const std::string& line = b->lines[i];
                // The search begins where the last line ended, so a line whose words occur earlier
                // too is found at its own place, and spaces dropped at a break are stepped over.
                const std::size_t pos = s.text.find(line, at);
                ASSERT_NE(pos, std::string::npos) << line;
                // The first line begins with the text, so only later ones mark a break. The break
                // is good if the line's offset is one where a phrase begins.
                if (i > 0)
                    EXPECT_TRUE(starts.count(pos)) << sh.shape << ", " << s.label.where << ": 「"
                                                   << b->lines[i - 1] << "／" << line << "」";
                at = pos + line.size();
            }
        }
}

}  // namespace
