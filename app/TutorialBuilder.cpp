#include "app/TutorialBuilder.h"

#include <string>

#include "app/Wiring.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "story/StoryTemplates.h"
#include "story/tutorial.h"

namespace {

std::unique_ptr<Node> buildTutorial(Engine& e, const std::string& layoutPath) {
    std::unique_ptr<Node> root = layout::load(e, layoutPath);
    root->sortOrder = 10;
    root->addComponent<Canvas>()->sortingOrder = 10;
    auto* t = root->addComponent<tutorial>();
    Node* panel = root->child("Panel");
    if (!panel) return root;
    for (int i = 0;; ++i) {
        Node* page = panel->child("Page" + std::to_string(i));
        if (!page) break;
        t->desc.push_back(page);
        for (auto& c : page->children())
            if (c->name.rfind("Arrow", 0) == 0) c->addComponent<tutorial_arrow>()->tutorial_ = t;
    }
    t->btnNext = panel->child("Next");
    t->btnForward = panel->child("Back");
    onClick(panel, "Next", [t] { t->MoveDesc(1); });
    onClick(panel, "Back", [t] { t->MoveDesc(-1); });
    onClick(panel, "Close", [t] { t->btnClose(); });
    return root;
}

}  // namespace

void registerTemplates(Engine& e) {
    registerStoryTemplates(e);
    const std::pair<const char*, const char*> tutorials[] = {
        {"Prefab/TutorialCanvas", "layouts/tutorial1.json"},
        {"Prefab/TutorialCanvas2", "layouts/tutorial2.json"},
        {"Prefab/TutorialCanvas3", "layouts/tutorial3.json"},
        {"Prefab/TutorialCanvas5", "layouts/tutorial5.json"},
    };
    for (auto [path, file] : tutorials) {
        std::string f = file;
        e.registerTemplate(path, [f](Engine& en) { return buildTutorial(en, f); });
    }
}
