// What the battle's start-up decides without a scene: the music of a stage and how long the
// player was away.
#include <gtest/gtest.h>

#include "core/Absence.h"
#include "core/StageMusic.h"

namespace {

TEST(StageMusic, ClipOfTheEntryTheStageShows) {
    MonsterData m;
    for (int bg : {4, 17, 28}) m.monsters.push_back(MonsterEntry{.bgID = bg});
    m.monsters.resize(182);  // the rest play bgID 0, clip "1"
    // Stage s shows entry s - 1 (the boss of stage 50 plays its own music, not stage 51's);
    // past the table the entries start over.
    const std::pair<int, const char*> cases[] = {{1, "4"},   {2, "7"},       {3, "98"},
                                                 {4, "1"},   {182, "1"},     {183, "4"},
                                                 {184, "7"}, {364 + 3, "98"}};
    for (const auto& [stage, clip] : cases) EXPECT_EQ(stageMusic(m, stage), clip) << stage;
}

TEST(StageMusic, NothingForAnEmptyTableOrAnUnknownClip) {
    EXPECT_EQ(stageMusic(MonsterData{}, 5), "");
    MonsterData m;
    m.monsters.push_back(MonsterEntry{.bgID = 29});
    EXPECT_EQ(stageMusic(m, 1), "");
}

TEST(Absence, CountsMidnightsNotHours) {
    const DateTime evening = *DateTime::fromCivil(2026, 1, 1, 23, 50);
    const struct {
        DateTime last;
        Absence expected;
    } cases[] = {
        {DateTime::MinValue(), Absence::FirstLaunch},
        {*DateTime::fromCivil(2026, 1, 1, 0, 0), Absence::SameDay},
        {evening, Absence::SameDay},
        {*DateTime::fromCivil(2025, 12, 31, 23, 59, 59), Absence::NewDay},
        {*DateTime::fromCivil(2020, 6, 1), Absence::NewDay},
    };
    for (const auto& c : cases)
        EXPECT_EQ(absenceSince(c.last, evening), c.expected) << c.last.toText();
    // Ten minutes after the last quit, across midnight, is a new day.
    EXPECT_EQ(absenceSince(evening, evening.addSeconds(600)), Absence::NewDay);
}

}  // namespace
