// The battle on every phone shape: whatever can be tapped lies inside the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/CanvasSize.h"
#include "platform/Transform.h"
#include "platform/Widgets.h"
#include "rewards/AD_Chest.h"
#include "rewards/RewardPopup.h"
#include "save/SaveStore.h"
#include "save/UserData.h"
#include "services/AdService.h"
#include "ui/Panel.h"

namespace {

// Every shown button whose rectangle is on the screen at all (parked panels lie far off it).
std::vector<std::string> buttonsOutsideTheSafeArea(Engine& e) {
    const Vec2 c = canvasSize();
    // Only a canvas wider than the design has side insets. Each inset is half the extra width,
    // capped at kSafeInsetX, so a canvas 20 units wider than the design gets 10 on each side as
    // long as the cap is no smaller.
    const float inset = c.x > kDesignWidth ? std::min(kSafeInsetX, (c.x - kDesignWidth) / 2) : 0;
    std::vector<std::string> out;
    for (Node* r : e.roots())
        for (Button* b : r->getComponentsInChildren<Button>()) {
            Node& n = b->node();
            // A button under a hidden parent cannot be tapped, so its own active flag is not
            // enough to go by.
            if (!n.activeInHierarchy()) continue;
            Rect s = screenRect(n);
            // The comparisons are strict, so a rectangle that only touches an edge of the canvas
            // counts as off it and is not reported.
            const bool onScreen = s.x < c.x && s.x + s.w > 0 && s.y < c.y && s.y + s.h > 0;
            if (!onScreen) continue;
            // A tap-anywhere area (a story page) covers the whole screen by design.
            if (s.x <= 0 && s.y <= 0 && s.x + s.w >= c.x && s.y + s.h >= c.y) continue;
            // Half a unit absorbs float rounding: a left edge at inset - 0.4 passes, one at inset
            // - 0.6 is reported.
            const float slack = 0.5f;
            // The inset applies to the left and right only; top and bottom are held to the canvas
            // edge itself.
            if (s.x < inset - slack || s.x + s.w > c.x - inset + slack || s.y < -slack ||
                s.y + s.h > c.y + slack)
                out.push_back(n.name);
        }
    // Bare node names come back, not paths, so two buttons called Close look alike in a failure.
    return out;
}

}  // namespace

