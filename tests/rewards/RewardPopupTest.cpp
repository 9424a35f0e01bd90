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
    bool has(Node* popup) const {
        for (auto& c : parent->children())
            if (c.get() == popup && !c->isDestroyed()) return true;
        return false;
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

TEST(RewardPopup, SeveralTakeTurnsInOrderAndWaitWhileADialogIsOpen) {
    PopupScene s;
    Engine& e = s.game.engine();
    // A dialog as the game's are made: a full-screen dimmer with its frame, parked off screen.
    Node* dialog = s.parent->createChild("Dialog");
    dialog->size = {1136, 640};
    dialog->localPosition = {0, 0, 0};
    Node* dim = dialog->createChild("Backdrop");
    dim->size = {1136, 640};
    Node* a = ShowRewardPopup(e, *s.parent, RewardPopupVariant::Unlock, "", "A", "BP +1", 2.0f);
    Node* b = ShowRewardPopup(e, *s.parent, RewardPopupVariant::Bonus, "おかえり", "B", "", 2.0f);
    Node* c = ShowRewardPopup(e, *s.parent, RewardPopupVariant::Unlock, "", "C", "BP +3", 2.0f);
    ASSERT_TRUE(a && b && c);
    ASSERT_NE(a, c);
    s.game.stepSeconds(5);
    // While the dialog is open every one waits where it slides in from, off screen.
    EXPECT_FLOAT_EQ(a->localPosition.x, 800);
    EXPECT_FLOAT_EQ(b->localPosition.x, -1000);
    dialog->localPosition = {3000, 0, 0};  // closed
    s.game.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(a->localPosition.x, 300);
    EXPECT_FLOAT_EQ(b->localPosition.x, -1000);  // its turn comes after A has gone
    s.game.stepSeconds(2.6);
    EXPECT_FALSE(s.has(a));
    s.game.stepSeconds(0.6);
    EXPECT_NEAR(b->localPosition.x, -275, 1.1);  // resting
    EXPECT_FLOAT_EQ(c->localPosition.x, 800);
    // A dialog opened while one is showing stops the next from coming in.
    dialog->localPosition = {0, 0, 0};
    s.game.stepSeconds(4);
    EXPECT_FLOAT_EQ(c->localPosition.x, 800);
    dialog->localPosition = {3000, 0, 0};
    s.game.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(c->localPosition.x, 300);
}
