// DateTime: the calendar arithmetic, the text form we write and the forms we read.
#include <gtest/gtest.h>

#include "platform/DateTime.h"

namespace {

// Unwraps the optional that fromCivil returns, so a mistyped date in a test throws from value()
// instead of being compared as an empty result. Left-out time fields mean midnight.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::fromCivil(y, mo, d, h, mi, s).value();
}

TEST(DateTime, CalendarMatchesKnownOffsets) {
    // The count of seconds starts at zero on 0001/01/01 0:00:00.
    EXPECT_EQ(DateTime::MinValue().totalSeconds(), 0);
    EXPECT_EQ(at(1970, 1, 1).totalSeconds(), 62135596800LL);  // the Unix epoch
    EXPECT_EQ(at(2000, 3, 1) - at(2000, 2, 28), 2 * 86400);   // 2000 is a leap year
    EXPECT_EQ(at(1900, 3, 1) - at(1900, 2, 28), 86400);       // 1900 is not
    const DateTime t = at(2019, 5, 1, 9, 5, 3);
    EXPECT_EQ(t.endOfDay(), at(2019, 5, 1, 23, 59, 59));
    // 365 days from 1 May 2019 pass over 29 February 2020, so the date lands one day short of 1
    // May.
    EXPECT_EQ(t.addSeconds(86400 * 365), at(2020, 4, 30, 9, 5, 3));
    for (int bad : {0, 13}) EXPECT_FALSE(DateTime::fromCivil(2019, bad, 1));
    EXPECT_FALSE(DateTime::fromCivil(2019, 2, 29));
    EXPECT_FALSE(DateTime::fromCivil(0, 1, 1));
    // Hour 24 and minute 60 are refused, not rolled over into the next day or hour.
    EXPECT_FALSE(DateTime::fromCivil(2019, 1, 1, 24));
    EXPECT_FALSE(DateTime::fromCivil(2019, 1, 1, 0, 60));
}

TEST(DateTime, WritesOurFormAndReadsItBackToTheSecond) {
    EXPECT_EQ(DateTime::MinValue().toText(), "0001/01/01 0:00:00");
    EXPECT_EQ(at(2019, 5, 1, 9, 5, 3).toText(), "2019/05/01 9:05:03");
    EXPECT_EQ(at(9999, 12, 31, 23, 59, 59).toText(), "9999/12/31 23:59:59");
    // Every 7777777 seconds across the whole range lands on all kinds of dates and times.
    const std::int64_t last = at(9999, 12, 31, 23, 59, 59).totalSeconds();
    // A step is 90 days and 1777 seconds, so the time of day also moves on by 29:37 each round.
    // That gives 40570 values up to the last second of 9999.
    for (std::int64_t s = 0; s <= last; s += 7777777) {
        const DateTime t = DateTime::fromTotalSeconds(s);
        const std::optional<DateTime> back = DateTime::parse(t.toText());
        // ASSERT ends the test at the first bad value, before the empty optional is dereferenced.
        ASSERT_TRUE(back) << t.toText();
        ASSERT_EQ(*back, t) << t.toText();
        // Rebuilding from the single fields checks the getters without going through the text.
        ASSERT_EQ(at(t.year(), t.month(), t.day(), t.hour(), t.minute(), t.second()), t);
    }
}

TEST(DateTime, ParsesTheThreeFormsAndRejectsTheRest) {
    // With the year last, the month comes first, which is why 13/01/2019 fails. In the AM/PM form
    // 12 AM is hour 0 and 12 PM stays 12.
    const struct {
        const char* text;
        std::optional<DateTime> expected;
    } rows[] = {
        {"2019/05/01 9:05:03", at(2019, 5, 1, 9, 5, 3)},
        {"2019/5/1 09:05:03", at(2019, 5, 1, 9, 5, 3)},
        {"0001/01/01 0:00:00", DateTime::MinValue()},
        {"05/01/2019 09:05:03", at(2019, 5, 1, 9, 5, 3)},
        {"5/1/2019 9:05:03 AM", at(2019, 5, 1, 9, 5, 3)},
        {"5/1/2019 9:05:03 PM", at(2019, 5, 1, 21, 5, 3)},
        {"1/1/2020 12:00:00 AM", at(2020, 1, 1, 0, 0, 0)},
        {"1/1/2020 12:30:00 PM", at(2020, 1, 1, 12, 30, 0)},
        {"2020/02/29 0:00:00", at(2020, 2, 29)},
        {"2019/02/29 0:00:00", std::nullopt},
        {"2019/05/01 24:00:00", std::nullopt},
        {"2019/05/01 9:5:03", std::nullopt},
        {"13/01/2019 09:05:03", std::nullopt},
        {"5/1/2019 0:05:03 AM", std::nullopt},
        {"5/1/2019 13:05:03 PM", std::nullopt},
        {"5/1/2019 9:05:03 pm", std::nullopt},
        {"2019/05/01 9:05:03 ", std::nullopt},
        {"2019-05-01 09:05:03", std::nullopt},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(DateTime::parse(r.text), r.expected) << r.text;
}

TEST(DateTime, ParsesTheClockOption) {
    // This form has dashes, which parse rejects, and its time part is required.
    EXPECT_EQ(DateTime::parseIso("2024-12-31 23:59:58"), at(2024, 12, 31, 23, 59, 58));
    EXPECT_FALSE(DateTime::parseIso("2024-12-31"));
    EXPECT_FALSE(DateTime::parseIso("2024-02-30 00:00:00"));
}

}  // namespace
