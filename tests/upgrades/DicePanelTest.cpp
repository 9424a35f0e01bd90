// The dice upgrade panel driven through its buttons in the battle scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PanelScene.h"
#include "app/AutoPlayer.h"
#include "core/GameContext.h"
#include "core/common.h"
#include "platform/Widgets.h"
#include "ui/AffordableLook.h"
#include "ui/Panel.h"
#include "upgrades/DicePanel.h"

namespace {

TEST(DiceLevelLetters, TwoCharactersWhilePrintableThenLongerLetterStrings) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "a"},
        {25, "y"},
        {26, "a`"},
        {27, "aa"},
        {52, "b`"},
        {53, "ba"},
        {779, "}y"},
        {780, "~`"},
        {805, "~y"},
        {806, "aaa"},
        {807, "aab"},
        {806 + 26, "aba"},
        {806 + 17575, "zzz"},
        {806 + 17576, "aaaa"},
    };
    for (auto [i, letters] : cases) EXPECT_EQ(DiceController::ToAscii(i), letters) << i;
    // Every caption from 1 up is printable and none repeats an earlier one.
    std::set<std::string> seen;
    for (std::int64_t i = 1; i < 30000; ++i) {
        std::string s = DiceController::ToAscii(i);
        for (char c : s) ASSERT_TRUE(c >= 0x21 && c <= 0x7e) << i;
        ASSERT_TRUE(seen.insert(s).second) << i << " " << s;
    }
}

using DicePanelTest = PanelScene;

TEST_F(DicePanelTest, RowCaptionsFollowTheLevel) {
    openDice();  // a closed panel's rows are made when it opens
    struct Case {
        int die;
        std::int64_t lv;
        const char* level;
        const char* range;  // multiplier dice only
    };
    const Case cases[] = {
        {0, 99, "Lv.99", nullptr},      {0, 150, "Lv.50a1", nullptr},   {3, 201, "Lv.1b2", nullptr},
        {1, 2600, "Lv.0a`26", nullptr}, {2, 2701, "Lv.1aa27", nullptr}, {5, 9, "Lv.9", "1-50"},
        {5, 10, "Lv.10", "1-100"},      {5, 11, "Lv.1a1", "1-2"},       {6, 20, "Lv.0a1", "1-100"},
        {7, 21, "Lv.1b2", "1-2"},
    };
    gold() = 0;
    for (const Case& c : cases) {
        setDie(c.die, c.lv);
        DiceController& r = row(c.die);
        EXPECT_EQ(r.LvText->text, c.level) << c.die << " at " << c.lv;
        if (c.range) {
            EXPECT_EQ(r.MultiText->text, c.range) << c.die << " at " << c.lv;
        } else {
            EXPECT_EQ(r.MultiText->text, std::string("x") + main->getDigit(r.multi, 0));
        }
        EXPECT_EQ(r.UpgradeText->text, "Upgrade\n" + main->getDigit(r.prise, 0));
        EXPECT_EQ(r.prise, main->getDicePriseMulti(c.die, false));
        EXPECT_EQ(main->formulas.Dice_Multi[c.die],
                  r.multi);  // the damage reads the drawn strength
        EXPECT_EQ(r.multi, main->getMulti(c.die));
    }
}

// The closed panel's rows make no caption or price, yet the damage still reads the strength
// the row draws; opening the panel shows the row as it now is, and a press pays each level's
// own price.
TEST_F(DicePanelTest, ClosedPanelRowsKeepTheStrengthAndAreMadeWhenItOpens) {
    const std::string caption = row(0).UpgradeText->text;
    const std::string level = row(0).LvText->text;
    setDie(0, 150);
    EXPECT_EQ(main->formulas.Dice_Multi[0], main->getMulti(0));
    EXPECT_EQ(row(0).UpgradeText->text, caption);  // not made while closed
    EXPECT_EQ(row(0).LvText->text, level);
    openDice();
    EXPECT_EQ(row(0).LvText->text, "Lv.50a1");
    EXPECT_EQ(row(0).UpgradeText->text, "Upgrade\n" + main->getDigit(row(0).prise, 0));
    EXPECT_EQ(row(0).prise, main->getDicePriseMulti(0, false));
    diceStep(1);
    gold() = priceOf(0, 150, 153);
    pressDie(0);
    EXPECT_EQ(die(0).lv, 153);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(main->formulas.Dice_Multi[0], main->getMulti(0));
    EXPECT_EQ(savedDice().dices[0].lv, 153);
}

