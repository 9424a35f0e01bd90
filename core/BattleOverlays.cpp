#include "core/BattleOverlays.h"

#include <cstdint>

#include "core/StoryPlayer.h"
#include "platform/Engine.h"

bool openStoryEvent(Engine& e, int storyID) {
    Node* ev = e.instantiate("Prefab/EventCanvas");
    auto* story = ev ? ev->getComponentInChildren<StoryPlayer>() : nullptr;
    if (!story) {
        if (ev) ev->destroy();
        return false;
    }
    story->storyID = storyID;
    ev->name = "EventCanvas";
    story->StartEvent();
    return true;
}

void openTutorial(Engine& e) {
    if (e.find("TutorialCanvas")) return;
    Node* t = e.instantiate("Prefab/TutorialCanvas");
    if (t) t->name = "TutorialCanvas";
}

bool holdingScreenOpen(Engine& e) {
    for (Node* r : e.roots()) {
        if (r->isDestroyed() || !r->activeSelf()) continue;
        const std::string& n = r->name;
        if (n == "EventCanvas" || n == "EndingCanvas" || n.rfind("TutorialCanvas", 0) == 0)
            return true;
    }
    return false;
}

bool openLoginBonus(Engine& e, const std::string& templatePath) {
    if (templatePath.empty() || !e.hasTemplate(templatePath)) return false;
    Node* ui = e.find("UICanvas");
    // A panel from an earlier day goes, so the new one is the one its path names.
    if (Node* old = ui ? ui->findPath("LoginBonus") : nullptr) {
        old->name = "LoginBonus (closed)";
        old->destroy();
    }
    e.instantiate(templatePath, ui);
    return true;
}

Absence absenceSince(const DateTime& lastLogin, const DateTime& now) {
    std::int64_t days = (now.endOfDay() - lastLogin.endOfDay()) / 86400;
    // More days than since the year 1 can only mean the default date of a new record.
    if (days > 730000) return Absence::FirstLaunch;
    return days >= 1 ? Absence::NewDay : Absence::SameDay;
}
