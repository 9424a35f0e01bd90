// Pictures not drawn lately are let go past the budget and read again when drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sdl/SdlInclude.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

// SDL's video on the dummy driver for one test, and the source folder's assets.
struct DummyVideo {
    DummyVideo() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() {
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
};

std::filesystem::path sourceRoot() {
    const char* src = std::getenv("DICEBATTLE_SOURCE_DIR");
    return src ? src : DICEBATTLE_SOURCE_DIR;
}

// A renderer on a small window of the dummy video driver (skipped where there is none), and
// the source folder whose pictures the tests load.
class TextureBudget : public ::testing::Test {
protected:
    void SetUp() override {
        if (!video_.ok) GTEST_SKIP() << SDL_GetError();
        window_ = std::make_unique<SdlWindow>("test", 320, 180, nullptr);
        if (!window_->ok()) GTEST_SKIP() << "no renderer: " << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(*window_, FontFiles{}, nullptr);
    }
    void TearDown() override {  // the renderer and window go before the video
        renderer_.reset();
        window_.reset();
    }
    SdlRenderer& r() { return *renderer_; }
    const std::filesystem::path root = sourceRoot();

private:
    DummyVideo video_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

TEST_F(TextureBudget, LetsGoOfOldPicturesAndReadsThemAgainWhenDrawn) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "db_tex_budget";
    std::filesystem::create_directories(dir);
    std::vector<TextureId> ids;
    for (int i = 0; i < 4; ++i) {  // four distinct files of one 1024x1024 picture (4 MB each)
        const auto p = dir / ("m" + std::to_string(i) + ".png");
        std::filesystem::copy_file(root / "assets/pictures/monsters/m001_slime.png", p,
                                   std::filesystem::copy_options::overwrite_existing);
        ids.push_back(r().loadTexture(p.string()).id);
        ASSERT_GT(ids.back(), 0);
    }
    r().textureBudget = 9u << 20;  // room for two
    auto frame = [&](TextureId id) {
        r().beginFrame(Color::black());
        r().drawTexture(id, {0, 0, 10, 10}, {}, Color::white(), 0);
        r().endFrame();
    };
    for (TextureId id : ids) frame(id);
    frame(ids[3]);
    frame(ids[3]);
    EXPECT_LE(r().textureBytes(), r().textureBudget);
    EXPECT_LT(r().texturesHeld(), 4);
    EXPECT_FALSE(r().holds(ids[0]));
    frame(ids[0]);  // let go earlier: read again and drawn
    EXPECT_TRUE(r().holds(ids[0]));
    EXPECT_TRUE(r().holds(ids[3]));  // drawn a frame ago: kept
    EXPECT_LE(r().textureBytes(), r().textureBudget);
    std::filesystem::remove_all(dir);
}

TEST_F(TextureBudget, PicturesAreDecodedWhenPreparedOrFirstDrawnNeverShownMissing) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "db_tex_lazy";
    std::filesystem::create_directories(dir);
    const std::string slime = (root / "assets/pictures/monsters/m001_slime.png").string();
    const std::string bg = (root / "assets/pictures/backgrounds/cave.jpg").string();
    // A PNG whose size reads but whose pixels do not.
    const auto broken = dir / "broken.png";
    {
        std::ifstream in(slime, std::ios::binary);
        std::string head(64, '\0');
        in.read(head.data(), 64);
        std::ofstream(broken, std::ios::binary) << head;
    }
    const TextureInfo a = r().loadTexture(slime), b = r().loadTexture(bg),
                      c = r().loadTexture(broken.string());
    EXPECT_EQ(a.pixelWidth, 1024);
    EXPECT_EQ(b.pixelWidth, 2272);  // a JPEG's size from its header too
    EXPECT_EQ(b.pixelHeight, 1280);
    EXPECT_EQ(r().texturesHeld(), 0);  // sizes only: nothing decoded yet
    EXPECT_EQ(r().textureBytes(), 0u);
    // Prepared: decoded elsewhere, then uploaded a band at a time, until it is held.
    bool ready = false;
    for (int i = 0; i < 2000 && !ready; ++i) {
        ready = r().prepareTexture(b.id);
        if (!ready) SDL_Delay(1);
    }
    EXPECT_TRUE(ready);
    EXPECT_TRUE(r().holds(b.id));
    // Drawn without being prepared, or while its decode is under way: drawn whole at once.
    EXPECT_FALSE(r().prepareTexture(a.id));
    r().beginFrame(Color::black());
    r().drawTexture(a.id, {0, 0, 10, 10}, {}, Color::white(), 0);
    r().drawTexture(c.id, {0, 0, 10, 10}, {}, Color::white(), 0);
    r().endFrame();
    EXPECT_TRUE(r().holds(a.id));
    EXPECT_FALSE(r().holds(c.id));
    EXPECT_TRUE(r().prepareTexture(c.id));  // unreadable: given up, not tried every frame
    EXPECT_EQ(r().textureBytes(), (1024u * 1024 + 2272u * 1280) * 4);
    std::filesystem::remove_all(dir);
}
