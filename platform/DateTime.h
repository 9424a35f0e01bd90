// Local calendar date-time to the second, as the records store it, and the clock that
// supplies "now". The game never reads the wall clock except through a Clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
public:
    // 0001-01-01 00:00:00, the default of every date field.
    DateTime() = default;
    static DateTime MinValue() { return DateTime(); }
    // Returns nullopt for an impossible date or time.
    static std::optional<DateTime> fromCivil(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);
    // The one form we write: "yyyy/MM/dd H:mm:ss" (2019/05/01 9:05:03).
    std::string toText() const;
    // Reads our form, "MM/dd/yyyy HH:mm:ss" and "M/d/yyyy h:mm:ss AM|PM".
    static std::optional<DateTime> parse(std::string_view text);
    // "YYYY-MM-DD HH:MM:SS", the form of the --clock option.
    static std::optional<DateTime> parseIso(std::string_view text);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    // Same day at 23:59:59.
    DateTime endOfDay() const;
    // Arithmetic stays within 0001-01-01 00:00:00 .. 9999-12-31 23:59:59, the dates the text
    // form can hold; a result past either end is clamped to it.
    DateTime addSeconds(std::int64_t s) const {
        if (s > 0 && secs_ > kMaxSeconds - s) return fromTotalSeconds(kMaxSeconds);
        if (s < 0 && secs_ < -s) return fromTotalSeconds(0);
        return fromTotalSeconds(secs_ + s);
    }
    // Seconds since 0001-01-01 00:00:00.
    std::int64_t totalSeconds() const { return secs_; }
    static DateTime fromTotalSeconds(std::int64_t s) {
        DateTime d;
        d.secs_ = s < 0 ? 0 : s > kMaxSeconds ? kMaxSeconds : s;
        return d;
    }
    // 9999-12-31 23:59:59.
    static constexpr std::int64_t kMaxSeconds = 315537897599;

    friend std::int64_t operator-(const DateTime& a, const DateTime& b) {
        return a.secs_ - b.secs_;
    }
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    std::int64_t secs_ = 0;
};

// Source of the current local date-time. The runner supplies one that follows game time in
// headless runs and the wall clock in the window, both offset by --clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};
