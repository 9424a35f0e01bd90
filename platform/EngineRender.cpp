// Drawing the tree: canvases by sort order, images and texts, custom draws, then overlays.
#include <algorithm>
#include <chrono>

#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/Widgets.h"

namespace {
int drawOrderOf(const Node& n) {
    int order = n.sortOrder;
    if (auto* c = n.getComponent<Canvas>(); c && c->enabled) order += c->sortingOrder;
    return order;
}

using Kind = Component::DrawKind;

// The node's world transform is built from its parent's on the way down, with the same
// arithmetic as worldTransform(), so plain images and texts need not climb to the root.
// `skip`: nodes left out (shown when ready). `unfaded`: every canvas group as if opaque, for
// making ahead what a fade will show.
void drawNode(Node& n, Renderer& r, float opacity, const WorldTransform& parent,
              const std::vector<Node*>* skip = nullptr, bool unfaded = false) {
    if (!n.activeSelf()) return;
    if (skip && std::find(skip->begin(), skip->end(), &n) != skip->end()) return;
    const Node::Widgets& w = n.widgets();
    if (auto* g = w.canvasGroup; g && g->enabled && !unfaded) opacity *= clamp01(g->alpha);
    if (opacity <= 0) return;
    // A pressed button (and what it holds) draws slightly smaller while the pointer is down.
    const Vec3 scale = n.localScale;
    Button* button = w.button;
    if (button && button->pressed) n.localScale = scale * 0.95f;
    const WorldTransform world = childTransform(parent, n);
    auto& comps = n.components();
    if (w.image)
        for (auto& c : comps) {
            if (!c->enabled) continue;
            if (c->drawKind_ == Kind::PlainImage)
                static_cast<Image*>(c.get())->drawAt(r, opacity, world);
            else if (c->drawKind_ == Kind::Image)
                c->draw(r, opacity);
        }
    if (w.text)
        for (auto& c : comps) {
            if (!c->enabled) continue;
            if (c->drawKind_ == Kind::PlainText)
                static_cast<Text*>(c.get())->drawAt(r, opacity, world);
            else if (c->drawKind_ == Kind::Text)
                c->draw(r, opacity);
        }
    for (auto& c : comps)
        if (c->enabled && c->drawKind_ == Kind::Other) c->draw(r, opacity);
    for (std::size_t i = 0; i < n.children().size(); ++i)
        drawNode(*n.children()[i], r, opacity, world, skip, unfaded);
    if (button) n.localScale = scale;
}

// Stands in for the renderer while a scene's drawing is made ahead: each draw prepares what it
// would make and draws nothing; once the budget is spent the rest of the walk is left for the
// next frame. `onCanvasOnly`: what the next draw would make (the renderer makes nothing for
// draws far off the canvas, such as panels parked aside); else everything, for later.
class WarmUpRenderer : public Renderer {
public:
    WarmUpRenderer(Renderer& r, double budget, bool onCanvasOnly)
        : r_(r),
          budget_(budget),
          onCanvasOnly_(onCanvasOnly),
          t0_(std::chrono::steady_clock::now()) {}
    // Every draw was prepared and nothing is still on its way.
    bool complete() const { return !cut_ && !pending_; }
    // Prepares one picture outside a walk; false when the slice is spent or it is on its way.
    bool prepare(TextureId tex) { return go() && r_.prepareTexture(tex); }
    bool spent() const { return cut_; }

    TextureInfo loadTexture(const std::string& path) override { return r_.loadTexture(path); }
    void beginFrame(Color) override {}
    void drawTexture(TextureId tex, Rect dst, Rect, Color tint, float) override {
        if (tex != 0 && tint.a > 0 && wanted(dst) && go() && !r_.prepareTexture(tex))
            pending_ = true;
    }
    void fillRect(Rect, Color) override {}
    void drawText(std::string_view utf8, Rect box, const TextStyle& style, float opacity) override {
        if (!utf8.empty() && opacity > 0 && wanted(box) && go() &&
            !r_.prepareText(utf8, box, style))
            pending_ = true;
    }
    // Laying text out opens fonts and measures it: work of the slice too.
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) override {
        return go() ? r_.measureText(utf8, style, maxWidth) : Vec2{};
    }
    void endFrame() override {}
    bool screenshot(const std::string&) override { return false; }

private:
    bool wanted(Rect r) const { return !onCanvasOnly_ || !farOffCanvas(r); }
    bool go() {
        if (!cut_ &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count() >=
                budget_)
            cut_ = true;
        return !cut_;
    }
    Renderer& r_;
    double budget_;
    bool onCanvasOnly_;
    std::chrono::steady_clock::time_point t0_;
    bool cut_ = false;
    bool pending_ = false;
};

