// Login bonus and return bonus, driven by the record's dates and the clock of the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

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
    const auto& list = g.main().records().achievment_master->achievments;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (g.main().records().achievmentData->held(static_cast<int>(i))) bp += list[i].bp;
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
        {"clock set back a day", at("2026-03-05 10:00:00"), 2, 2, "2026-03-04 22:00:00", 0, false,
         2, 2},
    };
    for (const Visit& v : cases) {
        SCOPED_TRACE(v.name);
        auto game = visit(v.last, v.cont, v.total, v.now);
        SceneGame& g = *game;
        g.game.loadScene("MainGame");
        g.game.stepSeconds(5);  // the return bonus first, then the login panel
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
        {"a year: a week's worth", "2027-03-01 10:00:00", 1008},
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
        WelcomeBack* welcome = g.game.node("Canvas")->getComponent<WelcomeBack>();
        Node* popup = welcome->returnBonus;
        if (c.steps == 0) {
            EXPECT_EQ(popup, nullptr);
            continue;
        }
        ASSERT_NE(popup, nullptr);
        Node* info = popup->findDescendant("info");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getComponent<Text>()->text, "+" + g.main().getDigit(expected, 0) + "G");
        // The login panel waits until the pop-up has gone: one after the other, never one
        // over the other.
        g.game.stepSeconds(1);
        EXPECT_EQ(popup->parent()->children().back().get(), popup);
        EXPECT_EQ(g.game.node("UICanvas/LoginBonus"), nullptr);
        g.game.stepSeconds(3.5);
        EXPECT_EQ(welcome->returnBonus, nullptr);
        EXPECT_NE(g.game.node("UICanvas/LoginBonus"), nullptr);
        EXPECT_EQ(g.game.node("UICanvas/AchievmentGet"), nullptr);
    }
    EXPECT_EQ(WelcomeBack::amountFor(BigInteger(1000), 599), BigInteger(0));
    EXPECT_EQ(WelcomeBack::amountFor(BigInteger(1000), 1199), BigInteger(600));
}

