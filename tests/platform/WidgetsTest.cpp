// Toggles and groups, sliders, pointer input on buttons, frame animations and particles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Widgets.h"
#include "platform/headless/HeadlessRenderer.h"
#include "tests/platform/PlatformTestUtil.h"

// Each listener writes its toggle's digit and a sign into ev, so one vector shows both which
// handlers ran and in what order: the old toggle's "-" has to come before the new one's "+". ev is
// cleared between steps so that each expected list covers only the calls since the last clear.
TEST(ToggleGroup, KeepsExactlyOneOnAndRunsHandlersWhenSetByCode) {
    HeadlessGame g;
    std::vector<Toggle*> t;
    std::vector<std::string> ev;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* tabs = root.createChild("Tabs");
        auto* group = tabs->addComponent<ToggleGroup>();
        for (const char* name : {"T0", "T1", "T2"}) {
            // The digit in the name gives the index, '2' - '0' = 2 for "T2". The listener captures
            // i by value because the variable ends with each pass of the loop, while ev is shared
            // by reference.
            const int i = name[1] - '0';
            Node* n = tabs->createChild(name);
            auto* tg = n->addComponent<Toggle>();
            tg->graphic = n->createChild("Check");
            tg->addListener(
                [&ev, i](bool on) { ev.push_back(std::to_string(i) + (on ? "+" : "-")); });
            group->add(tg);
            t.push_back(tg);
        }
    });
    g.stepFrames(1);  // the group's start turns the first on
    EXPECT_EQ(ev, (std::vector<std::string>{"0+"}));
    EXPECT_TRUE(t[0]->graphic->activeSelf());
    EXPECT_FALSE(t[1]->graphic->activeSelf());
    ev.clear();
    t[2]->setIsOn(true);
    EXPECT_EQ(ev, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->graphic->activeSelf());
    ev.clear();
    t[2]->setIsOn(false);  // the only one on stays on
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(g.click("Tabs/T2"));  // tapping the chosen one keeps it chosen
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(g.click("Tabs/T1"));
    // ev was last cleared before the refused setIsOn(false), so this list also proves that neither
    // that call nor the tap on the chosen toggle ran a handler.
    EXPECT_EQ(ev, (std::vector<std::string>{"2-", "1+"}));
    // The silent setter still obeys the group: T1 goes off as T0 comes on, but ev keeps its two
    // entries.
    t[0]->setIsOnWithoutNotify(true);
    EXPECT_EQ(ev.size(), 2u);
    EXPECT_FALSE(t[1]->isOn());
    int on = 0;
    // A bool adds as 0 or 1, so the sum is the number of toggles on.
    for (auto* x : t) on += x->isOn();
    EXPECT_EQ(on, 1);
}

TEST(Slider, ClampsAndSizesItsFill) {
    HeadlessGame g;
    Slider* s = nullptr;
    Image* fill = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* n = root.createChild("Hp");
        s = n->addComponent<Slider>();
        s->fill = n->createChild("Fill");
        fill = s->fill->addComponent<Image>();
    });
    std::vector<float> changes;
    s->onValueChanged.push_back([&](float v) { changes.push_back(v); });
    // This is set before the cases run, so they work on a range of 0 to 200.
    s->maxValue = 200;
    struct Case {
        float set, value, fillAmount;
    };
    // The fill is the clamped value over the maximum: 50 gives 50 / 200 = 0.25, 250 is held to 200
    // and fills 1, and -5 is held to 0. The last case sets 0 while the value is already 0, which
    // is why four calls leave three reports.
    for (Case c : {Case{50, 50, 0.25f}, Case{250, 200, 1}, Case{-5, 0, 0}, Case{0, 0, 0}}) {
        s->setValue(c.set);
        EXPECT_EQ(s->value(), c.value);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.fillAmount);
    }
    EXPECT_EQ(changes, (std::vector<float>{50, 200, 0}));  // no report without a change
    s->setValue(100);
    // Lowering the maximum below the current 100 pulls the value down to 50 and resizes the fill
    // at once, to 50 / 50 = 1, with no further setValue.
    s->setMaxValue(50);
    EXPECT_EQ(s->value(), 50);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
}

