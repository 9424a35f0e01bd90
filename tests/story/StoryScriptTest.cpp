/*
 * Checks how story text becomes the entries of one event: splitting into lines and comma-separated
 * fields, picking out the lines of the asked event, and naming broken lines in a problem list.
 * Small inline scripts cover the edge cases, then the shipped script is checked for every id from
 * 0 to 11. The last test builds a StoryBook once per text and requires each event it hands out to
 * equal what loadStoryScript gives for that id, so a parsing change must keep both routes in step.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "story/StoryScript.h"

TEST(StoryScript, EveryLineEndingSplitsAndEmptyFieldsAreKept) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The same two entries in each style, so one set of expectations fits all. The second entry
    // has an empty name and an empty type, which must stay as fields and not shift the text into
    // another column.
    const Case cases[] = {
        {"LF", "1,1,a,x,talk\n1,2,,y,\n"},
        {"CR", "1,1,a,x,talk\r1,2,,y,\r"},
        {"CRLF", "1,1,a,x,talk\r\n1,2,,y,\r\n"},
        {"mixed, no last ending", "1,1,a,x,talk\r\n1,2,,y,"},
    };
    for (const Case& c : cases) {
        StoryScript s = loadStoryScript(c.text, 1);
        ASSERT_EQ(s.events.size(), 2u) << c.name;
        EXPECT_TRUE(s.problems.empty()) << c.name;
        EXPECT_EQ(s.events[0].chr_name, "a") << c.name;
        EXPECT_EQ(s.events[0].type, "talk") << c.name;
        EXPECT_EQ(s.events[1].chr_name, "") << c.name;
        EXPECT_EQ(s.events[1].txt, "y") << c.name;
        EXPECT_EQ(s.events[1].type, "") << c.name;
    }
    // Four commas make five fields, counting the empty ones at both ends. Losing the trailing ones
    // would make a valid line look too short.
    EXPECT_EQ(splitStoryFields(",,a,,").size(), 5u);
    EXPECT_EQ(splitStoryLines("a\r\rb").size(), 3u);  // an empty line between two CRs
}

TEST(StoryScript, EntriesPlayInFileOrderEvenApartAndFieldsPastTheFifthAreIgnored) {
    // Event 2 owns three lines here, split by a line of event 3 and by a blank line, and neither
    // of those counts as a problem. Entry numbers 9, 1, 5 are kept as read but do not sort the
    // entries.
    StoryScript s = loadStoryScript(
        "2,9,,first,talk\n3,1,,other,talk\n2,1,,second,fade,extra,more\n\n2,5,,third,bg\n", 2);
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].txt, "first");
    EXPECT_EQ(s.events[0].desc_id, 9);
    EXPECT_EQ(s.events[1].type, "fade");
    EXPECT_EQ(s.events[2].txt, "third");
    EXPECT_TRUE(s.problems.empty());
    // A byte order mark before the first line is not part of it.
    StoryScript b = loadStoryScript(
        "\xEF\xBB\xBF"
        "0,1,,はじめ,talk\r\n0,2,,つぎ,talk\r\n",
        0);
    // Were the mark left on the first field, the event id "0" would not read as a number and the
    // first entry would be lost.
    ASSERT_EQ(b.events.size(), 2u);
    EXPECT_EQ(b.events[0].txt, "はじめ");
    EXPECT_TRUE(b.problems.empty());
}

TEST(StoryScript, MalformedLinesAreLeftOutAndNamed) {
    const std::string text =
        "4,1,,ok,talk\n"
        "4,2,,short\n"          // four fields
        "4,two,,bad id,talk\n"  // entry number not a number
        "x,1,,no event,talk\n"  // event id not a number: nobody can own it
        "5,1\n"                 // another event's short line is that event's business
        "4,3,,also ok,talk\n";
    StoryScript s = loadStoryScript(text, 4);
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[1].txt, "also ok");
    ASSERT_EQ(s.problems.size(), 3u);
    EXPECT_EQ(s.problems[0], "story line 2: fewer than five fields: 4,2,,short");
    EXPECT_EQ(s.problems[1], "story line 3: the entry number is not a number: 4,two,,bad id,talk");
    EXPECT_EQ(s.problems[2], "story line 4: the event id is not a number: x,1,,no event,talk");
}

TEST(StoryScript, TheShippedScriptHasTwelveEventsAndNoBadLine) {
    // The real script, read as the game reads it.
    extern std::string shippedStoryText();
    const std::string text = shippedStoryText();
    // Stops here when the file could not be read, rather than failing again for every id below.
    ASSERT_FALSE(text.empty());
    for (int id = 0; id < 12; ++id) {
        StoryScript s = loadStoryScript(text, id);
        EXPECT_GE(s.events.size(), 5u) << id;
        EXPECT_TRUE(s.problems.empty()) << id;
        for (const StoryEvent& e : s.events)
            EXPECT_TRUE(e.type.empty() || e.type == "talk" || e.type == "fade" ||
                        e.type == "fade_in" || e.type == "bg")
                << id << " " << e.type;
    }
}

TEST(StoryScript, TheBookGivesEachEventAsReadOnItsOwn) {
    extern std::string shippedStoryText();
    // The byte order mark stands in a literal of its own because a hex escape takes every hex
    // digit after it: written together, \xBF and the 4 would be one escape.
    const std::string malformed =
        "\xEF\xBB\xBF"
        "4,1,a,ok,talk\n4,2,,short\nx,1,,no event,talk\n5,1,b,other,fade\r\n"
        "4,two,,bad id,talk\n4,3,a,also ok,talk";
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> ids;  // asked for, events without entries included
    };
    // Ids 12 and -1 lie outside the shipped range of 0 to 11, and event 6 has no line of its own
    // in the malformed text.
    const Case cases[] = {
        {"shipped", shippedStoryText(), {0, 1, 5, 11, 12, -1}},
        {"malformed", malformed, {4, 5, 6}},
        {"empty", "", {0}},
    };
    for (const Case& c : cases) {
        const StoryBook book(c.text);
        for (int id : c.ids) {
            const StoryScript want = loadStoryScript(c.text, id);
            const StoryScript got = book.script(id);
            EXPECT_EQ(got.problems, want.problems) << c.name << " " << id;
            // The sizes must match before the loop indexes both lists by the same i.
            ASSERT_EQ(got.events.size(), want.events.size()) << c.name << " " << id;
            for (std::size_t i = 0; i < want.events.size(); ++i) {
                const StoryEvent &g = got.events[i], &w = want.events[i];
                // Tying the fields compares all five at once, so a difference in any one of them
                // fails the entry.
                EXPECT_EQ(std::tie(g.story_id, g.desc_id, g.chr_name, g.txt, g.type),
                          std::tie(w.story_id, w.desc_id, w.chr_name, w.txt, w.type))
                    << c.name << " " << id << " " << i;
            }
        }
    }
}
