/*
 * Opens story, tutorial and login bonus screens by instantiating registered templates and handing
 * the nodes to showWhenReady. Nodes are renamed where a later look-up by name or path depends on
 * it.
 */
#include "app/OverlayTemplates.h"

#include "core/StoryPlayer.h"
#include "platform/Engine.h"

bool OverlayTemplates::openStory(int storyID) {
    Engine& e = engine();
    Node* ev = e.instantiate("Prefab/EventCanvas");
    auto* story = ev ? ev->getComponentInChildren<StoryPlayer>() : nullptr;
    // Without a StoryPlayer there is nothing to run, so the half-made node is destroyed and false
    // tells the caller that no story opened.
    if (!story) {
        if (ev) ev->destroy();
        return false;
    }
    // Set before StartEvent, so the player knows which story it is starting.
    story->storyID = storyID;
    ev->name = "EventCanvas";
    story->StartEvent();
    e.showWhenReady(ev);
    return true;
}

void OverlayTemplates::openTutorial(TutorialScreen which) {
    Engine& e = engine();
    switch (which) {
        case TutorialScreen::First:
            // Looks for the name given below, so a second request while the first tutorial is open
            // adds no copy.
            if (e.find("TutorialCanvas")) return;
            if (Node* t = e.instantiate("Prefab/TutorialCanvas")) {
                t->name = "TutorialCanvas";
                e.showWhenReady(t);
            }
            return;
        case TutorialScreen::DiceEvolution:
            e.showWhenReady(e.instantiate("Prefab/TutorialCanvas2"));
            return;
        case TutorialScreen::NextDimension:
            e.showWhenReady(e.instantiate("Prefab/TutorialCanvas3"));
            return;
        case TutorialScreen::Equipment:
            if (Node* t = e.instantiate("Prefab/TutorialCanvas5")) {
                t->name = "TutorialCanvas5";
                e.showWhenReady(t);
            }
            return;
    }
}

bool OverlayTemplates::openLoginBonus() {
    Engine& e = engine();
    const char* path = "Prefab/LoginBonus";
    if (!e.hasTemplate(path)) return false;
    Node* ui = e.find("UICanvas");
    // A panel from an earlier day goes, so the new one is the one its path names.
    if (Node* old = ui ? ui->findPath("LoginBonus") : nullptr) {
        // The new name takes the old panel off the path at once, whenever destroy removes the node
        // itself.
        old->name = "LoginBonus (closed)";
        old->destroy();
    }
    e.showWhenReady(e.instantiate(path, ui));
    return true;
}
