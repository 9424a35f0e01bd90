// The reward pop-up: where each variant comes from, where it rests, when it leaves.
#include <gtest/gtest.h>

#include "platform/Widgets.h"
#include "platform/headless/HeadlessGame.h"
#include "rewards/RewardPopup.h"

namespace {

struct PopupScene {
    HeadlessGame game;
    Node* parent = nullptr;
    PopupScene() {
        registerRewardPopupTemplate(game.engine());
        game.engine().registerScene("s", [this](Engine&, Node& root) {
            parent = root.createChild("Canvas");
            parent->createChild("Other");
        });
        game.loadScene("s");
        game.stepFrames(1);
    }
    static std::string text(Node* popup, const char* name) {
        return popup->findDescendant(name)->getComponent<Text>()->text;
    }
};

}  // namespace

TEST(RewardPopup, UnlockSlidesInFromTheRightHoldsAndLeaves) {
    PopupScene s;
    Node* p = ShowRewardPopup(s.game.engine(), *s.parent, RewardPopupVariant::Unlock, "ignored",
                              "はじめの一歩", "BP +3", 2.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), s.parent);
    EXPECT_EQ(p->siblingIndex(), 1);  // last among its siblings
    EXPECT_EQ(PopupScene::text(p, "info"), "はじめの一歩");
    EXPECT_EQ(PopupScene::text(p, "present"), "BP +3");
    EXPECT_EQ(PopupScene::text(p, "title"), "実績解除！");  // the template's own title line
    EXPECT_FLOAT_EQ(p->localPosition.x, 800);
    EXPECT_FLOAT_EQ(p->localPosition.y, 86);
    s.game.stepSeconds(0.25);
    EXPECT_LT(p->localPosition.x, 800);
    s.game.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(p->localPosition.x, 300);
    s.game.stepSeconds(1.9);  // held for 2 s after the slide-in
    EXPECT_FLOAT_EQ(p->localPosition.x, 300);
    s.game.stepSeconds(0.1);  // in-back: a short pull back before it leaves
    EXPECT_LT(p->localPosition.x, 300);
    s.game.stepSeconds(0.35);
    EXPECT_GT(p->localPosition.x, 400);
    s.game.stepSeconds(0.1);
    EXPECT_EQ(s.parent->child("AchievmentGet"), nullptr);  // destroyed at the end
}

TEST(RewardPopup, BonusSlidesFromTheLeftWithItsTitleAndHoldTime) {
    PopupScene s;
    Node* p = ShowRewardPopup(s.game.engine(), *s.parent, RewardPopupVariant::Bonus,
                              "ボーナス獲得！", "BP +5", "", 4.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PopupScene::text(p, "title"), "ボーナス獲得！");
    EXPECT_EQ(PopupScene::text(p, "present"), "");
    EXPECT_FLOAT_EQ(p->localPosition.x, -1000);
    EXPECT_FLOAT_EQ(p->localPosition.y, 0);
    s.game.stepSeconds(0.55);
    EXPECT_NEAR(p->localPosition.x, -274, 0.05);
    s.game.stepSeconds(2.0);  // drifts by two units over the hold
    EXPECT_LT(p->localPosition.x, -274);
    EXPECT_GT(p->localPosition.x, -276);
    s.game.stepSeconds(1.9);
    EXPECT_NEAR(p->localPosition.x, -276, 0.1);
    s.game.stepSeconds(0.6);
    EXPECT_EQ(s.parent->child("AchievmentGet"), nullptr);
}

TEST(RewardPopup, TwoAtOnceEachGetTheirOwnPanelAtTheSamePlace) {
    PopupScene s;
    Engine& e = s.game.engine();
    Node* a = ShowRewardPopup(e, *s.parent, RewardPopupVariant::Unlock, "", "A", "BP +1", 2.0f);
    Node* b = ShowRewardPopup(e, *s.parent, RewardPopupVariant::Unlock, "", "B", "BP +2", 2.0f);
    ASSERT_NE(a, b);
    EXPECT_EQ(b->siblingIndex(), 2);
    s.game.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(a->localPosition.x, b->localPosition.x);
    EXPECT_FLOAT_EQ(a->localPosition.y, b->localPosition.y);
}
