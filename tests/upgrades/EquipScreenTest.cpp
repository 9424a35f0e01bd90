// The BP shop and the equipment screen pressed as a player would, and what their boosts and
// items then do to the battle: a roll's damage, a defeat's gold, the roll and bounce timing and
// the chest requirement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "platform/Transform.h"
#include "save/CollectionRecords.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"
#include "upgrades/EquipUpgrade.h"
#include "upgrades/itemDrop.h"

// Start records are written with designated initializers that leave the rest at its defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

const std::string kPanel = "Canvas/Panels/EquipPanel/";
const std::string kShop = "Canvas/Panels/BPShopPanel/";

// Fields left out keep these values.
struct Start {
    int bp = 0;
    int chests = 0;
    bool first = false;
    std::vector<std::pair<int, int>> equips;  // slot, status
    std::array<int, 8> boosts{};
    int chestLv = 1;
    int tutorial5 = 1;
};

// A battle started from a record set up as the test needs; the first tutorial is closed.
struct EquipGame {
    SceneGame g;
    explicit EquipGame(Start s)
        : g([s](SaveStore& store) {
              UserData u(&store);
              u.LoadUserData();
              u.bp = s.bp;
              u.ChestNum = s.chests;
              u.first = s.first;
              u.BPShopLv = s.boosts;
              u.ChestLv = s.chestLv;
              u.showTutorial5 = s.tutorial5;
              u.SaveUserData();
              EquipData e(&store);
              e.LoadEquips();
              for (auto [slot, status] : s.equips) e.Equips[slot].status = status;
              e.SaveEquips(e);
              // The goals for equipment bought with BP (list positions 30-36, BP only) are
              // taken already, so BP moves only by what the test does.
              AchievmentData goals(&store, 50);
              goals.LoadAchievment();
              for (int i = 30; i <= 36; ++i)
                  goals.AchievmentList[static_cast<std::size_t>(i)] = true;
              goals.SaveAchievment();
          }) {
        g.enterBattle();
        // The day's login bonus may have paid BP or chests: start from the amounts asked for.
        data().bp = s.bp;
        data().ChestNum = s.chests;
        g.game.stepFrames(1);
    }
    HeadlessGame& game() { return g.game; }
    GameMain& main() { return g.main(); }
    UserData& data() { return g.data(); }
    int status(int slot) { return main().records().equip->Equips[slot].status; }
    std::string text(const std::string& path) { return g.game.textAt(path); }
    Button* button(const std::string& path) {
        Node* n = g.game.node(path);
        return n ? n->getComponent<Button>() : nullptr;
    }
    // The records as they are on disk now.
    UserData savedUser() {
        UserData u(gameContext(g.game.engine())->store.get());
        u.LoadUserData();
        return u;
    }
    itemDrop& drop() { return *g.game.node(kPanel + "Draw")->getComponent<itemDrop>(); }

    void openEquip() { g.game.tap("Canvas/MenuBar/EquipMenu/SwordButton").stepFrames(1); }
    void openShop() { g.game.tap("Canvas/MenuBar/EquipMenu/BPShopButton").stepFrames(1); }
    void boost(int i) {
        g.game.tap(kShop + "Row" + std::to_string(i) + "/Boost" + std::to_string(i)).stepFrames(1);
    }
    // Opens the shop tab, taps the item, waits for the pop-up and taps the purchase button.
    void buy(int slot) {
        g.game.tap(kPanel + "TabBuy").stepFrames(1);
        g.game.tap(kPanel + "Buy/Items/" + std::to_string(slot) + "/sprite").stepSeconds(0.3);
        g.game.tap(kPanel + "Buy/BuyDesc/BuyButton").stepFrames(1);
    }
    void take(int slot) {
        g.game.tap(kPanel + "Draw/Box/drop" + std::to_string(slot) + "/button").stepFrames(1);
    }
    // The offered slots, in card order.
    std::vector<int> offered() {
        std::vector<int> out;
        for (auto& c : g.game.node(kPanel + "Draw/Box")->children())
            if (!c->isDestroyed() && c->name.rfind("drop", 0) == 0)
                out.push_back(std::stoi(c->name.substr(4)));
        return out;
    }
    // Every slot but those given owned (bought), so the offer holds exactly those.
    static std::vector<std::pair<int, int>> allBut(std::vector<int> keep) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < 48; ++i)
            if (std::find(keep.begin(), keep.end(), i) == keep.end()) out.push_back({i, 2});
        return out;
    }
    // One automatic roll after another: seconds from the start of one bounce to the next,
    // from a bounce to its landing, and the first roll's face of die 1 and total damage text.
    struct Roll {
        double interval = -1, bounce = -1;
        int face = 0;
        std::string total;
    };
    Roll rollTiming() {
        main().RollCounter = 0;
        const int poyo = g.sounds("poyo");
        double t = 0, first = -1;
        Roll r;
        while (t < 20 && g.sounds("poyo") < poyo + 2) {
            g.game.stepFrames(1);
            t += g.game.dt();
            if (first < 0 && g.sounds("poyo") == poyo + 1) first = t;
            if (first >= 0 && r.bounce < 0 && !main().isRollStart) {
                r.bounce = t - first;
                r.face = main().dices[0];
                r.total = text("Canvas/DamageRoot/TotalDmg");
            }
        }
        r.interval = t - first;
        return r;
    }
};

}  // namespace

