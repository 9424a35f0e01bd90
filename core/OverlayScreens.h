// The screens the battle and the features open over the battle (a story event, the tutorials,
// the login bonus panel). Who opens one names what it wants, never the template it is made
// from; the app, which builds the screens, implements this.
#pragma once

enum class TutorialScreen {
    First,          // the first tutorial, after the opening story
    DiceEvolution,  // the first time a die can evolve
    NextDimension,  // the first time the dimension meter is full
    Equipment,      // the first visit to the equipment screen
};

class OverlayScreens {
public:
    virtual ~OverlayScreens() = default;
    // Starts story event storyID; false, with nothing left behind, when there is no story
    // screen to start.
    virtual bool openStory(int storyID) = 0;
    // Opens a tutorial (the first one only when it is not open already).
    virtual void openTutorial(TutorialScreen which) = 0;
    // Opens the login bonus panel; false when there is none.
    virtual bool openLoginBonus() = 0;
};
