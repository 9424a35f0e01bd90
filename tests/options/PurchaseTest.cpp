// BP packs bought in the sandbox store: credited once per transaction, also when the game is
// killed between the store's report and the save, or between the save and the store's finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "options/Purchasing.h"
#include "services/StoreService.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {

const std::string kP = "Canvas/Panels/Purchase";

// The store's file as a killed process leaves it: the purchase kept, not yet finished.
void storeHolds(const std::filesystem::path& dataDir, const std::string& txn,
                const std::string& product) {
    nlohmann::json j = {{"sequence", 1},
                        {"pending", {{{"transaction", txn}, {"product", product}}}}};
    std::ofstream(dataDir / "SandboxStore.json") << j.dump();
}

std::unique_ptr<SceneGame> start(std::function<void(SaveStore&)> prepare,
                                 const std::filesystem::path& dir,
                                 std::function<void(const std::filesystem::path&)> before = {}) {
    HeadlessGame::Config c;
    c.dataDir = dir;
    if (before) before(dir);
    auto g = std::make_unique<SceneGame>(std::move(prepare), c);
    g->enterBattle();
    g->game.stepFrames(2);
    return g;
}

int bpOnDisk(SceneGame& g) {
    g.main().context->store->flush();
    UserData u(g.main().context->store.get());
    u.LoadUserData();
    return u.bp;
}

class Purchase : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("purchase-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(Purchase, TheThirdPackCreditsFiftyOnceAfterConfirmation) {
    auto g = start({}, dir);
    int bp = g->data().bp;
    g->game.tap("Canvas/MenuBar/BuyBPPlus");
    ASSERT_TRUE(panelIsOpen(g->game.node(kP)));
    EXPECT_EQ(g->game.textAt(kP + "/Pack2/Title"), "BP 50個");
    g->game.tap(kP + "/Pack2/Buy");
    g->game.stepSeconds(0.3);
    ASSERT_NE(g->game.node("StoreConfirm"), nullptr);
    EXPECT_EQ(g->data().bp, bp);  // nothing before the player confirms
    int coins = g->sounds("getcoin");
    g->game.tap("StoreConfirm/Panel/Buy");
    EXPECT_EQ(g->data().bp, bp + 50);
    EXPECT_EQ(g->sounds("getcoin"), coins + 1);
    EXPECT_EQ(bpOnDisk(*g), bp + 50);
    EXPECT_TRUE(StoreService::find(g->game.engine())->unfinished().empty());
    // A cancelled dialog buys nothing; closing the panel changes nothing.
    g->game.tap(kP + "/Pack0/Buy");
    g->game.stepSeconds(0.3);
    g->game.tap("StoreConfirm/Panel/Cancel");
    g->game.tap(kP + "/Close");
    EXPECT_EQ(g->data().bp, bp + 50);
    // Reported again (a retry): the ledger knows it.
    auto* shop = g->game.node(kP)->getComponent<Purchasing>();
    std::string ledger = g->data().PurchaseLedger;
    ASSERT_FALSE(ledger.empty());
    shop->onPurchaseComplete(StoreTransaction{ledger, "dicebattle.bp50"});
    EXPECT_EQ(g->data().bp, bp + 50);
    // Unknown products credit nothing.
    EXPECT_FALSE(shop->onPurchaseComplete(std::string("dicebattle.bp1000")));
    EXPECT_EQ(g->data().bp, bp + 50);
}

TEST_F(Purchase, KilledBetweenTheReportAndTheSaveCreditsAtTheNextStart) {
    // The store kept the purchase, the game never saved its credit.
    auto g = start({}, dir, [](const auto& d) { storeHolds(d, "sandbox-1-1", "dicebattle.bp25"); });
    EXPECT_EQ(g->data().bp, 2 + 25);  // the first start's login bonus and the pack
    EXPECT_EQ(bpOnDisk(*g), 27);
    EXPECT_TRUE(StoreService::find(g->game.engine())->unfinished().empty());
    g.reset();
    auto again = start({}, dir);
    EXPECT_EQ(again->data().bp, 27);  // never twice
}

