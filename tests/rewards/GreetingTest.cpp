// Login bonus and return bonus, driven by the record's dates and the clock of the scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "rewards/LoginBonus.h"
#include "rewards/ReturnBonus.h"
#include "tests/scene/SceneFixture.h"
#include "ui/Panel.h"

namespace {

DateTime at(const char* iso) { return *DateTime::parseIso(iso); }

struct Visit {
    const char* name;
    std::optional<DateTime> last;  // nullopt: never logged in
    int cont, total;
    const char* now;
    int bp;      // paid by the login bonus
    bool panel;  // the panel opened
    int contAfter, totalAfter;
};

// A battle started at `now` on a record last seen at `last`, without story or tutorial.
std::unique_ptr<SceneGame> visit(std::optional<DateTime> last, int cont, int total, const char* now,
                                 int stage = 1) {
    HeadlessGame::Config c;
    c.clockStart = at(now);
    return std::make_unique<SceneGame>(
        [=](SaveStore& s) {
            UserData d(&s);
            d.showTutorial = 1;
            if (last) d.LastLoginDate = *last;
            d.ContinueLogin = cont;
            d.TotalLogin = total;
            d.stage = stage;
            d.SaveUserData();
            StoryData story(&s);
            story.LoadStoryRead();
            story.story_reads[0] = true;  // the opening story was read
            story.SaveStoryRead();
        },
        c);
}

int stamped(SceneGame& g, const char* ladder) {
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        Node* c = g.game.node(std::string("UICanvas/LoginBonus/") + ladder + "/Slot" +
                              std::to_string(i) + "/check");
        if (c && c->activeSelf()) ++n;
    }
    return n;
}

// BP paid by the goals unlocked so far (a long absence's return gold can reach one).
int achievmentBP(SceneGame& g) {
    int bp = 0;
    const auto& list = g.main().achievment_master->achievments;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (g.main().achievmentData->held(static_cast<int>(i))) bp += list[i].bp;
    return bp;
}

}  // namespace

TEST(LoginBonus, PaysOncePerCalendarDayOnBothLadders) {
    const Visit cases[] = {
        {"first start", std::nullopt, 0, 0, "2026-03-01 12:00:00", 2, true, 1, 1},
        {"same day", at("2026-03-01 08:00:00"), 3, 4, "2026-03-01 22:00:00", 0, false, 3, 4},
        {"23:50 to 00:10", at("2026-03-01 23:50:00"), 2, 2, "2026-03-02 00:10:00", 3 + 3, true, 3,
         3},
        {"seventh day", at("2026-03-01 20:00:00"), 6, 2, "2026-03-02 09:00:00", 18 + 3, true, 0, 3},
        {"missed a day", at("2026-03-01 20:00:00"), 4, 5, "2026-03-03 09:00:00", 1 + 8, true, 1, 6},
        {"clock set back", at("2026-03-05 10:00:00"), 2, 2, "2026-03-01 10:00:00", 0, false, 2, 2},
    };
    for (const Visit& v : cases) {
        SCOPED_TRACE(v.name);
        auto game = visit(v.last, v.cont, v.total, v.now);
        SceneGame& g = *game;
        g.game.loadScene("MainGame");
        g.game.stepSeconds(2);
        Node* panel = g.game.node("UICanvas/LoginBonus");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeSelf() && panelIsOpen(panel), v.panel);
        const int goals = achievmentBP(g);
        EXPECT_EQ(g.data().bp - goals, v.bp);
        EXPECT_EQ(g.data().ContinueLogin, v.contAfter);
        EXPECT_EQ(g.data().TotalLogin, v.totalAfter);
        EXPECT_GE(g.data().bp, 0);
        if (v.panel) {
            // The stamps show the steps reached, today's included; "getcoin" greets the day.
            int contBefore = v.cont;
            if (v.last && LoginBonus::calendarDays(*v.last, at(v.now)) >= 2) contBefore = 0;
            EXPECT_EQ(stamped(g, "Continue"), contBefore + 1);
            EXPECT_EQ(stamped(g, "Total"), v.total + 1);
            EXPECT_GE(g.sounds("getcoin"), 1);
            EXPECT_EQ(g.game.textAt("UICanvas/LoginBonus/Reward"), "BP +" + std::to_string(v.bp));
            g.game.tap("UICanvas/LoginBonus/OK");
            EXPECT_FALSE(panel->activeSelf());
        }
        // A clock set back never moves the last login back, so no day is paid twice.
        if (v.last) {
            EXPECT_GE(g.data().LastLoginDate, *v.last);
        }
        // What was paid is on disk at once.
        g.main().context->store->flush();
        UserData onDisk(g.main().context->store.get());
        onDisk.LoadUserData();
        EXPECT_EQ(onDisk.bp - goals, v.bp);
    }
}

TEST(ReturnBonus, PaysSixTenthsOfTheMonsterGoldPerTenMinutesAway) {
    struct Case {
        const char* name;
        const char* now;
        std::int64_t steps;  // of ten minutes; -1: nothing at all
    } cases[] = {
        {"nine minutes", "2026-03-01 10:09:00", 0},
        {"25 minutes", "2026-03-01 10:25:00", 2},
        {"a week", "2026-03-08 10:00:00", 1008},
        {"clock set back", "2026-03-01 09:00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = visit(at("2026-03-01 10:00:00"), 0, 0, c.now, 40);
        SceneGame& g = *game;
        g.game.loadScene("MainGame");
        g.game.stepFrames(2);
        BigInteger expected =
            g.main().getMonsterGold(40) * BigInteger(static_cast<long>(c.steps)) * 6 / 10;
        EXPECT_EQ(g.data().gold, expected);
        EXPECT_EQ(g.data().totalGold, expected);
        EXPECT_EQ(g.data().thisGameGold, BigInteger(0));  // not the run's gold
        Node* popup = g.main().returnBonus;
        if (c.steps == 0) {
            EXPECT_EQ(popup, nullptr);
            continue;
        }
        ASSERT_NE(popup, nullptr);
        Node* info = popup->findDescendant("info");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getComponent<Text>()->text, "+" + g.main().getDigit(expected, 0) + "G");
        // It stays in front of what opens after it (the login panel), then goes.
        g.game.stepSeconds(1);
        EXPECT_EQ(popup->parent()->children().back().get(), popup);
        g.game.stepSeconds(3.5);
        EXPECT_EQ(g.main().returnBonus, nullptr);
        EXPECT_EQ(g.game.node("UICanvas/AchievmentGet"), nullptr);
    }
    EXPECT_EQ(WelcomeBack::amountFor(BigInteger(1000), 599), BigInteger(0));
    EXPECT_EQ(WelcomeBack::amountFor(BigInteger(1000), 1199), BigInteger(600));
}
