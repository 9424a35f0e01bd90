// Layout data to node trees, over a small assets folder made by the test.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "tests/platform/PlatformTestUtil.h"

namespace fs = std::filesystem;

namespace {
// Makes the parent folders first, since an output stream does not create them. An existing file is
// replaced, which the caching test needs when it changes a layout on disk.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The 24 bytes of a PNG that a size reader looks at.
std::string pngHeader(unsigned w, unsigned h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, high byte first: 200 becomes 00 00 00 C8.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    return s + std::string(13, '\0');
}

// Each test gets a fresh assets folder and a game that reads from it. The files are written before
// the game is made, and the game goes before the folder does, so it never runs without its assets.
struct LayoutFixture : ::testing::Test {
    fs::path assets = fs::temp_directory_path() / ("layout-test-" + std::to_string(::getpid()));
    std::unique_ptr<HeadlessGame> g;
    void SetUp() override {
        writeFile(assets / "settings.json", "{}");
        writeFile(assets / "pictures/ui/panel.png", pngHeader(200, 100));
        writeFile(assets / "pictures/ui/nineslice.json", R"({"ui/panel.png":[10,12,14,16]})");
        writeFile(assets / "layouts/row.json", R"({"name":"Row","size":[300,40],
            "text":{"value":"行","size":20,"align":"left"},"children":[{"name":"Inner"}]})");
        HeadlessGame::Config c;
        c.assets = assets;
        g = std::make_unique<HeadlessGame>(c);
        // Gives the game a running scene, so that trees added later join a live engine.
        loadSceneWith(*g, "s", [](Engine&, Node& root) { root.createChild("Canvas"); });
    }
    void TearDown() override {
        g.reset();
        fs::remove_all(assets);
    }
};
}  // namespace