TEST(BPShop, ElevenLevelsCost171AndTheCaptionsFollow) {
    EquipGame e({.bp = 171});
    e.openShop();
    const std::string row = kShop + "Row2/Boost2/";
    EXPECT_EQ(e.text(row + "Lv"), "Lv.0 / 10");
    EXPECT_EQ(e.text(row + "Text"), "2");
    EXPECT_EQ(e.text(kShop + "BPCounter/Value"), "BP:171");
    const int lvup = e.g.sounds("lvup");
    e.boost(2);
    EXPECT_EQ(e.g.sounds("lvup"), lvup + 1);
    for (int lv = 1; lv < 10; ++lv) e.boost(2);
    EXPECT_EQ(e.text(row + "Lv"), "Lv.10 / 10");
    EXPECT_EQ(e.text(row + "Text"), "40");
    EXPECT_EQ(e.data().bp, 40);  // exactly the last price: still enabled
    EXPECT_TRUE(e.button(kShop + "Row2/Boost2")->interactable);
    e.boost(2);
    EXPECT_EQ(e.data().bp, 0);
    EXPECT_EQ(e.data().BPShopLv[2], 11);
    EXPECT_EQ(e.savedUser().BPShopLv[2], 11);
    EXPECT_EQ(e.savedUser().bp, 0);
    EXPECT_EQ(e.text(row + "Lv"), "Lv.MAX / 10");
    EXPECT_EQ(e.text(row + "Text"), "---");
    EXPECT_EQ(e.text(kShop + "BPCounter/Value"), "BP:0");
    EXPECT_FALSE(e.button(kShop + "Row2/Boost2")->interactable);
    // A press the button would refuse anyway changes nothing.
    e.main().records().data->bp = 100;
    e.game().click(kShop + "Row2/Boost2");
    EXPECT_EQ(e.data().BPShopLv[2], 11);
    EXPECT_EQ(e.data().bp, 100);
}

TEST(BPShop, ButtonsFollowTheBpTheyCanPay) {
    EquipGame e({.bp = 2, .boosts = {0, 1}});
    e.openShop();
    EXPECT_TRUE(e.button(kShop + "Row0/Boost0")->interactable);   // price 2
    EXPECT_FALSE(e.button(kShop + "Row1/Boost1")->interactable);  // price 3
    e.boost(0);
    EXPECT_EQ(e.data().bp, 0);
    EXPECT_FALSE(e.button(kShop + "Row0/Boost0")->interactable);
    e.data().bp = 3;
    e.game().stepFrames(1);
    EXPECT_TRUE(e.button(kShop + "Row1/Boost1")->interactable);
    EXPECT_TRUE(e.button(kShop + "Row0/Boost0")->interactable);  // level 1 costs 3 too
}

TEST(BPShop, StartingGoldIsPaidOnceAndOnlyWhileTheRecordIsNew) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        EquipGame e({.bp = 5, .first = first});
        e.openShop();
        e.boost(4);
        e.boost(4);
        EXPECT_EQ(e.data().BPShopLv[4], 2);
        const BigInteger gold = e.data().gold;
        e.data().SaveUserData();
        e.game().loadScene("MainGame").stepFrames(2);
        EXPECT_EQ(e.data().gold, first ? gold + 200 : gold);
        EXPECT_FALSE(e.data().first);
        e.data().SaveUserData();
        e.game().loadScene("MainGame").stepFrames(2);
        EXPECT_EQ(e.data().gold, first ? gold + 200 : gold);
    }
}