namespace {
// Two overlapping buttons; the later sibling draws on top.
struct ButtonScene {
    HeadlessGame g;
    int backClicks = 0, frontClicks = 0;
    Button* front = nullptr;
    // Stays null until a test adds a toggle, so readers must check it first.
    Toggle* toggle = nullptr;
    CanvasGroup* group = nullptr;
    // Positions are offsets from the parent's centre, and the screen centre is at 568,320. Back
    // therefore covers x 368..768 and y 220..420, and Front, centred at 668, lies wholly inside
    // it. That gives the tests their points: x 668 is over both, 450 and 500 are over Back alone,
    // and 10,10 is over neither. The listeners capture this, so a ButtonScene must stay where it
    // was built.
    ButtonScene() {
        loadSceneWith(g, "s", [this](Engine&, Node& root) {
            Node* canvas = root.createChild("Canvas");
            Node* back = canvas->createChild("Back");
            back->size = {400, 200};
            back->addComponent<Button>()->addListener([this] { ++backClicks; });
            Node* holder = canvas->createChild("Holder");
            group = holder->addComponent<CanvasGroup>();
            Node* f = holder->createChild("Front");
            f->localPosition = {100, 0, 0};  // screen x 618..718
            f->size = {100, 100};
            front = f->addComponent<Button>();
            front->addListener([this] { ++frontClicks; });
            f->createChild("Label")->size = {100, 100};  // no input: passes through
        });
    }
    // Press and release go in with a frame stepped after each, so the engine handles the press
    // before the release exists. Two separate points let a test let go somewhere other than where
    // it pressed.
    void tap(Vec2 down, Vec2 up) {
        g.engine().pushPointer({PointerEvent::Kind::Down, down});
        g.stepFrames(1);
        g.engine().pushPointer({PointerEvent::Kind::Up, up});
        g.stepFrames(1);
    }
};
}  // namespace

TEST(ButtonInput, TopmostTakesTheTapAndClicksOnReleaseOverIt) {
    ButtonScene s;
    s.tap({668, 320}, {668, 320});
    EXPECT_EQ(s.frontClicks, 1);
    EXPECT_EQ(s.backClicks, 0);
    s.tap({668, 320}, {500, 320});  // released over another button: nothing
    // The sum is still the 1 from the first tap, so neither the button pressed nor the one under
    // the release has clicked.
    EXPECT_EQ(s.frontClicks + s.backClicks, 1);
    s.tap({450, 320}, {450, 320});
    EXPECT_EQ(s.backClicks, 1);
    s.tap({10, 10}, {10, 10});  // nothing there
    EXPECT_EQ(s.frontClicks + s.backClicks, 2);
}

TEST(ButtonInput, GroupsAndInteractableDecideWhoGetsIt) {
    ButtonScene s;
    s.group->blocksRaycasts = false;  // the front passes the tap to the back
    s.tap({668, 320}, {668, 320});
    EXPECT_EQ(s.backClicks, 1);
    s.group->blocksRaycasts = true;
    s.front->interactable = false;  // takes the tap without clicking
    s.tap({668, 320}, {668, 320});
    EXPECT_EQ(s.frontClicks, 0);
    EXPECT_EQ(s.backClicks, 1);
    // click() goes by path instead of by screen point, yet it also refuses a control that is not
    // interactable and reports that by returning false.
    EXPECT_FALSE(s.g.click("Canvas/Holder/Front"));
    s.front->interactable = true;
    // The flag sits on the group of the parent node while Front's own flag is on again, so this
    // refusal comes from the group alone.
    s.group->interactable = false;
    EXPECT_FALSE(s.g.click("Canvas/Holder/Front"));
    s.group->interactable = true;
    // Only the parent is switched off. Front must count as hidden through it, which lets the tap
    // fall to Back.
    s.front->node().parent()->setActive(false);  // hidden: skipped
    s.tap({668, 320}, {668, 320});
    EXPECT_EQ(s.backClicks, 2);
    EXPECT_FALSE(s.g.click("Canvas/Holder/Front"));
    EXPECT_TRUE(s.g.click("Canvas/Back"));
    EXPECT_FALSE(s.g.click("Canvas/Nope"));
    // A path that matches no node returns false and also leaves the path in the log.
    EXPECT_TRUE(s.g.log().contains("Canvas/Nope"));
    EXPECT_EQ(s.frontClicks, 0);
}

