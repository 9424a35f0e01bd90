// Drawing the tree: canvases by sort order, images and texts, custom draws, then overlays.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace {
int drawOrderOf(const Node& n) {
    int order = n.sortOrder;
    if (auto* c = n.getComponent<Canvas>(); c && c->enabled) order += c->sortingOrder;
    return order;
}

void drawNode(Node& n, Renderer& r, float opacity) {
    if (!n.activeSelf()) return;
    if (auto* g = n.getComponent<CanvasGroup>(); g && g->enabled) opacity *= clamp01(g->alpha);
    if (opacity <= 0) return;
    // A pressed button (and what it holds) draws slightly smaller while the pointer is down.
    const Vec3 scale = n.localScale;
    auto* button = n.getComponent<Button>();
    if (button && button->pressed) n.localScale = scale * 0.95f;
    auto& comps = n.components();
    for (auto& c : comps)
        if (c->enabled && dynamic_cast<Image*>(c.get())) c->draw(r, opacity);
    for (auto& c : comps)
        if (c->enabled && dynamic_cast<Text*>(c.get())) c->draw(r, opacity);
    for (auto& c : comps)
        if (c->enabled && !dynamic_cast<Image*>(c.get()) && !dynamic_cast<Text*>(c.get()))
            c->draw(r, opacity);
    for (std::size_t i = 0; i < n.children().size(); ++i) drawNode(*n.children()[i], r, opacity);
    if (button) n.localScale = scale;
}

void drawOverlays(Node& n, Renderer& r) {
    if (!n.activeSelf()) return;
    for (auto& c : n.components())
        if (c->enabled) c->drawOverlay(r);
    for (std::size_t i = 0; i < n.children().size(); ++i) drawOverlays(*n.children()[i], r);
}
}  // namespace

std::vector<Node*> Engine::rootsInDrawOrder() const {
    std::vector<Node*> rs = roots();
    std::stable_sort(rs.begin(), rs.end(),
                     [](Node* a, Node* b) { return drawOrderOf(*a) < drawOrderOf(*b); });
    return rs;
}

void Engine::render(Color clear) {
    if (!services_.renderer) return;
    Renderer& r = *services_.renderer;
    r.beginFrame(clear);
    const std::vector<Node*> rs = rootsInDrawOrder();
    for (Node* n : rs) drawNode(*n, r, 1.0f);
    for (Node* n : rs) drawOverlays(*n, r);
    r.endFrame();
}