TEST(BPShop, BoughtLevelsShowInTheRollAndTheChestMeter) {
    EquipGame e({.bp = 60, .chestLv = 2});
    BattleHold hold = e.main().holdBattle();  // the timer waits while the shop is used
    e.openShop();
    for (int i : {0, 0, 0, 6, 3, 5, 7, 7}) e.boost(i);
    e.g.game.tap(kShop + "Close").stepFrames(1);
    hold.release();
    const auto r = e.rollTiming();
    EXPECT_NEAR(r.interval, 4.0 * 0.95, 1.5 / 60);
    EXPECT_NEAR(r.bounce, 1.0 * 0.95, 1.5 / 60);
    // Die 1 alone, no hand; boost 0 at 3 (x106/100), boost 6 at 1 (x105/100).
    const BigInteger die = BigInteger(r.face) * e.main().formulas.Dice_Multi[0] * 106 / 100;
    EXPECT_EQ(r.total, e.main().getDigit(die * 105 / 100, 0));
    // Chest level 2 needs 110 points, two levels of boost 7 take 5% off twice.
    EXPECT_FLOAT_EQ(e.main().getChestMeter(), 110.0f * std::pow(0.95f, 2.0f));
}

TEST(EquipScreen, FirstOpeningShowsTheTutorialOnceAndTheListTab) {
    EquipGame e({.tutorial5 = 0});
    const int button = e.g.sounds("button");
    e.openEquip();
    EXPECT_EQ(e.g.sounds("button"), button + 2);
    EXPECT_EQ(e.text(kPanel + "Title"), "アイテム一覧");
    EXPECT_TRUE(panelIsOpen(e.game().node(kPanel + "List")));
    ASSERT_NE(e.game().node("TutorialCanvas5"), nullptr);
    EXPECT_EQ(e.data().showTutorial5, 1);
    e.game().tap("TutorialCanvas5/Panel/Close").stepFrames(1);
    e.game().tap(kPanel + "Close").stepFrames(1);
    e.openEquip();
    EXPECT_EQ(e.game().node("TutorialCanvas5"), nullptr);
}

TEST(EquipScreen, TabButtonsNeedTicketsAndBp) {
    EquipGame e({.bp = 0, .chests = 0});
    e.openEquip();
    EXPECT_FALSE(e.button(kPanel + "TabBuy")->interactable);
    EXPECT_FALSE(e.button(kPanel + "TabDraw")->interactable);
    e.data().bp = 1;
    e.data().ChestNum = 1;
    e.game().tap(kPanel + "TabList").stepFrames(1);
    EXPECT_TRUE(e.button(kPanel + "TabBuy")->interactable);
    EXPECT_TRUE(e.button(kPanel + "TabDraw")->interactable);
    e.game().tap(kPanel + "TabDraw").stepFrames(1);
    EXPECT_EQ(e.text(kPanel + "Title"), "アイテムドロップ");
    EXPECT_TRUE(panelIsOpen(e.game().node(kPanel + "Draw")));
    EXPECT_FALSE(panelIsOpen(e.game().node(kPanel + "List")));
}

