// The screens the battle opens over itself (a story event, the tutorial, the login bonus
// panel) and the start-up's reading of how long the player was away. GameMain's operations of
// the same purpose call these and keep the flags that hold the battle.
#pragma once

#include <string>

#include "platform/DateTime.h"

class Engine;

// Makes "Prefab/EventCanvas" as "EventCanvas" and starts its story screen on event storyID.
// False, with nothing left behind, when the template holds no story screen.
bool openStoryEvent(Engine& e, int storyID);
// Makes "Prefab/TutorialCanvas" as "TutorialCanvas" unless one is open.
void openTutorial(Engine& e);
// Whether a screen that holds the battle (a story event, a tutorial, the ending) is open.
bool holdingScreenOpen(Engine& e);
// Makes the login bonus panel from its template under "UICanvas"; false when there is none.
bool openLoginBonus(Engine& e, const std::string& templatePath);

// How the last quit lies from now, counted in calendar days.
enum class Absence {
    FirstLaunch,  // the record still holds the earliest date: no quit was ever stored
    SameDay,
    NewDay,  // at least one midnight passed
};
Absence absenceSince(const DateTime& lastLogin, const DateTime& now);
