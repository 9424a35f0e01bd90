// Layouts read ahead in frames of play, a piece a frame once the scene has settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/headless/HeadlessGame.h"
#include "ui/LayoutsAhead.h"

namespace fs = std::filesystem;

// Follows the frame budget exactly: three frames to settle, two for each layout that exists (file,
// then template) and one for the missing path, eight in all.
TEST(LayoutsAhead, ReadsEachOnceSettledAPieceAFrameAndPassesOverAMissingOne) {
    const fs::path assets =
        fs::temp_directory_path() / ("ahead-test-" + std::to_string(::getpid()));
    fs::create_directories(assets / "layouts");
    std::ofstream(assets / "settings.json") << "{}";
    std::ofstream(assets / "layouts/a.json") << R"({"name":"A"})";
    std::ofstream(assets / "layouts/b.json") << R"({"name":"B"})";
    {
        // The inner block ends the game before the folder is deleted at the end of the test.
        HeadlessGame::Config c;
        c.assets = assets;
        HeadlessGame g(c);
        g.engine().registerScene("s", [](Engine&, Node& root) {
            // Paths and settleFrames are set while the scene is built, before its first frame, so
            // the count starts from the values given here.
            auto* ahead = root.createChild("Ahead")->addComponent<LayoutsAhead>();
            ahead->paths = {"layouts/a.json", "layouts/gone.json", "layouts/b.json"};
            ahead->settleFrames = 3;
        });
        g.loadScene("s");
        Resources& r = g.engine().resources();
        auto* ahead = g.engine().findComponent<LayoutsAhead>();
        ASSERT_NE(ahead, nullptr);
        // Three settling frames plus one reading the file: the text is in, but no template is kept
        // yet.
        g.stepFrames(4);  // settling, then a's file
        EXPECT_EQ(r.keptLayout("layouts/a.json"), nullptr);
        g.stepFrames(1);  // a's template
        EXPECT_NE(r.keptLayout("layouts/a.json"), nullptr);
        // The missing layout costs one frame and does not hold up b, which needs the other two.
        g.stepFrames(3);  // gone's look, b's file and template
        EXPECT_NE(r.keptLayout("layouts/b.json"), nullptr);
        EXPECT_TRUE(ahead->done());
        int missing = 0;
        for (const auto& l : g.log().lines())
            missing += l.find("gone.json is missing") != std::string::npos;
        // One line in the log shows that the missing path was passed over and not tried again on
        // later frames.
        EXPECT_EQ(missing, 1);
        EXPECT_EQ(layout::load(g.engine(), "layouts/b.json")->name, "B");
    }
    fs::remove_all(assets);
}