// The automatic player buys the levels its gold pays for while the maximum-step captions of
// far rows still wait for their totals: a caption is the row's look, not the price it pays.
TEST_F(DicePanelTest, AutomaticPlayerBuysWhileTheMaximumStepCaptionsWait) {
    game.engine().find("Canvas")->addComponent<AutoPlayer>();
    game.stepFrames(1);  // its start chooses the buy-1 step; the player's step is the maximum
    diceStep(3);
    for (int i = 0; i < 8; ++i) setDie(i, 40000 - 10 * i);
    gold() = BigInteger::Pow(10, 30000);
    for (int& h : main->records().data->HandLv) h = 10001;  // past the priced hands: dice only
    const auto levels = [&] {
        std::int64_t n = 0;
        for (int i = 0; i < 8; ++i) n += die(i).lv;
        return n;
    };
    const std::int64_t before = levels();
    ASSERT_TRUE(row(0).pending);
    game.stepSeconds(0.55);  // one think
    EXPECT_GT(levels(), before);
    EXPECT_TRUE(row(0).pending);
}

TEST_F(DicePanelTest, PressStopsSilentlyWhenTheGoldRunsOut) {
    setDie(0, 5);
    diceStep(1);  // ten levels a press
    gold() = priceOf(0, 5, 8);
    const int lvups = sounds("lvup");
    pressDie(0);
    EXPECT_EQ(die(0).lv, 8);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(sounds("lvup"), lvups);
    EXPECT_EQ(row(0).LvText->text, "Lv.8");
    EXPECT_EQ(savedDice().dices[0].lv, 8);
}

TEST_F(DicePanelTest, HundredStepStopsAtTheEvolutionLevel) {
    setDie(0, 50);
    diceStep(2);
    const BigInteger cost = priceOf(0, 50, 100);
    gold() = cost * 10;
    const int lvups = sounds("lvup");
    pressDie(0);
    EXPECT_EQ(die(0).lv, 100);
    EXPECT_EQ(gold(), cost * 9);
    EXPECT_TRUE(row(0).evolution);
    EXPECT_EQ(row(0).UpgradeText->text, "進化");
    EXPECT_EQ(row(0).LvText->text, "");
    EXPECT_EQ(row(0).MultiText->text, "");
    EXPECT_EQ(sounds("lvup"), lvups + 1);
    EXPECT_EQ(savedDice().dices[0].lv, 100);
    // The first evolution opens its tutorial once.
    EXPECT_EQ(main->records().data->showTutorial2, 1);
    EXPECT_EQ(savedUser().showTutorial2, 1);
}

// A press whose run the gold pays whole is paid at once, one short goes level by level: the
// same levels, gold, evolution and saved record either way (late levels, the priced items and
// achievements as a late player holds them).
TEST_F(DicePanelTest, RunPaidAtOnceOrLevelByLevelEndsTheSame) {
    const GameRecords& r = main->records();
    r.data->showTutorial2 = 1;  // the first evolution's tutorial seen
    for (std::size_t i = 0; i < r.itemData->items.size(); ++i)
        if (r.itemData->items[i].id == 12) r.equip->Equips[i].status = 1;
    for (std::size_t n = 0; n < r.achievment_master->achievments.size(); ++n)
        if (r.achievment_master->achievments[n].type == 6)
            r.achievmentData->AchievmentList[n] = true;
    struct Case {
        int die, step;
        std::int64_t lv, end;  // the press buys lv .. end - 1 when the gold pays them all
        bool evolves;
    };
    const Case cases[] = {
        {6, 1, 30005, 30011, true},   // a multiplier die up to its evolution
        {7, 1, 40011, 40021, true},   // a whole tenth
        {5, 1, 50002, 50011, true},   // and the rest of one
        {2, 2, 20050, 20100, true},   // a face die up to its hundredth
        {3, 1, 20050, 20060, false},  // ten levels, no evolution
    };
    for (const Case& c : cases) {
        for (const bool whole : {true, false}) {
            setDie(c.die, c.lv);
            diceStep(c.step);
            const BigInteger run = priceOf(c.die, static_cast<int>(c.lv), static_cast<int>(c.end));
            gold() = whole ? run + 7 : run - 1;
            pressDie(c.die);
            const std::int64_t reached = whole ? c.end : c.end - 1;
            const BigInteger left =
                whole ? BigInteger(7)
                      : run - 1 - priceOf(c.die, static_cast<int>(c.lv), static_cast<int>(reached));
            EXPECT_EQ(die(c.die).lv, reached) << c.die << " whole " << whole;
            EXPECT_EQ(gold(), left) << c.die << " whole " << whole;
            EXPECT_EQ(row(c.die).evolution, whole && c.evolves) << c.die << " whole " << whole;
            EXPECT_EQ(savedDice().dices[c.die].lv, reached) << c.die;
            EXPECT_EQ(savedUser().gold, left) << c.die;
        }
    }
}

