// The transfer panel pressed as a player would: copy on one device, paste, refuse a bad text,
// confirm on another device; the restored game comes back through the title and plays on.
#include <gtest/gtest.h>

#include "options/SaveTransferPanel.h"
#include "platform/Clipboard.h"
#include "save/CollectionRecords.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {

const char* const kPanel = "Canvas/Panels/SaveTransfer";

std::string path(const char* rest) { return std::string(kPanel) + "/" + rest; }

void press(SceneGame& g, const std::string& p) {
    ASSERT_NE(g.game.node(p), nullptr) << p;
    g.game.tap(p);
    g.game.stepFrames(1);
}

SaveTransferPanel& panel(SceneGame& g) {
    return *g.game.node(kPanel)->getComponent<SaveTransferPanel>();
}

TEST(SaveTransferPanel, CopyOnOneDevicePasteOnAnotherAndPlayOn) {
    std::string carried;
    {
        SceneGame a([](SaveStore& s) {
            UserData u(&s);
            u.stage = 3;
            u.stageMax = 3;
            u.gold = 123456789;
            u.totalDestroyMonster = 393;
            u.showTutorial = 2;
            u.SaveUserData();
            StoryData t(&s);
            t.story_reads.assign(12, true);
            t.SaveStoryRead();
        });
        a.enterBattle().closeLoginBonus();
        press(a, "Canvas/MenuBar/OptionButton");
        press(a, "Canvas/Panels/Options/TransferButton");
        EXPECT_TRUE(panelIsOpen(a.game.node(kPanel)));
        press(a, path("Export/Copy"));
        carried = clipboard().text().value_or("");
        EXPECT_EQ(carried, panel(a).exported());
        EXPECT_TRUE(carried.starts_with("DICEBATTLE-SAVE 1\n"));
    }

    SceneGame b;
    b.enterBattle().closeLoginBonus();
    press(b, "Canvas/MenuBar/OptionButton");
    press(b, "Canvas/Panels/Options/TransferButton");
    // A damaged text is refused before any confirmation.
    clipboard().setText(carried.substr(0, carried.size() / 2));
    press(b, path("Import/Paste"));
    press(b, path("Import/Load"));
    EXPECT_FALSE(panel(b).confirmShown());
    EXPECT_NE(b.game.textAt(path("Message")).find("壊れて"), std::string::npos);
    EXPECT_EQ(b.main().records().data->stage, 1);

    clipboard().setText(carried);
    press(b, path("Import/Paste"));
    press(b, path("Import/Load"));
    ASSERT_TRUE(panel(b).confirmShown());
    press(b, path("Confirm/Panel/No"));  // changing one's mind changes nothing
    EXPECT_FALSE(panel(b).confirmShown());
    press(b, path("Import/Load"));
    press(b, path("Confirm/Panel/Yes"));
    b.game.stepSeconds(2);  // the fade back to the title
    ASSERT_NE(b.game.node("TitleCanvas"), nullptr);
    b.enterBattle().closeLoginBonus();
    EXPECT_EQ(b.main().records().data->stage, 3);
    EXPECT_EQ(b.main().records().data->totalDestroyMonster, 393);
    const int defeats = b.main().records().data->totalDestroyMonster;
    b.game.stepSeconds(60);
    EXPECT_GT(b.main().records().data->totalDestroyMonster, defeats);  // the restored game plays on
}

}  // namespace
