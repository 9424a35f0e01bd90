// The overlay screens of the battle made from their templates ("Prefab/EventCanvas",
// "Prefab/TutorialCanvas", ...); the main scene builder puts one on the canvas and gives it
// to GameMain.
#pragma once

#include "core/OverlayScreens.h"
#include "platform/Component.h"

class OverlayTemplates : public Component, public OverlayScreens {
public:
    bool openStory(int storyID) override;
    void openTutorial(TutorialScreen which) override;
    bool openLoginBonus() override;
};