TEST_F(Purchase, KilledBetweenTheSaveAndTheFinishCreditsNothingMore) {
    auto g = start(
        [](SaveStore& s) {
            UserData u(&s);
            u.bp = 125;
            u.PurchaseLedger = "sandbox-9-8,sandbox-9-9";
            u.LastLoginDate = *DateTime::parseIso("2026-01-01 11:00:00");
            u.SaveUserData();
        },
        dir, [](const auto& d) { storeHolds(d, "sandbox-9-9", "dicebattle.bp100"); });
    EXPECT_EQ(g->data().bp, 125);
    EXPECT_TRUE(StoreService::find(g->game.engine())->unfinished().empty());
    EXPECT_EQ(ledgerAdd("a,b,c", "d", 3), "b,c,d");
    EXPECT_TRUE(ledgerHas("a,bb,c", "bb"));
    EXPECT_FALSE(ledgerHas("a,bb,c", "b"));
}

TEST_F(Purchase, ASaveThatFailsLeavesThePurchaseWithTheStoreUntilTheNextStart) {
    auto g = start({}, dir);
    const int bp = bpOnDisk(*g);
    // The player record cannot be written: something that is no file stands where its new
    // file goes.
    std::filesystem::create_directories(dir / "Data" / "UserData.tmp" / "x");
    g->game.tap("Canvas/MenuBar/BuyBPPlus");
    g->game.tap(kP + "/Pack0/Buy");
    g->game.stepSeconds(0.3);
    g->game.tap("StoreConfirm/Panel/Buy");
    EXPECT_EQ(g->data().bp, bp + 10);
    ASSERT_EQ(StoreService::find(g->game.engine())->unfinished().size(), 1u);
    EXPECT_TRUE(g->game.log().contains("the credit could not be saved"));
    // Killed here: the next start finds the purchase still with the store and credits it once.
    std::filesystem::copy(dir, dir.string() + "-killed", std::filesystem::copy_options::recursive);
    g.reset();
    std::filesystem::remove_all(dir);
    std::filesystem::rename(dir.string() + "-killed", dir);
    std::filesystem::remove_all(dir / "Data" / "UserData.tmp");
    auto again = start({}, dir);
    EXPECT_EQ(again->data().bp, bp + 10);
    EXPECT_EQ(bpOnDisk(*again), bp + 10);
    EXPECT_TRUE(StoreService::find(again->game.engine())->unfinished().empty());
}

TEST_F(Purchase, TwoPurchasesInOneSecondWithoutTheStoresFileAreBothCredited) {
    auto buy = [](SceneGame& g) {
        g.game.tap("Canvas/MenuBar/BuyBPPlus");
        g.game.tap(kP + "/Pack0/Buy");
        g.game.stepSeconds(0.3);
        g.game.tap("StoreConfirm/Panel/Buy");
    };
    auto g = start({}, dir);
    const int bp = g->data().bp;
    buy(*g);
    g.reset();
    std::filesystem::remove(dir / "SandboxStore.json");  // lost: its sequence starts again
    auto again = start({}, dir);                         // the same clock second
    buy(*again);
    EXPECT_EQ(again->data().bp, bp + 20);
    EXPECT_EQ(bpOnDisk(*again), bp + 20);
}

TEST_F(Purchase, ADismissedNoticeStaysHidden) {
    auto g = start({}, dir);
    g->game.tap("Canvas/MenuBar/BuyBPPlus");
    g->game.tap(kP + "/Message/OK");
    EXPECT_TRUE(g->data().HidePurchasingMessage);
    g.reset();
    auto again = start({}, dir);
    EXPECT_FALSE(again->game.node(kP + "/Message")->activeSelf());
}
