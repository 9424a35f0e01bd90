#include "rewards/RewardPopup.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Transform.h"
#include "platform/Widgets.h"

namespace {

constexpr float kSlideSeconds = 0.5f;

void setText(Node& popup, const char* name, const std::string& value) {
    if (Node* n = popup.findDescendant(name))
        if (auto* t = n->getComponent<Text>()) t->text = value;
}

// Without a reward line the announcement sits in the middle of the panel.
void centreInfoWhenAlone(Node& popup, const std::string& present) {
    if (!present.empty()) return;
    if (Node* info = popup.findDescendant("info")) info->localPosition.y -= 14;
}

// Past the right edge: 800 on the designed canvas, further out on a wider one, so the panel
// never shows before it slides in nor after it slides out.
float unlockOffX() { return 800 + std::max(0.0f, canvasExtra().x / 2); }

void slideUnlock(Engine& e, Node* popup, float hold) {
    popup->localPosition = {unlockOffX(), 86, 0};
    e.tweens().moveX(popup, 300, kSlideSeconds).ease(Ease::OutBack).onComplete([&e, popup, hold] {
        e.tweens()
            .moveX(popup, unlockOffX(), kSlideSeconds)
            .ease(Ease::InBack)
            .delay(hold)
            .onComplete([popup] { popup->destroy(); });
    });
}

void slideBonus(Engine& e, Node* popup, float hold) {
    popup->localPosition = {-1000, 0, 0};
    TweenManager& tw = e.tweens();
    tw.sequence(popup)
        .append(tw.moveX(popup, -274, kSlideSeconds).ease(Ease::OutBack))
        .append(tw.moveX(popup, -276, hold))
        .append(tw.moveX(popup, -1000, kSlideSeconds).ease(Ease::InBack))
        .onComplete([popup] { popup->destroy(); });
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether an open dialog or panel lies over `place`. Every dialog and panel of the game is a
// full-screen dimmer ("Backdrop", the tutorials' "Dim", an event's or the ending's "BG", the
// dimension alert itself) with its frame on it; a parked one lies off the canvas.
bool dialogOver(const Node& n, const Rect& place) {
    if (!n.activeSelf()) return false;
    // Names compared as views: the length first, so most nodes cost no text comparison.
    const std::string_view name = n.name;
    bool dimmer = name == "Backdrop" || name == "Dim" || name == "DimengeonResetAlert";
    if (!dimmer && name == "BG") {
        const Node* parent = n.parent();
        const std::string_view over = parent ? std::string_view(parent->name) : "";
        dimmer = over == "EventCanvas" || over == "EndingCanvas";
    }
    if (dimmer && overlaps(screenRect(n), place)) return true;
    for (const auto& c : n.children())
        if (dialogOver(*c, place)) return true;
    return false;
}

bool anyDialogOver(Engine& e, const Rect& place) {
    for (Node* r : e.roots())
        if (dialogOver(*r, place)) return true;
    return false;
}

// The pop-ups of a scene in the order they were made; the line lives on a top-level node of
// the scene and each pop-up shares it, so neither outlives what it points at.
struct PopupOrder {
    std::uint64_t lastTicket = 0;
    std::deque<std::uint64_t> waiting;  // made and not yet gone, oldest first
};

class PopupLine : public Component {
public:
    std::shared_ptr<PopupOrder> order = std::make_shared<PopupOrder>();
};

std::shared_ptr<PopupOrder> popupOrder(Engine& e) {
    static constexpr const char* kLine = "RewardPopupLine";
    Node* n = nullptr;
    for (Node* r : e.roots())
        if (r->name == kLine && !r->isDestroyed()) n = r;
    if (!n) {
        auto made = std::make_unique<Node>(kLine);
        made->addComponent<PopupLine>();
        n = e.add(std::move(made));
    }
    return n->getComponent<PopupLine>()->order;
}

// A pop-up waiting for its turn: it slides in once every pop-up made before it has gone and
// no open dialog or panel lies over the place where it rests.
class PopupTurn : public Component {
public:
    std::shared_ptr<PopupOrder> order;
    std::uint64_t ticket = 0;
    RewardPopupVariant variant = RewardPopupVariant::Unlock;
    float hold = 0;
    bool started = false;

    void update(float) override {
        if (started || !mayStart()) return;
        started = true;
        if (variant == RewardPopupVariant::Unlock)
            slideUnlock(engine(), &node(), hold);
        else
            slideBonus(engine(), &node(), hold);
    }

    void onDestroy() override {
        if (!order) return;
        auto& w = order->waiting;
        w.erase(std::remove(w.begin(), w.end(), ticket), w.end());
    }

private:
    int framesToNextLook_ = 0;

    bool mayStart() {
        if (!order || order->waiting.empty() || order->waiting.front() != ticket) return false;
        // Looking over the whole scene for dialogs is not free: a few times a second is enough.
        if (framesToNextLook_-- > 0) return false;
        framesToNextLook_ = 5;
        Node& n = node();
        const Vec3 parked = n.localPosition;
        n.localPosition = {variant == RewardPopupVariant::Unlock ? 300.0f : -274.0f,
                           variant == RewardPopupVariant::Unlock ? 86.0f : 0.0f, 0};
        const Rect place = screenRect(n);
        n.localPosition = parked;
        return !anyDialogOver(engine(), place);
    }
};

}  // namespace

void registerRewardPopupTemplate(Engine& e) {
    // Pop-ups come one after another all game long: the layout is read once (layout::load
    // keeps it), and each pop-up is made from that.
    e.registerTemplate(kRewardPopupTemplate, [](Engine& en) {
        std::unique_ptr<Node> root = layout::load(en, kRewardPopupLayout);
        root->name = "AchievmentGet";
        return root;
    });
}

Node* ShowRewardPopup(Engine& e, Node& parent, RewardPopupVariant variant, const std::string& title,
                      const std::string& info, const std::string& present, float holdSeconds) {
    Node* popup = e.instantiate(kRewardPopupTemplate, &parent);
    if (!popup) return nullptr;
    popup->setAsLastSibling();
    if (variant == RewardPopupVariant::Bonus) {
        setText(*popup, "title", title);
        // The bonus pop-up announces a gift, not a trophy.
        if (Node* icon = popup->child("Icon"))
            if (auto* img = icon->getComponent<Image>())
                img->setPicture("pictures/ui/icon_chest_open.png");
    }
    setText(*popup, "info", info);
    setText(*popup, "present", present);
    centreInfoWhenAlone(*popup, present);
    // Parked where it slides in from until its turn comes.
    popup->localPosition =
        variant == RewardPopupVariant::Unlock ? Vec3{unlockOffX(), 86, 0} : Vec3{-1000, 0, 0};
    auto* turn = popup->addComponent<PopupTurn>();
    turn->order = popupOrder(e);
    turn->ticket = ++turn->order->lastTicket;
    turn->order->waiting.push_back(turn->ticket);
    turn->variant = variant;
    turn->hold = holdSeconds;
    // It looks for its turn from the next frame on, when a screen opened in this one (a story
    // the same start brings) is there to be waited for.
    e.showWhenReady(popup);
    return popup;
}
