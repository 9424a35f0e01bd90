// The two login ladders over fifteen days: both wrap to their first step after the seventh,
// and a missed day sends only the consecutive ladder back to its start.
#include <gtest/gtest.h>

#include <string>

#include "rewards/LoginBonus.h"
#include "tests/scene/SceneFixture.h"

TEST(LoginBonus, BothLaddersWrapAfterTheSeventhDayAndAMissedDayResetsOnlyTheConsecutiveOne) {
    struct Day {
        int day;  // of March 2026; the 9th is missed
        int contAfter, totalAfter;
    };
    const Day days[] = {{1, 1, 1},  {2, 2, 2},  {3, 3, 3},  {4, 4, 4},  {5, 5, 5},
                        {6, 6, 6},  {7, 0, 0},  {8, 1, 1},  {10, 1, 2}, {11, 2, 3},
                        {12, 3, 4}, {13, 4, 5}, {14, 5, 6}, {15, 6, 0}};
    int cont = 0, total = 0;  // the ladders as the previous day left them
    int lastDay = 0;
    for (const Day& d : days) {
        SCOPED_TRACE("day " + std::to_string(d.day));
        const std::string day = (d.day < 10 ? "2026-03-0" : "2026-03-") + std::to_string(d.day);
        HeadlessGame::Config c;
        c.clockStart = *DateTime::parseIso(day + " 09:00:00");
        const int prev = lastDay;
        SceneGame g(
            [&](SaveStore& s) {
                UserData u(&s);
                u.showTutorial = 1;
                if (prev > 0)
                    u.LastLoginDate = *DateTime::parseIso((prev < 10 ? "2026-03-0" : "2026-03-") +
                                                          std::to_string(prev) + " 20:00:00");
                u.ContinueLogin = cont;
                u.TotalLogin = total;
                u.SaveUserData();
                StoryData story(&s);
                story.LoadStoryRead();
                story.story_reads[0] = true;
                story.SaveStoryRead();
            },
            c);
        g.game.loadScene("MainGame");
        g.game.stepSeconds(5);  // the return bonus first, then the login panel
        const int contStep = d.day - prev >= 2 ? 0 : cont;  // a missed day starts it again
        const int paid = LoginBonus::BPcontinue[contStep] + LoginBonus::BPtotal[total];
        EXPECT_EQ(g.game.textAt("UICanvas/LoginBonus/Reward"), "BP +" + std::to_string(paid));
        EXPECT_EQ(g.data().ContinueLogin, d.contAfter);
        EXPECT_EQ(g.data().TotalLogin, d.totalAfter);
        cont = g.data().ContinueLogin;
        total = g.data().TotalLogin;
        lastDay = d.day;
    }
}
