// The start-up's reading of how long the player was away, in calendar days.
#pragma once

#include "platform/DateTime.h"

// How the last quit lies from now, counted in calendar days.
enum class Absence {
    FirstLaunch,  // the record still holds the earliest date: no quit was ever stored
    SameDay,
    NewDay,  // at least one midnight passed
};
Absence absenceSince(const DateTime& lastLogin, const DateTime& now);
