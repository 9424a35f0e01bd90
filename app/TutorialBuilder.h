// Registers the tutorial overlays ("Prefab/TutorialCanvas", 2, 3 and 5) as templates, built from
// their layout files; each arrow goes with the HUD element it points at.
#pragma once

#include <string>
#include <vector>

class Engine;

void registerTutorialTemplates(Engine& e);
// The tutorials' layout files.
std::vector<std::string> tutorialLayouts();