TEST(EquipScreen, PriceRisesWithEachPurchaseAndPaysOnce) {
    // Two bought: the third costs 5, and 5 BP leave 0.
    EquipGame e({.bp = 5, .equips = {{0, 2}, {1, 2}, {9, 1}}});
    e.openEquip();
    e.game().tap(kPanel + "TabBuy").stepFrames(1);
    e.game().tap(kPanel + "Buy/Items/9/sprite").stepSeconds(0.3);
    EXPECT_EQ(e.text(kPanel + "Buy/BuyDesc/itemPrise"), "必要BP : 5");
    EXPECT_EQ(e.text(kPanel + "Buy/BuyDesc/itemName"),
              e.main().records().itemData->items[9].itemname);
    EXPECT_EQ(e.game().node(kPanel + "Buy/BuyDesc")->localScale, (Vec3{1, 1, 1}));
    e.game().tap(kPanel + "Buy/BuyDesc/BuyButton");
    // A second press while the pop-up shrinks finds the button off.
    EXPECT_THROW(e.game().tap(kPanel + "Buy/BuyDesc/BuyButton"), TapError);
    e.game().click(kPanel + "Buy/BuyDesc/BuyButton");
    e.game().stepSeconds(0.3);
    EXPECT_EQ(e.data().bp, 0);
    EXPECT_EQ(e.status(9), 2);
    EquipData saved(gameContext(e.game().engine())->store.get());
    saved.LoadEquips();
    EXPECT_EQ(saved.Equips[9].status, 2);
    EXPECT_EQ(e.savedUser().bp, 0);  // paid and bought reach the disk together
    // Bought: framed and dimmed in the shop, framed and bright in the list.
    EXPECT_TRUE(e.game().node(kPanel + "Buy/Items/9/buy_frame")->activeSelf());
    EXPECT_EQ(e.game().node(kPanel + "Buy/Items/9/sprite")->getComponent<Image>()->color,
              (Color{0.2f, 0.2f, 0.2f, 0.5f}));
    e.game().tap(kPanel + "TabList").stepFrames(1);
    EXPECT_TRUE(e.game().node(kPanel + "List/Items/9/buy_frame")->activeSelf());
    EXPECT_EQ(e.game().node(kPanel + "List/Items/9/sprite")->getComponent<Image>()->color,
              Color::white());
}

