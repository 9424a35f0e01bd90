#include "core/Absence.h"

#include <cstdint>

Absence absenceSince(const DateTime& lastLogin, const DateTime& now) {
    std::int64_t days = (now.endOfDay() - lastLogin.endOfDay()) / 86400;
    // More days than since the year 1 can only mean the default date of a new record.
    if (days > 730000) return Absence::FirstLaunch;
    return days >= 1 ? Absence::NewDay : Absence::SameDay;
}
