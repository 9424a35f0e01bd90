// Registers the story event screen ("Prefab/EventCanvas") and the ending
// ("Prefab/EndingCanvas") as templates, built from their layout files.
#pragma once

class Engine;

void registerStoryTemplates(Engine& e);
