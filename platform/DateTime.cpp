/*
 * Turns calendar fields into a single count of seconds since 0001-01-01 and back, and reads and
 * writes the text forms. The parsers walk the text with a Reader and hand the numbers to
 * fromCivil, which alone checks their ranges as a date and time. The accessors and toText go the
 * other way, splitting the count into days and a rest and giving the days to civilFromDays.
 */
#include "platform/DateTime.h"

#include <cstdio>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 0001-01-01 in the proleptic Gregorian calendar (civil-from-days, shifted).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last, where it shifts no other month.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before it: 0, 31, 61, 92.
    // For 0001-01-01 the month is 10 and doy is 306, which the two constants below bring to day 0.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 shifts 0000-03-01 to the Unix epoch; 719162 is 0001-01-01 to the epoch.
    return era * 146097 + doe - 719468 + 719162;
}

struct Civil {
    std::int64_t y;
    int m, d;
};

// Inverse of daysFromCivil, through the same March-based years and 400-year eras of 146097 days.
// Day 0 becomes 306, which gives year 0, month 10, day 1, and so 0001-01-01.
Civil civilFromDays(std::int64_t z) {
    z += 719468 - 719162;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last term matters on the final day of an
    // era alone: for doe 146096 it makes the quotient 399 instead of 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Rounds down where plain division truncates: floorDiv(-1, 86400) is -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; fromCivil checks the month before calling.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// A tiny cursor over the text being parsed.
struct Reader {
    std::string_view s;
    std::size_t pos = 0;

    // Reads between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& out) {
        int n = 0;
        int value = 0;
        while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
            value = value * 10 + (s[pos] - '0');
            ++pos;
            ++n;
        }
        out = value;
        // A further digit is a failure, so "12345" is not taken as the year 1234. The cursor and
        // out have changed even when this returns false.
        return n >= minDigits && !(pos < s.size() && s[pos] >= '0' && s[pos] <= '9');
    }
    bool lit(char c) {
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool done() const { return pos == s.size(); }
};

}  // namespace

std::optional<DateTime> DateTime::fromCivil(int year, int month, int day, int hour, int minute,
                                            int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    DateTime t;
    t.secs_ = daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    return t;
}

int DateTime::year() const {
    return static_cast<int>(civilFromDays(floorDiv(secs_, kSecondsPerDay)).y);
}
int DateTime::month() const { return civilFromDays(floorDiv(secs_, kSecondsPerDay)).m; }
int DateTime::day() const { return civilFromDays(floorDiv(secs_, kSecondsPerDay)).d; }
int DateTime::hour() const {
    return static_cast<int>((secs_ - floorDiv(secs_, kSecondsPerDay) * kSecondsPerDay) / 3600);
}
int DateTime::minute() const {
    // Removing the whole hours leaves the seconds within the hour: 9:05:03 is 32703 seconds into
    // its day, 303 past the hour, so minute 5.
    return static_cast<int>((secs_ - floorDiv(secs_, 3600) * 3600) / 60);
}
int DateTime::second() const { return static_cast<int>(secs_ - floorDiv(secs_, 60) * 60); }

DateTime DateTime::endOfDay() const {
    // The start of the day plus 86399 seconds.
    return fromTotalSeconds(floorDiv(secs_, kSecondsPerDay) * kSecondsPerDay + kSecondsPerDay - 1);
}

std::string DateTime::toText() const {
    char buf[40];
    const Civil c = civilFromDays(floorDiv(secs_, kSecondsPerDay));
    // The hour is not padded, so parse accepts one or two digits for it.
    std::snprintf(buf, sizeof buf, "%04lld/%02d/%02d %d:%02d:%02d", static_cast<long long>(c.y),
                  c.m, c.d, hour(), minute(), second());
    return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    Reader r{text};
    int a = 0, b = 0, c = 0, h = 0, mi = 0, s = 0;
    // Our own form starts with a four-digit year.
    if (r.number(4, 4, a)) {
        // Once four digits have been read as the year there is no falling back to the month-first
        // forms.
        if (!(r.lit('/') && r.number(1, 2, b) && r.lit('/') && r.number(1, 2, c) && r.lit(' ') &&
              r.number(1, 2, h) && r.lit(':') && r.number(2, 2, mi) && r.lit(':') &&
              r.number(2, 2, s) && r.done())) {
            return std::nullopt;
        }
        return fromCivil(a, b, c, h, mi, s);
    }
    // Month first: "MM/dd/yyyy HH:mm:ss" or "M/d/yyyy h:mm:ss AM|PM".
    r = Reader{text};
    // Here a is the month, b the day and c the year. The reader was started afresh because the
    // failed year attempt had moved it.
    if (!(r.number(1, 2, a) && r.lit('/') && r.number(1, 2, b) && r.lit('/') && r.number(4, 4, c) &&
          r.lit(' ') && r.number(1, 2, h) && r.lit(':') && r.number(2, 2, mi) && r.lit(':') &&
          r.number(2, 2, s))) {
        return std::nullopt;
    }
    if (r.done()) return fromCivil(c, a, b, h, mi, s);
    if (!r.lit(' ')) return std::nullopt;
    const std::string_view rest = text.substr(r.pos);
    // With a suffix the hour is on the twelve-hour clock, so "13:00:00 PM" and "0:00:00 AM" are
    // refused.
    if (h < 1 || h > 12) return std::nullopt;
    if (rest == "AM") {
        // 12 AM is hour 0 and 12 PM stays 12, while 1 PM becomes 13.
        h = h == 12 ? 0 : h;
    } else if (rest == "PM") {
        h = h == 12 ? 12 : h + 12;
    } else {
        return std::nullopt;
    }
    return fromCivil(c, a, b, h, mi, s);
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    Reader r{text};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Fields have fixed widths, so "2019-5-1 09:05:03" is refused, and done() refuses anything
    // after the seconds, such as a zone letter.
    if (!(r.number(4, 4, y) && r.lit('-') && r.number(2, 2, mo) && r.lit('-') &&
          r.number(2, 2, d) && (r.lit(' ') || r.lit('T')) && r.number(2, 2, h) && r.lit(':') &&
          r.number(2, 2, mi) && r.lit(':') && r.number(2, 2, s) && r.done())) {
        return std::nullopt;
    }
    return fromCivil(y, mo, d, h, mi, s);
}