TEST_F(DicePanelTest, EvolutionPressIsFreeFeedsTheChestAndRaisesOnlyFaceDice) {
    struct Case {
        int die;
        std::int64_t lv, after;
        const char* caption;
    };
    for (const Case& c : {Case{2, 100, 101, "Lv.1a1"}, Case{6, 11, 11, "Lv.1a1"}}) {
        setDie(c.die, c.lv);
        row(c.die).evolution = true;
        row(c.die).SetView();
        gold() = 0;
        const int chest = main->records().data->ChestMeter;
        const int lvups = sounds("lvup");
        // The first evolution explains itself over the panel; the player closes it. The wait
        // keeps this press's level-up apart from the last one's (quick repeats are one sound).
        game.stepSeconds(0.2);
        if (game.node("TutorialCanvas2")) press("TutorialCanvas2/Panel/Close");
        pressDie(c.die);
        EXPECT_EQ(die(c.die).lv, c.after);
        EXPECT_FALSE(row(c.die).evolution);
        EXPECT_EQ(row(c.die).LvText->text, c.caption);
        EXPECT_EQ(main->records().data->ChestMeter, chest + 100);
        EXPECT_EQ(gold(), 0);
        EXPECT_EQ(sounds("lvup"), lvups + 1);
        EXPECT_EQ(savedDice().dices[c.die].lv, c.after);
    }
    EXPECT_EQ(row(6).MultiText->text, "1-2");
}

TEST_F(DicePanelTest, MaximumStepBuysWhatTheGoldPaysUpToTheNextThreshold) {
    diceStep(3);
    setDie(0, 1);
    gold() = priceOf(0, 1, 8) + 1;
    pressDie(0);
    EXPECT_EQ(die(0).lv, 8);
    EXPECT_EQ(gold(), 1);

    setDie(5, 1);
    gold() = priceOf(5, 1, 40);
    pressDie(5);
    EXPECT_EQ(die(5).lv, 11);  // the first evolution level of a multiplier die
    EXPECT_TRUE(row(5).evolution);
    EXPECT_EQ(gold(), priceOf(5, 11, 40));
}

TEST_F(DicePanelTest, LockedDieIsBoughtThenLevelledByTheSamePress) {
    setDie(0, 10);  // die 1 becomes buyable on its next refresh
    row(1).SetView();
    ASSERT_TRUE(row(1).buy);
    EXPECT_TRUE(game.node("Canvas/DicePanel/Row1")->activeSelf());
    EXPECT_EQ(row(1).LvText->text, "Lv.0");
    EXPECT_EQ(row(1).UpgradeText->text, "Buy\n" + main->getDigit(common::dice_base_prise[1], 0));
    EXPECT_EQ(row(1).prise, common::dice_base_prise[1]);

    diceStep(1);
    gold() = common::dice_base_prise[1] - 1;
    const int lvups = sounds("lvup");
    pressDie(1);
    EXPECT_FALSE(die(1).enable);
    EXPECT_EQ(sounds("lvup"), lvups);

    gold() = common::dice_base_prise[1] + priceOf(1, 1, 10);
    pressDie(1);
    EXPECT_TRUE(die(1).enable);
    EXPECT_EQ(die(1).lv, 10);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(sounds("lvup"), lvups + 1);
    EXPECT_TRUE(savedDice().dices[1].enable);
    // Level 10 offers the next die.
    EXPECT_TRUE(row(2).buy);
    EXPECT_TRUE(game.node("Canvas/DicePanel/Row2")->activeSelf());
}