TEST(EquipScreen, TheWholeFramedCellTakesTheTapNotOnlyThePicture) {
    EquipGame e({.bp = 5});
    e.openEquip();
    e.game().tap(kPanel + "TabBuy").stepFrames(1);
    // Inside the cell, just outside the item picture.
    Node* cell = e.game().node(kPanel + "Buy/Items/9");
    const Rect r = screenRect(*cell);
    const Vec2 corner{r.x + 2, r.y + 2};
    ASSERT_FALSE(screenRect(*cell->child("sprite")).contains(corner));
    e.game().engine().pushPointer({PointerEvent::Kind::Down, corner});
    e.game().engine().pushPointer({PointerEvent::Kind::Up, corner});
    e.game().stepSeconds(0.3);
    EXPECT_EQ(e.game().node(kPanel + "Buy/BuyDesc")->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(e.text(kPanel + "Buy/BuyDesc/itemName"),
              e.main().records().itemData->items[9].itemname);
}

TEST(EquipScreen, PurchaseButtonIsOffWhileBpIsShort) {
    EquipGame e({.bp = 1, .equips = {{4, 2}}});
    e.openEquip();
    e.game().tap(kPanel + "TabBuy").stepFrames(1);
    e.game().tap(kPanel + "Buy/Items/7/sprite").stepSeconds(0.3);
    EXPECT_EQ(e.text(kPanel + "Buy/BuyDesc/itemPrise"), "必要BP : 3");
    EXPECT_FALSE(e.button(kPanel + "Buy/BuyDesc/BuyButton")->interactable);
    e.game().tap(kPanel + "Buy/BuyDesc/Cancel").stepSeconds(0.3);
    EXPECT_EQ(e.game().node(kPanel + "Buy/BuyDesc")->localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(e.data().bp, 1);
    EXPECT_EQ(e.status(7), 0);
}

TEST(EquipScreen, ListShowsOnlyOwnedItemsDetails) {
    EquipGame e({.equips = {{3, 1}}});
    e.openEquip();
    e.game().tap(kPanel + "List/Items/4/sprite").stepSeconds(0.3);  // not owned: dim, no details
    EXPECT_EQ(e.game().node(kPanel + "List/ItemDesc")->localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(e.game().node(kPanel + "List/Items/4/sprite")->getComponent<Image>()->color,
              (Color{0.2f, 0.2f, 0.2f, 0.5f}));
    e.game().tap(kPanel + "List/Items/3/sprite").stepSeconds(0.3);
    EXPECT_EQ(e.text(kPanel + "List/ItemDesc/itemDesc"),
              e.main().records().itemData->items[3].description);
    EXPECT_EQ(e.game().node(kPanel + "List/ItemDesc")->localScale, (Vec3{1, 1, 1}));
    e.game().tap(kPanel + "List/ItemDesc/OK").stepSeconds(0.3);
    EXPECT_EQ(e.game().node(kPanel + "List/ItemDesc")->localScale, (Vec3{0, 0, 0}));
}

TEST(ItemDrop, TwoItemsLeftGiveTwoCardsAndTheLastTicketGoesToTheList) {
    EquipGame e({.chests = 1, .equips = EquipGame::allBut({5, 40})});
    e.openEquip();
    e.game().tap(kPanel + "TabDraw").stepFrames(1);
    std::vector<int> cards = e.offered();
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{5, 40}));
    EXPECT_EQ(e.text(kPanel + "Draw/Tickets/Num"), "1");
    EXPECT_EQ(e.text("Canvas/MenuBar/EquipMenu/SwordButton/Badge/Count"), "x 1");
    e.take(40);
    EXPECT_EQ(e.status(40), 1);
    EXPECT_EQ(e.data().ChestNum, 0);
    EXPECT_EQ(e.savedUser().ChestNum, 0);
    EXPECT_EQ(e.text(kPanel + "Title"), "アイテム一覧");
    EXPECT_EQ(e.offered().size(), 2u);  // the old offer stays until the tab opens again
    EXPECT_FALSE(e.game().node("Canvas/MenuBar/EquipMenu/SwordButton/Badge")->activeSelf());
    // The next opening redraws: 40 is owned now.
    e.data().ChestNum = 1;
    e.game().tap(kPanel + "TabList").stepFrames(1);
    e.game().tap(kPanel + "TabDraw").stepFrames(1);
    EXPECT_EQ(e.offered(), (std::vector<int>{5}));
    EXPECT_EQ(e.drop().count, 1);
}

TEST(ItemDrop, BuyingAnOfferedItemRedrawsTheOffer) {
    EquipGame e({.bp = 1, .chests = 2});
    const std::vector<int> before = e.offered();
    ASSERT_EQ(before.size(), 3u);
    e.openEquip();
    e.buy(before[0]);
    EXPECT_EQ(e.status(before[0]), 2);
    e.game().tap(kPanel + "TabDraw").stepFrames(1);
    const std::vector<int> after = e.offered();
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(std::count(after.begin(), after.end(), before[0]), 0);
    // Taking one spends a ticket and offers three new items that are still free.
    e.take(after[1]);
    EXPECT_EQ(e.data().ChestNum, 1);
    EXPECT_EQ(e.status(after[1]), 1);
    for (int slot : e.offered()) EXPECT_EQ(e.status(slot), 0);
}

TEST(ItemDrop, ACardLeftFromAnOlderOfferSpendsNoTicketOnAnItemAlreadyOwned) {
    // The item of the first card is bought in the shop, or taken with a ticket; the card of
    // that older offer is then pressed again (what a stale card's button does).
    for (bool bought : {true, false}) {
        SCOPED_TRACE(bought ? "bought" : "taken");
        EquipGame e({.bp = 1, .chests = 2});
        const int slot = e.offered().at(0);
        e.openEquip();
        if (bought) {
            e.buy(slot);
        } else {
            e.game().tap(kPanel + "TabDraw").stepFrames(1);
            e.take(slot);
        }
        const int owned = bought ? 2 : 1, tickets = bought ? 2 : 1;
        ASSERT_EQ(e.status(slot), owned);
        e.drop().getItem(slot);
        e.game().stepFrames(1);
        EXPECT_EQ(e.status(slot), owned);  // a bought item stays bought
        EXPECT_EQ(e.data().ChestNum, tickets);
        EXPECT_EQ(e.savedUser().ChestNum, tickets);
    }
}

TEST(ItemDrop, EveryItemOwnedShowsNothingLeftAndKeepsTheTickets) {
    EquipGame e({.chests = 2, .equips = EquipGame::allBut({})});
    e.openEquip();
    e.game().tap(kPanel + "TabDraw").stepFrames(1);
    EXPECT_TRUE(e.offered().empty());
    EXPECT_TRUE(e.game().node(kPanel + "Draw/Nothing")->activeSelf());
    EXPECT_EQ(e.data().ChestNum, 2);
    EXPECT_EQ(e.drop().count, 0);
}

TEST(ItemDrop, ShuffleSwapsEveryPositionWithOneOfTheWholeList) {
    EquipGame e({});
    std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7};
    e.game().engine().random().seed(9);
    e.drop().Shuffle(v);
    // The same draws by hand: position p swaps with range(0, 8).
    std::vector<int> w{0, 1, 2, 3, 4, 5, 6, 7};
    e.game().engine().random().seed(9);
    for (int p = 0; p < 8; ++p) std::swap(w[p], w[e.game().engine().random().range(0, 8)]);
    EXPECT_EQ(v, w);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ItemEffects, TakenAndBoughtItemsReachTheRollAndTheGold) {
    // Everything bought but slots 0, 7 and 9: the drop offers exactly those three. Each kind
    // is then owned in all four tiers: die 1 x4 four times, every face die x15/10 four times,
    // hands x5 four times, the gold x12/10 only once.
    EquipGame e({.bp = 91 + 93, .chests = 1, .equips = EquipGame::allBut({0, 7, 9})});
    BattleHold hold = e.main().holdBattle();
    e.openEquip();
    e.game().tap(kPanel + "TabDraw").stepFrames(1);
    e.take(0);
    e.buy(7);
    e.buy(9);
    EXPECT_EQ(e.status(0), 1);
    EXPECT_EQ(e.status(7), 2);
    EXPECT_EQ(e.status(9), 2);
    EXPECT_EQ(e.data().bp, 0);  // 45 bought: 91, then 93
    e.game().tap(kPanel + "Close").stepFrames(1);
    hold.release();

    const auto r = e.rollTiming();
    BigInteger die = BigInteger(r.face) * e.main().formulas.Dice_Multi[0] * 256;
    for (int i = 0; i < 4; ++i) die = die * 15 / 10;
    EXPECT_EQ(e.main().getHandMulti(0), BigInteger(100 * 625));
    EXPECT_EQ(r.total, e.main().getDigit(die * 625, 0));

    Monster& m = e.g.monster();
    hold = e.main().holdBattle();
    e.game().stepFrames(1);
    const BigInteger before = e.data().gold;
    const BigInteger base = m.gold;
    m.isDamage = true;
    m.HitEffectComplete(m.hp, Hand::none);
    e.game().stepSeconds(1.0);
    EXPECT_EQ(e.data().gold - before, base * 12 / 10);
}