TEST(ButtonInput, APressThatBeganOnADisabledControlDoesNothingOnRelease) {
    // Enabled between press and release, as a tutorial or a refill might do mid-touch.
    struct Case {
        const char* what;
        bool toggle;  // the control is a toggle instead of the button
        // Takes the scene as an argument because each case builds a fresh one inside the loop.
        std::function<void(ButtonScene&, bool)> setEnabled;
    };
    for (const Case& c :
         {Case{"button", false, [](ButtonScene&s, bool on) { s.front->interactable = on; }},
          Case{"group", false, [](ButtonScene&s, bool on) { s.group->interactable = on; }},
          Case{"toggle", true, [](ButtonScene&s, bool on) { s.toggle->interactable = on; }}}) {
        SCOPED_TRACE(c.what);
        ButtonScene s;
        if (c.toggle) {
            // The toggle shares Front's node, so the button is disabled to leave the toggle as the
            // control that answers there.
            s.front->enabled = false;
            s.toggle = s.front->node().addComponent<Toggle>();
        }
        // One count serves both kinds of control: button clicks, plus 1 while the toggle is on.
        // The toggle starts off, so 0 means that nothing reacted.
        auto clicks = [&] { return s.frontClicks + (s.toggle && s.toggle->isOn() ? 1 : 0); };
        c.setEnabled(s, false);
        s.g.engine().pushPointer({PointerEvent::Kind::Down, {668, 320}});
        s.g.stepFrames(1);
        // By the time of the release the control is usable again, so a check made only at release
        // would let the click through. The state at the press has to decide.
        c.setEnabled(s, true);
        s.g.engine().pushPointer({PointerEvent::Kind::Up, {668, 320}});
        s.g.stepFrames(1);
        EXPECT_EQ(clicks(), 0);
        s.tap({668, 320}, {668, 320});  // a fresh press now works
        EXPECT_EQ(clicks(), 1);
    }
}

TEST(HeadlessTap, GoesThroughTheHitTestAndNamesWhatWouldTakeThePress) {
    ButtonScene s;
    // Turns the outcome of a tap into text: the message of the TapError, or an empty string when
    // the tap went through.
    auto refusal = [&](const std::string& path) -> std::string {
        try {
            s.g.tap(path);
        } catch (const TapError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(refusal("Canvas/Holder/Front"), "");
    EXPECT_EQ(refusal("Canvas/Back"), "");  // its centre is left of the front button
    EXPECT_EQ(s.frontClicks, 1);
    EXPECT_EQ(s.backClicks, 1);

    // Front now spans x 518..618, which takes in Back's centre at 568.
    s.front->node().localPosition = {0, 0, 0};  // now over the back button's centre
    EXPECT_EQ(refusal("Canvas/Back"),
              "tap: Canvas/Back is covered: a press at its centre goes to Canvas/Holder/Front");
    // Front has no offset of its own any more, so moving its parent by 3000 puts its centre at 568
    // + 3000 = 3568, the number in the message.
    s.front->node().parent()->localPosition = {3000, 0, 0};  // parked off screen
    EXPECT_EQ(refusal("Canvas/Holder/Front"),
              "tap: Canvas/Holder/Front is off screen (its centre is at 3568,320)");
    EXPECT_EQ(refusal("Canvas/Holder/Front/Label"),
              "tap: Canvas/Holder/Front/Label is off screen (its centre is at 3568,320)");
    // Label has the same centre as Front but takes no input, so the press would land on Front.
    // Even a node's own parent counts as covering it.
    s.front->node().parent()->localPosition = {0, 0, 0};
    EXPECT_EQ(refusal("Canvas/Holder/Front/Label"),
              "tap: Canvas/Holder/Front/Label is covered: a press at its centre goes to "
              "Canvas/Holder/Front");
    s.front->node().setActive(false);
    EXPECT_EQ(refusal("Canvas/Holder/Front"), "tap: Canvas/Holder/Front is not active");
    EXPECT_EQ(refusal("Canvas/Nope"), "tap: Canvas/Nope not found");
    // The two clicks are those of the two accepted taps at the start.
    EXPECT_EQ(s.frontClicks + s.backClicks, 2);  // no refused tap pressed anything
}

TEST(AnimationPlayer, EventsFireOnceEachInOrderEvenWhenAFrameSkipsThem) {
    HeadlessGame g;
    AnimationPlayer* a = nullptr;
    std::vector<std::string> ev;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        Node* n = root.createChild("Effect");
        n->addComponent<Image>();
        a = n->addComponent<AnimationPlayer>();
        AnimationClip clip{"effect_slash", {"f0", "f1", "f2", "f3"}, 0.1f, {}};
        // The events are listed out of time order on purpose: the expected order below is by time,
        // 0.1, 0.15, 0.4, not by position in the list.
        clip.events = {{0.4f, "end"}, {0.1f, "hit"}, {0.15f, "flash"}};
        a->clips[clip.name] = clip;
        for (const char* name : {"hit", "flash", "end"})
            a->eventHandlers[name] = [&ev, name] { ev.push_back(name); };
    });
    a->play("effect_slash");
    g.engine().step(0.05f);
    EXPECT_TRUE(ev.empty());
    // The clip's time goes from 0.05 to 0.55, past all three events and the end of the clip, so
    // isPlaying() is false afterwards.
    g.engine().step(0.5f);  // crosses every event in one frame
    EXPECT_EQ(ev, (std::vector<std::string>{"hit", "flash", "end"}));
    EXPECT_FALSE(a->isPlaying());
    g.engine().step(1.0f);
    EXPECT_EQ(ev.size(), 3u);
    a->play("missing");
    EXPECT_TRUE(g.log().contains("missing"));
}