TEST_F(DicePanelTest, RefreshOffersTheNextDieByTheLevelWithinTheHundred) {
    struct Case {
        std::int64_t prevLv;
        bool offered;
    };
    for (const Case& c :
         {Case{9, false}, Case{10, true}, Case{110, true}, Case{200, false}, Case{199, true}}) {
        setDie(0, c.prevLv);
        row(1).buy = false;
        row(1).SetView();
        EXPECT_EQ(row(1).buy, c.offered) << c.prevLv;
        EXPECT_EQ(game.node("Canvas/DicePanel/Row1")->activeSelf(), c.offered) << c.prevLv;
        EXPECT_EQ(game.node("Canvas/DicePanel/Row1/Dice")->activeSelf(), c.offered);
        EXPECT_EQ(game.node("Canvas/DicePanel/Row1/Info")->activeSelf(), c.offered);
    }
}

TEST_F(DicePanelTest, LevelTenOffersTheNextDieExceptAfterTheLast) {
    diceStep(0);
    setDie(4, 9);
    gold() = priceOf(4, 9, 10);
    pressDie(4);
    EXPECT_TRUE(row(5).buy);
    EXPECT_EQ(row(5).UpgradeText->text, "Buy\n" + main->getDigit(common::dice_base_prise[5], 0));

    setDie(7, 9);
    gold() = priceOf(7, 9, 10);
    game.stepSeconds(0.2);  // apart from the last press's level-up (quick repeats are one sound)
    const int lvups = sounds("lvup");
    pressDie(7);
    EXPECT_EQ(die(7).lv, 10);
    EXPECT_EQ(sounds("lvup"), lvups + 1);
}

TEST_F(DicePanelTest, AffordableRowPulsesAndStopsAtOnceWhenNoLonger) {
    openDice();  // a closed panel's rows are made when it opens
    setDie(0, 5);
    gold() = BigInteger(1000000);
    game.stepSeconds(0.5);
    Node* r = game.node("Canvas/DicePanel/Row0");
    EXPECT_TRUE(row(0).isAnim);
    EXPECT_GT(r->localScale.x, 1.05f);
    EXPECT_LE(r->localScale.x, 1.2f);
    gold() = 0;
    game.stepFrames(1);
    EXPECT_FALSE(row(0).isAnim);
    EXPECT_EQ(r->localScale.x, 1.0f);
    game.stepSeconds(0.5);
    EXPECT_EQ(r->localScale.x, 1.0f);
}

TEST_F(DicePanelTest, ButtonsThatCannotBePaidLookDisabled) {
    openDice();  // a closed panel's rows are made when it opens
    setDie(0, 5);
    gold() = BigInteger(20);
    game.stepFrames(1);
    auto* look = game.node("Canvas/DicePanel/Row0/Button")->getComponent<AffordableLook>();
    auto* hand = game.node("Canvas/ComboPanel/Row1/Button")->getComponent<AffordableLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(look->looksAffordable());
    EXPECT_FALSE(hand->looksAffordable());
    gold() = BigInteger::Pow(10, 30);
    game.stepFrames(1);
    EXPECT_TRUE(look->looksAffordable());
    EXPECT_TRUE(hand->looksAffordable());
    row(0).evolution = true;  // an evolution is free
    gold() = 0;
    game.stepFrames(1);
    EXPECT_TRUE(look->looksAffordable());
}

TEST_F(DicePanelTest, RowsAtTheFullPulseStayClearOfTheirNeighbours) {
    for (const char* panel : {"Canvas/DicePanel", "Canvas/ComboPanel"}) {
        std::vector<Rect> grown;
        for (auto& c : game.node(panel)->children()) {
            if (c->name.rfind("Row", 0) != 0) continue;
            Vec2 at{c->localPosition.x, c->localPosition.y};
            Vec2 size{c->size.x * 1.2f, c->size.y * 1.2f};
            grown.push_back({at.x - size.x / 2, at.y - size.y / 2, size.x, size.y});
        }
        ASSERT_GE(grown.size(), 7u) << panel;
        for (std::size_t i = 0; i < grown.size(); ++i)
            for (std::size_t j = i + 1; j < grown.size(); ++j) {
                const Rect &a = grown[i], &b = grown[j];
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << panel << " rows " << i << " and " << j;
            }
    }
}

