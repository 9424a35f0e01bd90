// Registers the story event screen ("Prefab/EventCanvas") and the ending
// ("Prefab/EndingCanvas") as templates, built from their layout files.
#pragma once

#include <memory>
#include <optional>

#include "story/StoryScript.h"

class Engine;

// What a story's opening frame would otherwise read: the whole story script, parsed, and the
// opening story's pictures (the screen's layout is prepared with the battle's other layouts). Read
// once a run, ahead, in steps of the battle's build; a story opened before (or with a file that
// could not be read) reads for itself as it opens. The other stories' pictures are not looked up
// ahead: in the browser a look at a later stage's picture fetches its piece of the download long
// before play reaches it (the opening's come with the first download).
class StoryAhead {
public:
    // Queues the reading as build steps of the scene being built (a no-op once read).
    void queue(Engine& e);
    void readTexts(Engine& e);
    void lookUpOpening(Engine& e);

    const StoryBook* book() const { return book_ ? &*book_ : nullptr; }

private:
    bool read_ = false;
    std::optional<StoryBook> book_;
};

std::shared_ptr<StoryAhead> registerStoryTemplates(Engine& e);