TEST(ItemEffects, TimingItemsShortenTheRollAndTheBounce) {
    EquipGame e({.bp = 4, .equips = {{8, 1}, {20, 1}}});
    BattleHold hold = e.main().holdBattle();
    e.openEquip();
    e.buy(10);
    e.buy(22);
    e.game().tap(kPanel + "Close").stepFrames(1);
    hold.release();
    const auto r = e.rollTiming();
    EXPECT_NEAR(r.interval, 4.0 * 0.8 * 0.8, 1.5 / 60);
    EXPECT_NEAR(r.bounce, 1.0 * 0.8 * 0.8, 1.5 / 60);
}

TEST(ItemEffects, DimensionResetReturnsDroppedItemsToThePool) {
    EquipGame e({.equips = {{3, 1}, {4, 2}}});
    e.data().dim_val = 100;
    e.main().ShowDimengeonResetAlert();
    e.game().stepFrames(1);
    e.game().tap("Canvas/DimengeonResetAlert/Panel/Yes");
    e.game().stepSeconds(2.0);
    GameMain& m = *GameMain::find(e.game().engine());
    EXPECT_EQ(m.records().equip->Equips[3].status, 0);
    EXPECT_EQ(m.records().equip->Equips[4].status, 2);
    itemDrop& d = *e.game().node(kPanel + "Draw")->getComponent<itemDrop>();
    std::vector<int> pool = d.CreateDropList();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 3), 1);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), 4), 0);
}

TEST(AutoPlayerEquipment, TakesEveryChestAndSpendsBpOnItemsFirst) {
    EquipGame e({.bp = 1 + 3 + 2, .chests = 2});
    e.game().engine().find("Canvas")->addComponent<AutoPlayer>();
    e.game().stepSeconds(10);
    EXPECT_EQ(e.data().ChestNum, 0);
    int dropped = 0, bought = 0;
    for (const Equip& q : e.main().records().equip->Equips) {
        dropped += q.status == 1;
        bought += q.status == 2;
    }
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(bought, 2);                // 1 and 3 BP; the 2 left are saved for the next item (5)
    EXPECT_EQ(e.status(9), 2);           // every hand x5 comes first
    EXPECT_EQ(e.data().BPShopLv[6], 0);  // +5 % for 2 BP is worth less than x5 for 5
    EXPECT_EQ(e.data().bp, 2);
}
