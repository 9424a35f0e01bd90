// A purchase puts the gold paid on disk in the same frame as what it bought, so a kill right
// after it never keeps the levels and gives the gold back.
#include "PanelScene.h"

namespace {

using PurchaseSave = PanelScene;

TEST_F(PurchaseSave, DieLevelsAndTheGoldPaidReachTheDiskTogether) {
    setDie(0, 5);
    gold() = 1000000;
    main->records().data->SaveUserData();
    store().flush();
    for (int step : {0, 2, 3}) {
        SCOPED_TRACE(step);
        diceStep(step);
        pressDie(0);
        store().flush();  // the writer is idle again: what the frame queued is on disk
        EXPECT_EQ(savedDice().dices[0].lv, die(0).lv);
        EXPECT_EQ(savedUser().gold, gold());
    }
    EXPECT_GT(die(0).lv, 7);
}

TEST_F(PurchaseSave, HandLevelAndTheGoldPaidReachTheDiskTogether) {
    gold() = 1000000;
    pressHand(1);
    store().flush();
    EXPECT_EQ(savedUser().HandLv[1], 2);
    EXPECT_EQ(savedUser().gold, gold());
}

}  // namespace
