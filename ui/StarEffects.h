// The star effect sequence and the selector that picks which star effect templates play.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

// Shows a few star effects one after another.
class starFxController : public Component {
public:
    std::vector<Node*> starFX;
    int ea = 3;
    int currentEa = 0;
    float delay = 0.3f;
    float currentDelay = 0;
    bool isEnd = false;
    int idStar = 0;
    void start() override;
    void update(float dt) override;
    void restart();
};

// Picks which star effect templates play.
class vfxController : public Component {
public:
    std::array<std::vector<std::string>, 5> starFxPrefabs;  // starFx01Prefabs .. starFx05Prefabs
    std::vector<Node*> DesStarFxObjs;
    std::vector<std::string> bgFxPrefabs;
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentLevel = 3;
    int currentBgFx = 1;
    void start() override;
    void PlayStarFX();
    void ChangedStarImage(int i);
    void ChangedStarFX(int i);
    void ChangedLevel(int i);
    void ChangedBgFx(int i);
};