TEST(ParticleEffect, SameSeedSameParticles) {
    auto run = [](std::uint64_t seed) {
        HeadlessGame::Config c;
        // The seed has to be in the config before the game is constructed from it.
        c.seed = seed;
        HeadlessGame g(c);
        ParticleEffect* p = nullptr;
        loadSceneWith(g, "s", [&](Engine&, Node& root) {
            p = root.createChild("Coins")->addComponent<ParticleEffect>();
            p->burst = 5;
            p->rate = 30;
            p->lifetime = 0.5f;
            p->loop = false;
            p->duration = 0.3f;
        });
        p->play();
        g.stepFrames(12);
        // Counted while the effect is still emitting. The burst alone gives 5, so a count above 5
        // shows that the steady rate adds particles too.
        const int mid = p->liveCount();
        g.stepFrames(60);
        return std::make_pair(mid, g.renderer().drawCount() == 0 && p->liveCount() == 0);
    };
    auto [mid, empty] = run(3);
    EXPECT_GT(mid, 5);
    EXPECT_TRUE(empty);  // not looping: stops emitting, the last ones fade
    // The pairs hold the live count part way and whether all was gone at the end, so those two
    // results are what is compared between runs.
    EXPECT_EQ(run(3), run(3));
}

TEST(TextBestFit, ShrinksToItsBoxBetweenTheMinimumAndTheSetSize) {
    HeadlessRenderer r;  // ASCII is half the size wide per character
    struct Case {
        const char* text;
        float minSize;
        float want;  // drawn size in a 40-unit box at set size 20
    };
    // At half the size per character, "1234" at 20 is 4 * 10 = 40 wide and just fits. "12345678"
    // would be 80, so the size becomes 20 * 40 / 80 = 10. With a minimum of 15 the minimum wins,
    // although the text is then 60 wide.
    const Case cases[] = {
        {"1234", 8, 20},       // fits: unchanged
        {"12345678", 8, 10},   // twice too wide: half the size
        {"12345678", 15, 15},  // never below the minimum
        {"1234", 0, 20},       // best fit off
    };
    for (const Case& c : cases) {
        Node n("label");
        n.size = {40, 30};
        auto* t = n.addComponent<Text>();
        t->text = c.text;
        t->style.size = 20;
        t->style.minSize = c.minSize;
        const float got = t->fittedSize(r, 20, 40);
        EXPECT_NEAR(got, c.want, 0.01f) << c.text << " min " << c.minSize;
        // Measures the text again only where the fit was free to decide. At the minimum, or with
        // best fit off, the text may be wider than the box.
        if (c.minSize > 0 && c.want > c.minSize) {
            TextStyle s = t->style;
            s.size = got;
            EXPECT_LE(r.measureText(c.text, s, 0).x, 40.0f) << c.text;
        }
    }
}

// In the browser a picture of a later stage is an empty file until its bytes arrive; an image
// showing it draws nothing meanwhile (no blank box) and shows it, at its own size, once it is
// there, without being set again.
TEST(Image, PicksUpAPictureThatArrivesLater) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(testing::TempDir()) / "arriving-assets";
    // Clears what an interrupted earlier run may have left, since a picture already there would
    // spoil the empty start.
    fs::remove_all(assets);
    fs::create_directories(assets / "pictures");
    std::ofstream(assets / "settings.json") << "{}";
    // Opening the stream creates the file and the temporary closes it at once, leaving zero bytes.
    std::ofstream(assets / "pictures/late.png");  // on its way
    HeadlessGameConfig c;
    c.assets = assets;
    HeadlessGame g(c);
    Image* img = nullptr;
    loadSceneWith(g, "s", [&](Engine&, Node& root) {
        img = root.createChild("Monster")->addComponent<Image>();
        img->setPicture("pictures/late");
        // Asked for while the size is still unknown. The request has to be remembered, because the
        // size checked at the end comes without a second call.
        img->setNativeSize();
    });
    g.stepFrames(2);
    EXPECT_TRUE(img->picture.arriving);
    EXPECT_EQ(g.renderer().drawCount(), 0);
    // A PNG header is all the headless renderer reads: 64 x 48 pixels.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 48};
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the next frame looks for them. Binary mode keeps the line-end bytes of the signature
    // unchanged.
    std::ofstream(assets / "pictures/late.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
    g.stepFrames(2);
    EXPECT_FALSE(img->picture.empty());
    // The native size is half the pixel size here: 64 x 48 pixels become 32 x 24 units.
    EXPECT_EQ(img->node().size.x, 32);
    EXPECT_EQ(img->node().size.y, 24);
    EXPECT_EQ(g.renderer().drawCount(), 1);
    fs::remove_all(assets);
}