namespace {

// One player's days with the game: starts, play across midnight, pauses, quits and kills, all
// on one data folder. A kill leaves the files as they were on disk (no pause or quit hook).
struct Step {
    enum Kind { Start, Play, Pause, Quit, Kill } kind;
    const char* at;
    int bp = 0;         // login BP paid by this step
    bool gold = false;  // a return bonus paid by this step
};

class Journey {
public:
    explicit Journey(std::optional<DateTime> last) : root_(makeRoot()), dir_(root_ / "start") {
        HeadlessGame::Config c;
        c.dataDir = dir_;
        SceneGame prepared(
            [=](SaveStore& s) {
                UserData d(&s);
                d.showTutorial = 1;
                if (last) d.LastLoginDate = d.LoginBonusDate = *last;
                d.SaveUserData();
                StoryData story(&s);
                story.LoadStoryRead();
                story.story_reads[0] = true;
                story.SaveStoryRead();
            },
            c);
    }
    ~Journey() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void run(const Step& st) {
        SCOPED_TRACE(st.at);
        const DateTime when = at(st.at);
        switch (st.kind) {
            case Step::Start: {
                HeadlessGame::Config c;
                c.dataDir = dir_;
                c.clockStart = when;
                game_ = std::make_unique<SceneGame>(std::function<void(SaveStore&)>{}, c);
                mark();
                game_->game.loadScene("MainGame");
                game_->game.stepSeconds(5);
                break;
            }
            case Step::Play:
                jumpTo(when);
                game_->game.stepSeconds(2);
                break;
            case Step::Pause:
                jumpTo(when);
                game_->game.engine().applicationPause(true);
                break;
            case Step::Quit:
                // No frame runs at the new time: a day that begins here is not seen by play.
                jumpTo(when);
                game_.reset();
                return;
            case Step::Kill: {
                gameContext(game_->game.engine())->store->flush();
                auto next = root_ / ("kill" + std::to_string(++kills_));
                copyData(dir_, next);
                game_->game.engine().applicationQuit();  // into the old folder, not used again
                game_.reset();
                dir_ = next;
                return;
            }
        }
        SceneGame& g = *game_;
        const int goals = achievmentBP(g);
        EXPECT_EQ(g.data().bp - goals - bpMark_, st.bp);
        EXPECT_EQ(g.data().gold > goldMark_, st.gold);
        game_->closeLoginBonus();
        bpMark_ = g.data().bp - achievmentBP(g);
        goldMark_ = g.data().gold;
    }

private:
    static std::filesystem::path makeRoot() {
        auto p = std::filesystem::temp_directory_path() /
                 ("journey-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(p);
        return p;
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    static void copyData(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::remove_all(to);
        std::filesystem::create_directories(to);
        std::filesystem::copy(from / "Data", to / "Data", std::filesystem::copy_options::recursive);
    }
    // What the record held when this start began, so each step's payments stand alone.
    void mark() {
        SaveStore store(dir_, game_->cipher(), &game_->game.log());
        UserData d(&store);
        d.LoadUserData();
        bpMark_ = d.bp - heldGoalBP(store);
        goldMark_ = d.gold;
    }
    int heldGoalBP(SaveStore& store) {
        const auto& list = gameContext(game_->game.engine())->achievments.achievments;
        AchievmentData a(&store, static_cast<int>(list.size()));
        a.LoadAchievment();
        int bp = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (a.held(static_cast<int>(i))) bp += list[i].bp;
        return bp;
    }
    void jumpTo(const DateTime& when) {
        game_->game.gameClock().jump(static_cast<double>(when - game_->game.clock().now()));
    }

    std::filesystem::path root_, dir_;
    std::unique_ptr<SceneGame> game_;
    int kills_ = 0;
    int bpMark_ = 0;
    BigInteger goldMark_ = 0;
};

}  // namespace

TEST(LoginBonus, EveryRealDayIsPaidOnceAcrossStartsQuitsAndKills) {
    using S = Step;
    struct Case {
        const char* name;
        std::optional<DateTime> last;  // LastLoginDate and the day last paid
        std::vector<Step> steps;
    } cases[] = {
        {"a day begins during play",
         at("2026-03-08 20:00:00"),
         {{S::Start, "2026-03-09 23:55:00", 1 + 1, true},
          {S::Play, "2026-03-10 00:00:30", 2 + 2},
          {S::Quit, "2026-03-10 00:05:00"},
          {S::Start, "2026-03-10 08:00:00", 0, true}}},
        {"a day reached by the quit alone",
         at("2026-03-08 20:00:00"),
         {{S::Start, "2026-03-09 23:55:00", 1 + 1, true},
          {S::Quit, "2026-03-10 00:05:00"},
          {S::Start, "2026-03-10 08:00:00", 2 + 2, true},
          {S::Quit, "2026-03-10 09:00:00"},
          {S::Start, "2026-03-10 21:00:00", 0, true}}},
        {"a record dated years ahead",
         at("2030-01-01 00:00:00"),
         {{S::Start, "2026-03-10 09:00:00", 0, false},
          {S::Quit, "2026-03-10 20:00:00"},
          {S::Start, "2026-03-11 09:00:00", 1 + 1, true},
          {S::Quit, "2026-03-11 10:00:00"},
          {S::Start, "2026-03-20 09:00:00", 1 + 2, true}}},
        {"a clock set back and forth",
         at("2026-03-05 10:00:00"),
         {{S::Start, "2026-03-05 11:00:00", 0, true},
          {S::Quit, "2026-03-05 11:30:00"},
          {S::Start, "2026-03-04 23:00:00", 0, false},
          {S::Quit, "2026-03-04 23:30:00"},
          {S::Start, "2026-03-05 12:00:00", 0, true},
          {S::Quit, "2026-03-05 12:05:00"},
          {S::Start, "2026-03-06 12:00:00", 1 + 1, true}}},
        // The return bonus once per absence: what it paid is measured from, on disk with the
        // gold, so a kill and a start at the same moment pay nothing again.
        {"killed after the return bonus",
         at("2026-03-01 10:00:00"),
         {{S::Start, "2026-03-01 12:00:00", 0, true},
          {S::Kill, "2026-03-01 12:00:00"},
          {S::Start, "2026-03-01 12:00:00", 0, false},
          {S::Kill, "2026-03-01 12:00:00"},
          {S::Start, "2026-03-01 12:00:00", 0, false}}},
        {"killed in the background",
         at("2026-03-01 10:00:00"),
         {{S::Start, "2026-03-01 10:05:00", 0, false},
          {S::Pause, "2026-03-01 14:00:00"},
          {S::Kill, "2026-03-01 14:00:00"},
          {S::Start, "2026-03-01 14:05:00", 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journey j(c.last);
        for (const Step& st : c.steps) j.run(st);
    }
}