TEST_F(LayoutFixture, BuildsNodesAndWidgets) {
    // The two kinds of link are looked up differently. A toggle's graphic is found from its own
    // node, so A and B each get their own Check, while a group is a path that begins with the name
    // of the tree's root.
    auto desc = nlohmann::json::parse(R"({
      "name":"Panel","pos":[3000,0],"size":[600,400],"scale":0.5,"sort":2,"tag":"Effects",
      "image":{"picture":"pictures/ui/panel.png","color":"#FF000080","raycast":true},
      "canvasGroup":{"alpha":0.5},
      "children":[
        {"name":"Tabs","toggleGroup":{},"children":[
          {"name":"A","toggle":{"isOn":true,"graphic":"Check","group":"Panel/Tabs"},
           "children":[{"name":"Check"}]},
          {"name":"B","toggle":{"graphic":"Check","group":"Panel/Tabs"},
           "children":[{"name":"Check"}]}]},
        {"name":"Hp","slider":{"max":10,"value":5,"fill":"Fill"},
         "children":[{"name":"Fill","image":{"fill":1}}]},
        {"name":"Close","button":{},"text":{"value":"閉じる","size":28,"bold":true,
          "color":"#FFF","align":"right","valign":"top","outline":"#000000","outlineWidth":2}},
        {"name":"Fx","particles":{"burst":3,"speed":[10,20],"colors":["#FFF","#FFF0"]}},
        {"name":"Anim","animation":{"clips":[{"name":"hit","frames":["a","b"],"frameTime":0.04,
          "events":[{"time":0.08,"name":"end"}]}]}},
        {"include":"layouts/row.json","pos":[0,-50]}
      ]})");
    // build returns a tree that is not in the scene yet; add takes ownership and hands back a
    // plain pointer.
    Node* panel = g->engine().add(layout::build(g->engine(), desc));
    EXPECT_EQ(panel->localPosition, (Vec3{3000, 0, 0}));
    EXPECT_EQ(panel->localScale, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(panel->sortOrder, 2);
    EXPECT_EQ(panel->tag, "Effects");
    auto* img = panel->getComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->picture.width, 100);  // pictures are 2x
    // The insets are taken as written, not halved like the picture's width. The fourth number is
    // the bottom one.
    EXPECT_EQ(img->picture.insetB, 16);
    // Alpha is the last pair of digits: 0x80 is 128 of 255.
    EXPECT_NEAR(img->color.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(img->raycastTarget);
    EXPECT_EQ(panel->getComponent<CanvasGroup>()->alpha, 0.5f);

    auto* a = panel->findPath("Tabs/A")->getComponent<Toggle>();
    auto* b = panel->findPath("Tabs/B")->getComponent<Toggle>();
    // Without this, two toggles that both failed to find their group would compare equal below.
    ASSERT_NE(a->group, nullptr);
    EXPECT_EQ(a->group, b->group);
    EXPECT_TRUE(a->isOn());
    // A toggle shows its graphic only while it is on, and that already holds after the build.
    EXPECT_TRUE(a->graphic->activeSelf());
    EXPECT_FALSE(b->graphic->activeSelf());

    auto* hp = panel->child("Hp")->getComponent<Slider>();
    EXPECT_EQ(hp->value(), 5);
    // The slider sets its fill picture to 5 / 10, over the 1 written in the JSON.
    EXPECT_FLOAT_EQ(panel->findPath("Hp/Fill")->getComponent<Image>()->fillAmount, 0.5f);

    auto* close = panel->child("Close");
    EXPECT_NE(close->getComponent<Button>(), nullptr);
    auto* t = close->getComponent<Text>();
    EXPECT_EQ(t->text, "閉じる");
    EXPECT_TRUE(t->style.bold);
    EXPECT_EQ(t->style.halign, HAlign::Right);
    EXPECT_EQ(t->style.valign, VAlign::Top);
    EXPECT_EQ(t->style.outline, Color::black());

    auto* fx = panel->child("Fx")->getComponent<ParticleEffect>();
    EXPECT_EQ(fx->burst, 3);
    EXPECT_EQ(fx->speedMax, 20);
    // In the short form the fourth digit is alpha, so #FFF0 is a clear white. The second colour is
    // the one at the end of a particle's life.
    EXPECT_EQ(fx->colorEnd.a, 0);
    auto* anim = panel->child("Anim")->getComponent<AnimationPlayer>();
    ASSERT_EQ(anim->clips.count("hit"), 1u);
    EXPECT_EQ(anim->clips["hit"].events.at(0).name, "end");

    Node* row = panel->child("Row");  // included, with the including node's position
    ASSERT_NE(row, nullptr);
    // The including node's position wins, while name, size, text and children come from the
    // included file.
    EXPECT_EQ(row->localPosition.y, -50);
    EXPECT_EQ(row->size.x, 300);
    EXPECT_EQ(row->getComponent<Text>()->style.halign, HAlign::Left);
    EXPECT_NE(row->child("Inner"), nullptr);
    // Guards the whole description above: a field that was refused would be told in the log.
    EXPECT_FALSE(g->log().contains("bad value"));
}

TEST_F(LayoutFixture, BadValuesLogAndKeepDefaults) {
    // Each field has the wrong type or an unknown word, and the size has one number too few. The
    // build must go on and leave each at its default.
    auto desc = nlohmann::json::parse(R"({"name":"P","pos":"left","size":[1],"active":"yes",
        "text":{"size":"big","color":"red","align":"middle"},
        "children":[{"include":"layouts/none.json"}]})");
    auto tree = layout::build(g->engine(), desc);
    EXPECT_EQ(tree->localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(tree->size, (Vec2{0, 0}));
    EXPECT_TRUE(tree->activeSelf());
    auto* t = tree->getComponent<Text>();
    EXPECT_EQ(t->style.size, TextStyle{}.size);
    EXPECT_EQ(t->style.color, Color::white());
    // A message names the node and the field, so a bad value can be found in a large layout.
    for (const char* key :
         {"P.pos", "P.size", "P.active", "P.size", "P.color", "P.align", "layouts/none.json"})
        EXPECT_TRUE(g->log().contains(key)) << key;
    // The include that failed still leaves a node in its place.
    EXPECT_EQ(tree->children().size(), 1u);

    // A missing file gives an empty tree and a message instead of null, so callers can use the
    // result without a check.
    auto missing = layout::load(g->engine(), "layouts/absent.json");
    EXPECT_NE(missing, nullptr);
    EXPECT_TRUE(g->log().contains("layouts/absent.json is missing"));
}

