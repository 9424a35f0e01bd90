// Pointer input and scripted clicks: hit-testing in reverse draw order.
#include <algorithm>

#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Widgets.h"

namespace {
// A disabled Button, Toggle or PointerHandler still counts, because enabled is not checked here:
// such a control takes the press and shields what lies beneath it.
bool takesPointer(const Node& n) {
    if (n.getComponent<Button>() || n.getComponent<Toggle>() || n.getComponent<PointerHandler>())
        return true;
    if (!n.getComponent<Image>()) return false;
    // Walks every component because a node may hold several images, and one enabled raycast target
    // is enough. The drawKind_ test comes first because it is what makes the cast to Image valid.
    for (auto& c : n.components()) {
        const auto kind = c->drawKind_;
        if (kind != Component::DrawKind::Image && kind != Component::DrawKind::PlainImage) continue;
        if (auto* img = static_cast<Image*>(c.get()); img->enabled && img->raycastTarget)
            return true;
    }
    return false;
}

// Nodes that may take input, in draw order; inactive nodes and non-blocking groups skipped.
void collectHittable(Node& n, std::vector<Node*>& out) {
    // Returning here drops the whole subtree, so children of an inactive node are not collected
    // either.
    if (!n.activeSelf() || n.isDestroyed()) return;
    if (auto* g = n.getComponent<CanvasGroup>(); g && g->enabled && !g->blocksRaycasts) return;
    // A parent goes in before its children, so the backward walk in hitTest tries children first
    // and later siblings before earlier ones.
    out.push_back(&n);
    for (auto& c : n.children()) collectHittable(*c, out);
}

// Interactable unless the node or an ancestor has a non-interactable CanvasGroup.
bool groupsInteractable(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled && !g->interactable)
            return false;
    return true;
}
}  // namespace

void Engine::pushPointer(const PointerEvent& e) { pointerQueue_.push_back(e); }

Node* Engine::hitTest(Vec2 p) const {
    std::vector<Node*> rs, nodes;
    rootsInDrawOrder(rs);
    for (Node* r : rs) collectHittable(*r, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Node* n = *it;
        // Each node is tested against its own rectangle, so a child sticking out of its parent can
        // still be hit there.
        if (takesPointer(*n) && screenRect(*n).contains(p)) return n;
    }
    return nullptr;
}

void Engine::runInput() {
    while (!pointerQueue_.empty()) {
        PointerEvent e = pointerQueue_.front();
        // The event is copied and removed before it is handled, so a callback may push more
        // events; this same loop then runs them.
        pointerQueue_.pop_front();
        if (e.kind == PointerEvent::Kind::Down) pointerDown(e.pos);
        if (e.kind == PointerEvent::Kind::Up) pointerUp(e.pos);
    }
}

void Engine::pointerDown(Vec2 p) {
    Node* n = hitTest(p);
    // Remembered even when the control cannot be used, since pointerUp still owes the node its
    // onUp; pressLive_ alone decides whether a click may follow.
    pressedNode_ = n;
    pressLive_ = false;
    if (!n) return;
    const bool interactable = groupsInteractable(*n);
    if (auto* b = n->getComponent<Button>(); b && b->enabled && b->interactable && interactable) {
        b->pressed = true;
        pressLive_ = true;
    } else if (auto* t = n->getComponent<Toggle>(); t && t->enabled && t->interactable) {
        pressLive_ = interactable;
    }
    if (auto* h = n->getComponent<PointerHandler>(); h && h->enabled && h->onDown) h->onDown();
}

void Engine::pointerUp(Vec2 p) {
    // The press is taken out of the members first, so every early return below leaves no press
    // behind.
    Node* down = pressedNode_;
    const bool live = pressLive_;
    pressedNode_ = nullptr;
    pressLive_ = false;
    if (!down) return;
    // Looked up before onUp runs, so a handler that moves or hides nodes does not change where the
    // release landed.
    Node* up = hitTest(p);
    auto* b = down->getComponent<Button>();
    const bool wasPressed = b && b->pressed;
    // Cleared wherever the release lands, otherwise a button released elsewhere would stay drawn
    // at its pressed size.
    if (b) b->pressed = false;
    if (auto* h = down->getComponent<PointerHandler>(); h && h->enabled && h->onUp) h->onUp();
    // Releasing over another node cancels the click. Destruction is checked after onUp, which may
    // have destroyed the node.
    if (up != down || down->isDestroyed()) return;
    // A press that began on a disabled control does nothing, even if it was enabled since.
    if (!live) return;
    const bool interactable = groupsInteractable(*down);
    if (b && wasPressed && b->enabled) {
        b->click();
    } else if (auto* t = down->getComponent<Toggle>(); t && t->enabled && interactable) {
        t->click();
    }
}

// An empty result means a press at the node's centre would reach it. Once the node is found
// active, *at is filled even if a later check reports a problem.
std::string Engine::tapProblem(const std::string& path, Vec2* at) const {
    Node* n = findPath(path);
    if (!n) return path + " not found";
    if (!n->activeInHierarchy() || n->isDestroyed()) return path + " is not active";
    const Rect r = screenRect(*n);
    // A rectangle at x 100 with width 40 gives a centre x of 120.
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    if (at) *at = c;
    const Vec2 canvas = canvasSize();
    const Rect screen{0, 0, canvas.x, canvas.y};
    if (!screen.contains(c))
        return path + " is off screen (its centre is at " + std::to_string(int(c.x)) + "," +
               std::to_string(int(c.y)) + ")";
    Node* taker = hitTest(c);
    // The node itself must be hit: a child that takes the press at that point is reported as
    // covering it.
    if (taker == n) return "";
    if (!taker) return path + " takes no press (no button, toggle, handler or raycast image there)";
    return path + " is covered: a press at its centre goes to " + taker->path();
}

std::string Engine::tapPath(const std::string& path) {
    Vec2 at;
    std::string problem = tapProblem(path, &at);
    if (!problem.empty()) return problem;
    // Nothing is clicked yet: both events wait for runInput, which hit-tests again at that time.
    pushPointer({PointerEvent::Kind::Down, at});
    pushPointer({PointerEvent::Kind::Up, at});
    return "";
}

// Acts at once, without the queue or a hit test, so a covered or off-screen node can be clicked
// too.
bool Engine::clickPath(const std::string& path) {
    Node* n = findPath(path);
    if (!n) {
        log().line("click: " + path + " not found");
        return false;
    }
    if (!n->activeInHierarchy() || n->isDestroyed()) {
        log().line("click: " + path + " is not active");
        return false;
    }
    const bool interactable = groupsInteractable(*n);
    // A disabled Button falls through to the Toggle, while an enabled one that is not interactable
    // ends the attempt.
    if (auto* b = n->getComponent<Button>(); b && b->enabled) {
        if (!b->interactable || !interactable) {
            log().line("click: " + path + " is not interactable");
            return false;
        }
        b->click();
        return true;
    }
    if (auto* t = n->getComponent<Toggle>(); t && t->enabled) {
        if (!t->interactable || !interactable) {
            log().line("click: " + path + " is not interactable");
            return false;
        }
        t->click();
        return true;
    }
    // Reached when no enabled Button or Toggle took the click, whereas a real press runs the
    // handler's callbacks alongside the control's click.
    if (auto* h = n->getComponent<PointerHandler>(); h && h->enabled) {
        if (h->onDown) h->onDown();
        if (h->onUp) h->onUp();
        return true;
    }
    log().line("click: " + path + " has nothing to click");
    return false;
}