TEST_F(DicePanelTest, SelectorSlidesSavesAndComesBackWithTheScene) {
    setDie(0, 30);
    gold() = 0;
    openDice();
    const int buttons = sounds("button");
    diceStep(2);
    EXPECT_EQ(sounds("button"), buttons + 1);
    EXPECT_EQ(main->MultiButton, 2);
    EXPECT_EQ(row(0).prise, priceOf(0, 30, 130));
    game.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(game.node("Canvas/DicePanel/Selector/Highlight")->localPosition.x, 0.0f);
    EXPECT_EQ(savedUser().multibutton, 2);

    // A new scene restores the step, with one "button" from the selector.
    const int before = sounds("button");
    reload();
    EXPECT_EQ(sounds("button"), before + 1);
    EXPECT_EQ(main->MultiButton, 2);
    game.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(game.node("Canvas/DicePanel/Selector/Highlight")->localPosition.x, 0.0f);
}

TEST_F(DicePanelTest, PanelSlidesInAndOut) {
    Node* panel = game.node("Canvas/DicePanel");
    EXPECT_FALSE(panelIsOpen(panel));
    const int buttons = sounds("button");
    press("Canvas/DiceButton");
    game.stepSeconds(0.6);
    EXPECT_TRUE(panelIsOpen(panel));
    press("Canvas/DicePanel/Close");
    game.stepSeconds(0.6);
    EXPECT_FALSE(panelIsOpen(panel));
    EXPECT_EQ(sounds("button"), buttons + 2);
}

}  // namespace

// Entering the battle with dice far up: the closed panel's rows make no price; once it opens,
// the rows from level 10,000 show the pending look and make their first price one a frame; a
// low row prices at once. Every price then shown is the exact one.
TEST_F(DicePanelTest, FarRowsMakeTheirFirstPriceOneAFrameAfterTheFirstFrame) {
    const std::int64_t levels[] = {30000, 25000, 20000, 10000, 9999};
    for (int i = 0; i < 5; ++i) {
        die(i).lv = levels[i];
        die(i).enable = true;
    }
    main->records().dice->SaveDiceData(*main->records().dice);
    reload();  // the scene's frame, then its first frame (starts)
    const auto pendingRows = [&] {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += row(i).pending ? 1 : 0;
        return n;
    };
    // The panel is closed: its rows make no price at all.
    EXPECT_EQ(pendingRows(), 0);
    press("Canvas/DiceButton");
    game.stepFrames(1);
    // Opening it, the low row prices at once and the far rows one a frame.
    EXPECT_FALSE(row(4).pending);
    const int opening = pendingRows();
    EXPECT_GE(opening, 2);
    int waiting = -1;
    for (int i = 0; i < 4; ++i) waiting = row(i).pending ? i : waiting;
    ASSERT_GE(waiting, 0);
    EXPECT_EQ(row(waiting).UpgradeText->text, "Upgrade\n...");
    EXPECT_EQ(row(waiting).prise, BattleFormulas::unaffordable());
    for (int left = opening - 1; left >= 0; --left) {
        game.stepFrames(1);
        EXPECT_EQ(pendingRows(), left);
    }
    game.stepSeconds(0.6);  // the slide in
    const auto exact = [&] {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(row(i).prise, main->getDicePriseMulti(i, false)) << i;
            EXPECT_EQ(row(i).UpgradeText->text, "Upgrade\n" + main->getDigit(row(i).prise, 0)) << i;
        }
    };
    exact();
    // The first choice of another step prices the far rows one a frame again; coming back to
    // a step already shown prices them at once.
    const int first = main->MultiButton, other = first == 1 ? 2 : 1;
    diceStep(other);
    EXPECT_GE(pendingRows(), 3);
    for (int frames = 0; frames < 4 && pendingRows() > 0; ++frames) game.stepFrames(1);
    EXPECT_EQ(pendingRows(), 0);
    exact();
    diceStep(first);
    EXPECT_EQ(pendingRows(), 0);
    exact();
}