TEST_F(LayoutFixture, RendersTextsAndPicturesWhereTheyBelong) {
    auto desc = nlohmann::json::parse(R"({"name":"HUD","pos":[-368,220],"size":[200,100],
        "image":{"picture":"pictures/ui/panel.png"},
        "children":[{"name":"Gold","pos":[10,0],"size":[100,30],"scale":2,
                     "text":{"value":"1234","size":20}}]})");
    g->engine().add(layout::build(g->engine(), desc));
    g->stepFrames(1);
    // ASSERT, because the next line takes the first entry.
    ASSERT_EQ(g->renderer().texts().size(), 1u);
    const auto& drawn = g->renderer().texts()[0];
    EXPECT_EQ(drawn.text, "1234");
    EXPECT_EQ(drawn.style.size, 40);  // scaled with the node
    // Centre: canvas (568, 320) + (-368 + 10, -(220)) -> (210, 100); 200 x 60 after scale.
    EXPECT_FLOAT_EQ(drawn.box.x, 110);
    // The box is given by its top left corner: 210 - 200 / 2 is 110 and 100 - 60 / 2 is 70.
    EXPECT_FLOAT_EQ(drawn.box.y, 70);
    EXPECT_FLOAT_EQ(drawn.box.w, 200);
    EXPECT_FLOAT_EQ(drawn.box.h, 60);
    EXPECT_EQ(g->renderer().drawCount(), 1 + 9);  // nine slices and the text
    EXPECT_EQ(g->textAt("HUD/Gold"), "1234");
    // An unknown path reads as empty text and does not fail.
    EXPECT_EQ(g->textAt("HUD/Nope"), "");
}

TEST_F(LayoutFixture, ATemplateMakesWholeSeparateTreesAndAFileIsReadOnce) {
    auto desc = nlohmann::json::parse(R"({"name":"List","children":[
        {"name":"Tabs","toggleGroup":{},"children":[
          {"name":"A","toggle":{"isOn":true,"group":"List/Tabs"}},
          {"name":"B","toggle":{"group":"List/Tabs"}}]},
        {"name":"Bar","slider":{"max":4,"value":3,"fill":"Fill"},
         "children":[{"name":"Fill","image":{"picture":"pictures/ui/panel.png"}}]},
        {"name":"Odd","pos":"here"}]})");
    // compile turns the JSON into a template once, and make can then build from it again and
    // again. The name passed here goes in front of its log messages.
    auto t = layout::compile(g->engine(), desc, "list.json");
    auto first = layout::make(g->engine(), *t);
    auto second = layout::make(g->engine(), *t);
    // Each tree's links lead to its own nodes.
    for (Node* tree : {first.get(), second.get()}) {
        // Both trees have the same names and paths, so a link resolved once in the template would
        // tie the second tree to the first one's nodes.
        auto* a = tree->findPath("Tabs/A")->getComponent<Toggle>();
        EXPECT_EQ(a->group, tree->child("Tabs")->getComponent<ToggleGroup>());
        auto* bar = tree->child("Bar")->getComponent<Slider>();
        EXPECT_EQ(bar->fill, tree->findPath("Bar/Fill"));
        EXPECT_FLOAT_EQ(bar->fill->getComponent<Image>()->fillAmount, 0.75f);
        EXPECT_EQ(bar->fill->getComponent<Image>()->picture.width, 100);
    }
    // A bad value is told at each build, as a build from the JSON tells it.
    int told = 0;
    // Adds one for each matching line. The two calls of make give 2; a message from compile as
    // well would give 3.
    for (const auto& l : g->log().lines())
        told += l.find("list.json: Odd.pos") != std::string::npos;
    EXPECT_EQ(told, 2);

    EXPECT_EQ(layout::load(g->engine(), "layouts/row.json")->name, "Row");
    // The file on disk changes, but the engine keeps what it read at the first load, so the next
    // load still answers Row.
    writeFile(assets / "layouts/row.json", R"({"name":"Changed"})");
    EXPECT_EQ(layout::load(g->engine(), "layouts/row.json")->name, "Row");
    // Unlike load, prepare returns null for a missing file, so a caller can tell that there is
    // none.
    EXPECT_EQ(layout::prepare(g->engine(), "layouts/none.json"), nullptr);
}
