#include "app/TutorialBuilder.h"

#include <cmath>
#include <string>

#include "app/Wiring.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "story/tutorial.h"
#include "ui/FollowNode.h"

namespace {

// Where a node sits on the designed canvas (its layout place, whatever the screen's shape).
Vec2 designPosition(const Node& n) {
    Vec2 p;
    for (const Node* m = &n; m; m = m->parent()) {
        p.x += m->localPosition.x;
        p.y += m->localPosition.y;
    }
    return p;
}

bool keepsToAnEdge(const Node& n) {
    for (const Node* m = &n; m; m = m->parent())
        if (m->anchor.x != 0 || m->anchor.y != 0) return true;
    return false;
}

// The smallest battle element under a point of the designed canvas (also one not shown yet:
// a tutorial may open just before what it points at appears). Parked panels are not looked at.
void smallestUnder(Node& n, Vec2 p, Node*& best, float& bestArea) {
    if (n.name == "Panels") return;
    const Vec2 c = designPosition(n);
    const Vec2 half{n.designSize.x > 0 ? n.designSize.x / 2 : n.size.x / 2,
                    n.designSize.y > 0 ? n.designSize.y / 2 : n.size.y / 2};
    const float area = half.x * half.y;
    if (area > 0 && std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y &&
        area < bestArea) {
        best = &n;
        bestArea = area;
    }
    for (auto& child : n.children()) smallestUnder(*child, p, best, bestArea);
}

// An arrow points at what lies under its tip (down, or up when turned over); when that keeps
// to a screen edge, the arrow goes with it.
void followWhatItPointsAt(Engine& e, Node& arrow) {
    Node* canvas = e.find("Canvas");
    if (!canvas) return;
    const Vec2 at = designPosition(arrow);
    const bool up = std::fabs(std::fmod(std::fabs(arrow.rotation), 360.0f) - 180.0f) < 45.0f;
    const float reach = arrow.size.y / 2 + 4;
    const Vec2 tip{at.x, up ? at.y + reach : at.y - reach};
    Node* target = nullptr;
    float area = 1e30f;
    for (auto& child : canvas->children()) smallestUnder(*child, tip, target, area);
    if (!target || !keepsToAnEdge(*target)) return;
    const Vec2 from = designPosition(*target);
    auto* f = arrow.addComponent<FollowNode>();
    f->target = target;
    f->offset = {at.x - from.x, at.y - from.y};
}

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
            if (c->name.rfind("Arrow", 0) == 0) {
                c->addComponent<tutorial_arrow>()->tutorial_ = t;
                followWhatItPointsAt(e, *c);
            }
    }
    t->btnNext = panel->child("Next");
    t->btnForward = panel->child("Back");
    needClick(e, panel, "Next", [t] { t->MoveDesc(1); });
    needClick(e, panel, "Back", [t] { t->MoveDesc(-1); });
    needClick(e, panel, "Close", [t] { t->btnClose(); });
    return root;
}

const std::pair<const char*, const char*> kTutorials[] = {
    {"Prefab/TutorialCanvas", "layouts/tutorial1.json"},
    {"Prefab/TutorialCanvas2", "layouts/tutorial2.json"},
    {"Prefab/TutorialCanvas3", "layouts/tutorial3.json"},
    {"Prefab/TutorialCanvas5", "layouts/tutorial5.json"},
};

}  // namespace

std::vector<std::string> tutorialLayouts() {
    std::vector<std::string> out;
    for (auto [path, file] : kTutorials) out.emplace_back(file);
    return out;
}

void registerTutorialTemplates(Engine& e) {
    for (auto [path, file] : kTutorials) {
        std::string f = file;
        e.registerTemplate(path, [f](Engine& en) { return buildTutorial(en, f); });
    }
}
