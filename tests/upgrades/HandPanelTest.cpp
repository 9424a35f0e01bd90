// The hand upgrade panel: offers priced at refresh and bought unchanged by the next press.
#include <gtest/gtest.h>

#include "PanelScene.h"
#include "platform/Widgets.h"
#include "ui/Panel.h"

namespace {

// Starts every test with a freshly loaded battle scene from PanelScene and adds what the hand
// tests compare against: a summed price and direct access to the levels.
class HandPanelTest : public PanelScene {
protected:
    // Price of hand levels from..to-1.
    BigInteger handPrice(int from, int to) {
        // The upper bound is exclusive: handPrice(4, 6) adds the prices at levels 4 and 5. Hand
        // 1's prices serve for every row, so the tests rely on the price depending on the level
        // alone.
        BigInteger sum = 0;
        for (int lv = from; lv < to; ++lv) sum += main->getHandPrise(1, lv);
        return sum;
    }
    // Writing through this reference changes the record without repricing the row, so a test sets
    // the level before it calls handStep.
    int& level(int hand) { return main->records().data->HandLv[hand]; }
};

TEST_F(HandPanelTest, RowsCallTheHandsWhatTheBattleCallsThem) {
    for (int hand = 1; hand <= 7; ++hand) {
        main->ShowJudge(static_cast<Hand>(hand));
        // The battle may end a name with exclamation marks that the panel leaves out, so they are
        // stripped before comparing.
        std::string battle = game.textAt("Canvas/HandName");
        while (!battle.empty() && battle.back() == '!') battle.pop_back();
        EXPECT_EQ(game.textAt("Canvas/ComboPanel/Row" + std::to_string(hand) + "/Info/Name"),
                  battle);
    }
}

TEST_F(HandPanelTest, FixedStepsOfferTheirWholeCountWhateverTheGold) {
    // No gold at all, yet step 1 must still offer ten levels at the summed price of levels 1 to
    // 10.
    gold() = 0;
    const std::pair<int, int> steps[] = {{0, 1}, {1, 10}, {2, 100}};
    for (auto [step, count] : steps) {
        handStep(step);
        for (int hand = 1; hand <= 7; ++hand) {
            EXPECT_EQ(offer(hand).EnableLvUpCounter, count) << step << " " << hand;
            EXPECT_EQ(offer(hand)._gold, handPrice(1, 1 + count)) << step << " " << hand;
        }
        EXPECT_EQ(offer(3).gold->text, main->getDigit(handPrice(1, 1 + count), 0));
    }
    EXPECT_EQ(offer(1).multi->text, main->getDigit(main->getHandMulti(1), 0) + "%");
}

TEST_F(HandPanelTest, MaximumStepBuysTheOfferOfTheLastRefresh) {
    level(2) = 4;
    // The spare 1 shows that gold too small for a third level neither raises the count nor enters
    // the price.
    gold() = handPrice(4, 6) + 1;  // two levels of hand 2
    handStep(3);
    EXPECT_EQ(offer(2).EnableLvUpCounter, 2);
    EXPECT_EQ(offer(2)._gold, handPrice(4, 6));

    // The gold is now handPrice(4, 20) + 1. The press takes handPrice(4, 6), and the rest pays for
    // levels 6 to 19, which is the new offer of 14.
    gold() += handPrice(6, 20);  // earned later: the offer stays as it was
    const BigInteger before = gold();
    const int lvups = sounds("lvup");
    pressHand(2);
    EXPECT_EQ(level(2), 6);
    EXPECT_EQ(gold(), before - handPrice(4, 6));
    EXPECT_EQ(sounds("lvup"), lvups + 1);
    EXPECT_EQ(savedUser().HandLv[2], 6);
    // Each level above 1 adds a tenth of the base, so level 6 adds five tenths.
    EXPECT_EQ(main->getHandMulti(2),
              main->formulas.HundMultiBase[2] + main->formulas.HundMultiBase[2] / 10 * 5);
    EXPECT_EQ(offer(2).multi->text, main->getDigit(main->getHandMulti(2), 0) + "%");
    // Only the bought row is priced again.
    EXPECT_EQ(offer(2).EnableLvUpCounter, 14);
}

TEST_F(HandPanelTest, OtherRowsKeepOffersMadeWithTheGoldBefore) {
    // The gold is spent to zero by hand 1, while row 5 still shows its three levels priced before
    // that.
    gold() = handPrice(1, 4);  // three levels of any hand
    handStep(3);
    ASSERT_EQ(offer(1).EnableLvUpCounter, 3);
    pressHand(1);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(offer(5).EnableLvUpCounter, 3);
    EXPECT_EQ(offer(5)._gold, handPrice(1, 4));
    // That stale offer is more than the gold now: the press does nothing.
    const int lvups = sounds("lvup");
    pressHand(5);
    EXPECT_EQ(level(5), 1);
    EXPECT_EQ(sounds("lvup"), lvups);
}

TEST_F(HandPanelTest, EmptyOfferPlaysTheSoundAndOnlySaves) {
    // One short of the first level, so the maximum step offers zero levels for zero gold.
    gold() = main->getHandPrise(1, 1) - 1;
    handStep(3);
    EXPECT_EQ(offer(4).EnableLvUpCounter, 0);
    EXPECT_EQ(offer(4)._gold, 0);
    EXPECT_EQ(offer(4).gold->text, "0");
    main->records().data->stage = 77;  // not saved yet: the press must write it
    const BigInteger before = gold();
    const int lvups = sounds("lvup");
    pressHand(4);
    EXPECT_EQ(sounds("lvup"), lvups + 1);
    EXPECT_EQ(level(4), 1);
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(savedUser().stage, 77);
}

TEST_F(HandPanelTest, PanelSlidesAndKeepsItsStepUntilTheSceneIsRebuilt) {
    Node* panel = game.node("Canvas/ComboPanel");
    EXPECT_FALSE(panelIsOpen(panel));
    press("Canvas/HandButton");
    game.stepSeconds(0.6);
    EXPECT_TRUE(panelIsOpen(panel));
    handStep(1);
    press("Canvas/ComboPanel/Close");
    game.stepSeconds(0.6);
    EXPECT_FALSE(panelIsOpen(panel));
    press("Canvas/HandButton");
    game.stepSeconds(0.6);
    EXPECT_EQ(hands().MultiButton, 1);
    EXPECT_FLOAT_EQ(game.node("Canvas/ComboPanel/Selector/Highlight")->localPosition.x, -75.0f);

    // The reload rebuilds the panel, so the step returns to 0 and the offer to one level; the
    // panel pointer above belongs to the scene before it.
    reload();
    EXPECT_EQ(hands().MultiButton, 0);
    EXPECT_EQ(offer(1).EnableLvUpCounter, 1);
}

}  // namespace