TEST(ScreenShapes, EveryButtonOfTheBattleAndItsPanelsIsInsideTheSafeArea) {
    // Window sizes in pixels, of which only the ratio is used: about 1.78, 2.17, 2.22 and 1.33.
    const std::pair<int, int> windows[] = {{1136, 640}, {1560, 720}, {2400, 1080}, {1024, 768}};
    for (auto [w, h] : windows) {
        // The canvas size is shared by the whole process and outlives each game. It is set before
        // the game is built, and the inner block ends that game before the next shape is set.
        setCanvasSize(canvasSizeForAspect(static_cast<float>(w) / static_cast<float>(h)));
        {
            SceneGame g;
            g.enterBattle();
            std::string shape = std::to_string(w) + "x" + std::to_string(h);
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the names of the offending buttons.
            EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{})
                << shape;
            // Only the first pair names its type; that fixes the element type to which the second
            // pair's braces convert.
            for (auto [entry, close] : {std::pair{"Canvas/DiceButton", "Canvas/DicePanel/Close"},
                                        {"Canvas/HandButton", "Canvas/ComboPanel/Close"}}) {
                g.game.tap(entry);
                // The pause lets the panel come to rest, so that it is not measured while still on
                // its way in.
                g.game.stepSeconds(0.7);
                EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{})
                    << shape << " " << entry;
                g.game.tap(close);
                // The panel also gets time to leave before the next entry button is tapped;
                // otherwise it could still be in the way.
                g.game.stepSeconds(0.7);
            }
        }
    }
    // Without this, later tests in the same process would inherit the 1024x768 shape.
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, EveryPanelBackdropCoversTheWholeScreen) {
    // The widest and the narrowest of the shapes: a backdrop of fixed size would leave a gap on at
    // least one of them.
    for (float aspect : {2400.0f / 1080, 1024.0f / 768}) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            SceneGame g;
            g.enterBattle();
            const Vec2 c = canvasSize();
            int seen = 0;
            for (auto& panel : g.game.node("Canvas/Panels")->children()) {
                Node* backdrop = panel->child("Backdrop");
                // A panel without a backdrop of its own is passed over, which is why the others
                // are counted.
                if (!backdrop) continue;
                ++seen;
                Rect r = screenRect(*backdrop);
                EXPECT_FLOAT_EQ(r.w, c.x) << panel->name;
                EXPECT_FLOAT_EQ(r.h, c.y) << panel->name;
            }
            // Guards against an empty pass: if the backdrops were renamed, the loop would check
            // nothing and still succeed.
            EXPECT_GE(seen, 4);
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, TutorialArrowsGoWithTheHudTheyPointAt) {
    setCanvasSize(canvasSizeForAspect(2400.0f / 1080));
    {
        SceneGame g;
        g.enterBattle();
        // The screen is created directly, so the test need not play on to the point where the game
        // would show it.
        g.game.engine().instantiate("Prefab/TutorialCanvas3");
        g.game.stepFrames(2);
        // Page 0 points up at the move button, page 2 down at the gauge; both keep to the
        // top-right corner on a long phone.
        const std::pair<const char*, const char*> arrows[] = {
            {"TutorialCanvas3/Panel/Page0/Arrow0", "Canvas/NextDimengeon"},
            {"TutorialCanvas3/Panel/Page2/Arrow0", "Canvas/Meters/DimSlider"}};
        int checked = 0;
        // Both arrows are looked up on each of the three pages, six tries in all, and the inactive
        // ones are skipped.
        for (int page = 0; page < 3; ++page) {
            for (auto [arrow, target] : arrows) {
                Node* a = g.game.node(arrow);
                if (!a || !a->activeInHierarchy()) continue;
                ++checked;
                Rect at = screenRect(*a);
                Rect to = screenRect(*g.game.node(target));
                // The middle of the arrow has to fall within the width of its target; the arrow
                // itself may stick out at the sides.
                const float x = at.x + at.w / 2;
                EXPECT_GT(x, to.x) << arrow;
                EXPECT_LT(x, to.x + to.w) << arrow;
                // The smaller of two distances: arrow top to target bottom, and arrow bottom to
                // target top. One formula thus serves an arrow below its target and one above it.
                // With a target from y 10 to 60 and an arrow from 65 to 105 the distances are 5
                // and 95, so the gap is 5 and passes.
                const float gap =
                    std::min(std::fabs(at.y - (to.y + to.h)), std::fabs(at.y + at.h - to.y));
                EXPECT_LT(gap, 12) << arrow;
            }
            if (page < 2) g.game.tap("TutorialCanvas3/Panel/Next");
            g.game.stepFrames(2);
        }
        // Each arrow must have been seen exactly once. A renamed or missing arrow is silently
        // skipped in the loop and only shows up here.
        EXPECT_EQ(checked, 2);
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

namespace {

// The same four shapes as in the first test, already as width over height.
const float kShapes[] = {1136.0f / 640, 1560.0f / 720, 2400.0f / 1080, 1024.0f / 768};

// Takes a node that is larger than the canvas as well as one that fits it exactly, with half a
// unit of tolerance on each side. The checks do not stop at the first failure, so each uncovered
// edge is reported.
void expectCoversTheScreen(Node& n, const std::string& what) {
    const Vec2 c = canvasSize();
    Rect r = screenRect(n);
    EXPECT_LE(r.x, 0.5f) << what;
    EXPECT_LE(r.y, 0.5f) << what;
    EXPECT_GE(r.x + r.w, c.x - 0.5f) << what;
    EXPECT_GE(r.y + r.h, c.y - 0.5f) << what;
}

}  // namespace

TEST(ScreenShapes, EquipmentPopUpsShadeTheWholeScreenAndKeepTheirButtonsInside) {
    for (float aspect : kShapes) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            // Saving the record is enough here: SceneGame flushes the store when this returns and
            // only then starts the game, which so begins with these values.
            SceneGame g([](SaveStore& s) {
                UserData d(&s);
                d.showTutorial5 = 1;
                d.bp = 50;
                d.SaveUserData();
            });
            g.enterBattle();
            const std::string shape = std::to_string(canvasSize().x);
            g.game.tap("Canvas/MenuBar/EquipMenu/SwordButton");
            // Each tap aims at something the previous one brought up, so each waits half a second
            // for it to be in place.
            g.game.stepSeconds(0.5);
            g.game.tap("Canvas/Panels/EquipPanel/TabBuy");
            g.game.stepSeconds(0.5);
            g.game.tap("Canvas/Panels/EquipPanel/Buy/Items/0/sprite");
            g.game.stepSeconds(0.5);
            expectCoversTheScreen(*g.game.node("Canvas/Panels/EquipPanel/Buy/BuyDesc/Shade"),
                                  shape + " buy");
            EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{})
                << shape;
            // The purchase has to come before the list tab, because the first item of that list is
            // tapped next.
            g.game.tap("Canvas/Panels/EquipPanel/Buy/BuyDesc/BuyButton");
            g.game.stepSeconds(0.5);
            g.game.tap("Canvas/Panels/EquipPanel/TabList");
            g.game.stepSeconds(0.5);
            g.game.tap("Canvas/Panels/EquipPanel/List/Items/0/sprite");
            g.game.stepSeconds(0.5);
            expectCoversTheScreen(*g.game.node("Canvas/Panels/EquipPanel/List/ItemDesc/Shade"),
                                  shape + " list");
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, TheOpeningStoryFillsTheScreenWithItsButtonsInside) {
    for (float aspect : kShapes) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            // enterBattle is not used here, since it would skip the very story being measured.
            SceneGame g;
            g.game.loadScene("MainGame");
            g.game.stepSeconds(1.5);
            const std::string shape = std::to_string(canvasSize().x);
            Node* picture = g.game.node("EventCanvas/Char");
            ASSERT_NE(picture, nullptr) << shape;
            // A disabled image still has a rectangle, so the size check alone would pass with
            // nothing drawn.
            ASSERT_TRUE(picture->getComponent<Image>()->enabled) << shape;
            expectCoversTheScreen(*picture, shape);
            EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{})
                << shape;
            // The message window keeps to the bottom edge.
            Rect w = screenRect(*g.game.node("EventCanvas/Window"));
            // The window's lower edge sits 8 units above the bottom, give or take 1: between 631
            // and 633 on a canvas 640 high.
            EXPECT_NEAR(w.y + w.h, canvasSize().y - 8, 1) << shape;
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, TheBonusChestOfferShadesTheWholeScreenBehindIt) {
    for (float aspect : kShapes) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            SceneGame g;
            g.enterBattle();
            const std::string shape = std::to_string(canvasSize().x);
            auto* chest = g.game.node("Canvas/MenuBar/ADChest")->getComponent<AD_Chest>();
            // The offer's wait itself is the advert chest test's; here it is nearly over.
            chest->counter = std::max(chest->counter, chest->ChestEnableCounter - 0.25f);
            // Half a second outlasts the quarter that is left of the wait, so the chest can be
            // tapped afterwards.
            g.game.stepSeconds(0.5);
            g.game.tap("Canvas/MenuBar/ADChest");
            g.game.stepFrames(2);
            expectCoversTheScreen(*g.game.node("Canvas/Panels/ADAlert/Backdrop"), shape);
            // The battle HUD no longer takes taps; the panel's own buttons do.
            for (const char* hud : {"Canvas/NextDimengeon", "Canvas/DiceButton"}) {
                Rect r = screenRect(*g.game.node(hud));
                // Asks what a tap on the middle of the HUD button would reach, without making the
                // tap.
                Node* hit = g.game.engine().hitTest({r.x + r.w / 2, r.y + r.h / 2});
                ASSERT_NE(hit, nullptr) << shape;
                // Either name means that something lies over the HUD button; getting the button's
                // own name back would mean that taps still reach it.
                EXPECT_TRUE(hit->name == "Backdrop" || hit->name == "Base") << shape << hud;
            }
            EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{})
                << shape;
            g.game.tap("Canvas/Panels/ADAlert/Cancel");
            // No time is stepped between the tap and this check, so the panel has to count as
            // closed without waiting for a closing movement.
            EXPECT_FALSE(panelIsOpen(g.game.node("Canvas/Panels/ADAlert"))) << shape;
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, OptionsHeadingsStandClearOfTheirRows) {
    // The two narrowest shapes, where a heading and its rows have the least width to share.
    for (float aspect : {1136.0f / 640, 1024.0f / 768}) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            SceneGame g;
            g.enterBattle();
            g.game.tap("Canvas/MenuBar/OptionButton");
            g.game.stepSeconds(0.5);
            for (const char* group :
                 {"Canvas/Panels/Options/Settings", "Canvas/Panels/Options/Stats"}) {
                Node* box = g.game.node(group);
                Rect cap = screenRect(*box->child("Caption"));
                for (auto& row : box->children()) {
                    // The caption would overlap itself, and a background is meant to lie behind
                    // it.
                    if (row->name == "Caption" || row->name == "Bg") continue;
                    Rect r = screenRect(*row);
                    // Two rectangles are apart when one axis separates them, and touching edges
                    // count as apart. Under a caption from y 10 to 30, a row starting at 30
                    // passes; one starting at 29 passes only if it lies beside the caption.
                    const bool apart = r.y >= cap.y + cap.h || r.y + r.h <= cap.y ||
                                       r.x >= cap.x + cap.w || r.x + r.w <= cap.x;
                    EXPECT_TRUE(apart) << group << " " << row->name;
                }
            }
            EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{});
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, TheVideoKeepsItsTagAndCloseButtonAtTheTopCorners) {
    for (float aspect : kShapes) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            SceneGame g;
            g.enterBattle();
            const std::string shape = std::to_string(canvasSize().x);
            // Starting the video through the service avoids the chest and its wait.
            AdService::find(g.game.engine())->PlayRewardedVideo();
            g.game.stepFrames(2);
            const Vec2 c = canvasSize();
            Rect tag = screenRect(*g.game.node("RewardedVideo/AdTag"));
            Rect close = screenRect(*g.game.node("RewardedVideo/Close"));
            EXPECT_LT(tag.y, 20) << shape;
            EXPECT_LT(close.y, 20) << shape;
            // Measured from the middle so that one bound suits each width. On a canvas 1136 wide
            // the tag must start left of 168 and the close button right of 968.
            EXPECT_LT(tag.x, c.x / 2 - 400) << shape;
            EXPECT_GT(close.x, c.x / 2 + 400) << shape;
            EXPECT_EQ(buttonsOutsideTheSafeArea(g.game.engine()), std::vector<std::string>{})
                << shape;
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}

TEST(ScreenShapes, AnUnlockPopUpSlidesInFromBeyondTheRightEdge) {
    for (float aspect : kShapes) {
        setCanvasSize(canvasSizeForAspect(aspect));
        {
            SceneGame g;
            g.enterBattle();
            const std::string shape = std::to_string(canvasSize().x);
            // The edge of the current canvas, not of the design: on a long phone a pop-up waiting
            // at the design's edge would already be in view.
            const float right = canvasSize().x;
            Node* p = ShowRewardPopup(g.game.engine(), *g.game.node("UICanvas"),
                                      RewardPopupVariant::Unlock, "", "討伐隊長", "BP +2", 2.0f);
            ASSERT_NE(p, nullptr);
            // At most the sliver the designed canvas shows before it slides in.
            EXPECT_GE(screenRect(*p).x, right - 4) << shape << " before";
            // The starting place was measured before any time passed; a second later the pop-up
            // should have arrived.
            g.game.stepSeconds(1.0);
            Rect in = screenRect(*p);
            // Its right edge is compared, so the whole pop-up has to be in view, not just the
            // start of it.
            EXPECT_LE(in.x + in.w, right) << shape << " shown";
        }
    }
    setCanvasSize({kDesignWidth, kDesignHeight});
}