void drawOverlays(Node& n, Renderer& r, const std::vector<Node*>* skip = nullptr) {
    if (!n.activeSelf()) return;
    if (skip && std::find(skip->begin(), skip->end(), &n) != skip->end()) return;
    for (auto& c : n.components())
        if (c->enabled) c->drawOverlay(r);
    for (std::size_t i = 0; i < n.children().size(); ++i) drawOverlays(*n.children()[i], r, skip);
}

WorldTransform parentWorld(const Node& n) {
    return n.parent() && n.parent()->parent() ? worldTransform(*n.parent()) : WorldTransform{};
}
}  // namespace

void Engine::rootsInDrawOrder(std::vector<Node*>& out) const {
    out.clear();
    for (const Node* holder : {persistent_.get(), scene_.get()})
        for (auto& c : holder->children()) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(),
                     [](Node* a, Node* b) { return drawOrderOf(*a) < drawOrderOf(*b); });
}

void Engine::render(Color clear) {
    if (!services_.renderer) return;
    Renderer& r = *services_.renderer;
    fitToCanvas();
    r.beginFrame(clear);
    // Moved out and back: keeps its capacity between frames and stays put if a draw adds roots.
    std::vector<Node*> rs = std::move(drawRoots_);
    rootsInDrawOrder(rs);
    if (load_ != Load::None && load_ != Load::Hold) {
        // A scene still loading does not show: its first drawing is made ahead, a slice a
        // frame, and only the kept nodes (the fade's cover) show, over the clear colour.
        if (load_ == Load::WarmUp) warmUp(r);
        const Vec2 c = canvasSize();
        r.fillRect({0, 0, c.x, c.y}, {clear.r, clear.g, clear.b, 1});
        std::erase_if(rs, [this](const Node* n) { return n->owner_ != persistent_.get(); });
    }
    // A node shown when ready stays out of sight until its first drawing is made.
    const bool holding = load_ == Load::Hold && !held_.empty();
    const std::vector<Node*>* skip = holding ? &held_ : nullptr;
    for (Node* n : rs) drawNode(*n, r, 1.0f, WorldTransform{}, skip);
    for (Node* n : rs) drawOverlays(*n, r, skip);
    if (holding && !heldReady_) warmHeld(r);
    // After a load, what is off the canvas (panels parked aside) is made ahead too, a little
    // each frame, so that opening a panel finds its pictures and texts ready; and pictures
    // asked for ahead.
    if (load_ == Load::None && warmAside_) warmUp(r);
    if (load_ == Load::None && !ahead_.empty()) prepareAhead(r);
    r.endFrame();
    drawRoots_ = std::move(rs);
}

void Engine::warmUp(Renderer& r) {
    const bool loading = load_ == Load::WarmUp;
    WarmUpRenderer w(r, loading ? loadBudget_ : loadBudget_ / 3, loading);
    std::vector<Node*> rs;
    rootsInDrawOrder(rs);
    // Off the canvas, what a fade will show is made too.
    for (Node* n : rs) drawNode(*n, w, 1.0f, WorldTransform{}, nullptr, !loading);
    for (Node* n : rs) drawOverlays(*n, w);
    if (!w.complete()) return;
    if (loading) {
        warmedUp_ = true;
        warmAside_ = true;
    } else {
        warmAside_ = false;
    }
}

void Engine::warmHeld(Renderer& r) {
    ++holdFrames_;
    // All of it, a pop-up parked aside until its turn too.
    WarmUpRenderer w(r, loadBudget_, false);
    for (Node* n : held_) {
        // Under a hidden parent it would not show: nothing to make.
        bool shown = true;
        for (const Node* p = n->parent(); p && p->parent(); p = p->parent())
            shown &= p->activeSelf();
        if (shown) drawNode(*n, w, 1.0f, parentWorld(*n), nullptr, true);
    }
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // A picture that never comes (a download that failed) does not hold the game for long.
    if (w.complete() || (now - holdStart_ > 1.0 && holdFrames_ > 2)) heldReady_ = true;
}

void Engine::prepareAhead(Renderer& r) {
    // One at a time, in the order asked: the first needed is ready first, and the decoding
    // takes one thread, not one per picture.
    WarmUpRenderer w(r, loadBudget_ / 3, false);
    while (!ahead_.empty() && w.prepare(ahead_.front())) ahead_.pop_front();
}
