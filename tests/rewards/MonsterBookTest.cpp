// The monster book: where it opens, paging both ways round the 182-stage cycle, silhouettes
// of monsters not yet reached and defeat counts summed over every lap.
#include <gtest/gtest.h>

#include "rewards/monsterBook.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {

constexpr const char* kBook = "Canvas/Panels/MonsterBook";

// The returned function holds both numbers by value, so it can run after this call has ended. It
// loads before it saves, changing only the two stage fields of what was loaded.
std::function<void(SaveStore&)> atStage(int stage, int stageMax) {
    return [stage, stageMax](SaveStore& s) {
        UserData d(&s);
        d.LoadUserData();
        d.stage = stage;
        d.stageMax = stageMax;
        d.SaveUserData();
    };
}

// A path below the book (appended, not concatenated: keeps GCC's -Wrestrict quiet).
std::string at(const char* below) {
    std::string p = kBook;
    p += '/';
    p += below;
    return p;
}

// Every call looks its node up again by path, so nothing here goes stale when the panel redraws;
// only the SceneGame must outlive it.
struct Book {
    SceneGame& g;
    monsterBook& book() { return *g.game.node(kBook)->getComponent<monsterBook>(); }
    std::string text(const char* path) { return g.game.textAt(at(path)); }
    std::string name() { return text("monName"); }
    std::string stage() { return text("monStageRow/monStage"); }
    std::string defeats() { return text("monNumRow/monNum"); }
    std::string hp() { return text("monHPRow/monHP"); }
    std::string gold() { return text("monGoldRow/monGold"); }
    // The tests read only red: 1 is a picture shown in full, 0 a black silhouette.
    Color tint() { return g.game.node(at("PictureFrame/Image"))->getComponent<Image>()->color; }
    void open() {
        g.game.tap("Canvas/MenuBar/MonsterBookButton");
        g.game.stepFrames(1);
    }
    // Jumps straight to a position and redraws, without the buttons and their click sound.
    void page(int index) {
        book().index = index;
        book().ReadMonster();
    }
};

}  // namespace

TEST(MonsterBook, OpensOnTheFirstMonsterAtStageOneShownInFull) {
    SceneGame g;
    g.enterBattle();
    Book b{g};
    b.open();
    EXPECT_TRUE(panelIsOpen(g.game.node(kBook)));
    EXPECT_EQ(b.book().index, 0);
    const MonsterEntry& first = g.main().records().monster->monsters[0];
    EXPECT_EQ(b.name(), first.monName);
    EXPECT_EQ(b.stage(), "1");
    // Positions count from zero, so 0 here is the monster of stage 1.
    EXPECT_EQ(b.hp(), g.main().getDigit(g.main().getMonsterHP(0), 0));
    EXPECT_EQ(b.gold(), g.main().getDigit(g.main().getMonsterGold(0), 0));
    EXPECT_EQ(b.text("InfoBack/monInfo"), first.info);
    EXPECT_EQ(b.tint().r, 1.0f);
    g.game.tap(at("Close"));
    g.game.stepFrames(1);
    EXPECT_FALSE(panelIsOpen(g.game.node(kBook)));
}

TEST(MonsterBook, PagingBackStopsAtZeroSilentlyAndForwardWrapsAfter182) {
    SceneGame g(atStage(183, 183));
    g.enterBattle();
    Book b{g};
    b.open();
    // The book opens at stage less one: 183 gives 182, and 182 modulo 182 is entry 0, labelled
    // stage 1.
    EXPECT_EQ(b.book().index, 182);  // the first monster again, with stage 1's HP and gold
    EXPECT_EQ(b.name(), g.main().records().monster->monsters[0].monName);
    EXPECT_EQ(b.stage(), "1");
    EXPECT_EQ(b.hp(), g.main().getDigit(g.main().getMonsterHP(0), 0));

    b.page(0);
    // Counted after opening the book, so that tap is not part of the comparisons below.
    int clicks = g.sounds("button");
    g.game.tap(at("Prev"));
    g.game.stepFrames(1);
    EXPECT_EQ(b.book().index, 0);
    EXPECT_EQ(g.sounds("button"), clicks);

    b.page(181);
    EXPECT_EQ(b.stage(), "182");
    g.game.tap(at("Next"));
    g.game.stepFrames(1);
    EXPECT_EQ(b.book().index, 182);
    EXPECT_EQ(b.stage(), "1");
    // The one added click is from Next; Prev at zero and the direct jump to 181 gave none.
    EXPECT_EQ(g.sounds("button"), clicks + 1);
    g.game.tap(at("Prev"));
    g.game.stepFrames(1);
    EXPECT_EQ(b.stage(), "182");
}

TEST(MonsterBook, MonstersNotYetReachedAreBlackSilhouettes) {
    SceneGame g(atStage(5, 5));
    g.enterBattle();
    Book b{g};
    b.open();
    EXPECT_EQ(b.stage(), "5");
    EXPECT_NE(b.name(), "???");  // stage 5 itself is reached
    // Reaching stage 5 uncovers entries 0 to 4. Position 187 is 182 + 5, so it is entry 5 again
    // and stays hidden on the second lap too.
    for (int page : {5, 100, 181, 187}) {
        b.page(page);
        EXPECT_EQ(b.name(), "???") << page;
        EXPECT_EQ(b.defeats(), "0") << page;
        EXPECT_EQ(b.hp(), "0") << page;
        EXPECT_EQ(b.gold(), "0") << page;
        EXPECT_EQ(b.text("InfoBack/monInfo"), "???") << page;
        EXPECT_EQ(b.tint().r, 0.0f) << page;
    }
    b.page(187);
    EXPECT_EQ(b.stage(), "6");
    b.page(186);  // entry 4, reached
    EXPECT_EQ(b.stage(), "5");
    EXPECT_EQ(b.tint().r, 1.0f);
}

TEST(MonsterBook, DefeatsOfTheSameMonsterAddUpOverEveryLap) {
    // Stage 400 lies beyond two whole laps (364), so every entry is reached and a "0" below is a
    // real count, not a hidden page's.
    SceneGame g(atStage(400, 400));
    g.enterBattle();
    auto& list = g.monster().destroyMonster->DestroyList;
    // 370 slots hold two laps and the first six entries of a third, so 3 + 364 = 367 is in range.
    list.assign(370, 0);
    list[3] = 2;
    list[3 + 182] = 5;
    list[3 + 364] = 1;
    // A neighbour's count, which would spoil the sum if it were off by one entry.
    list[4] = 9;
    Book b{g};
    b.open();
    b.page(3);
    EXPECT_EQ(b.defeats(), "8");
    b.page(3 + 182);
    EXPECT_EQ(b.defeats(), "8");
    // Entry 5 sits at 5, 187 and 369, all zero, and 369 is the last slot; one lap on, 551 is
    // outside the list.
    b.page(5);  // positions past the end of the list count nothing
    EXPECT_EQ(b.defeats(), "0");
}
