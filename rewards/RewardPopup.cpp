#include "rewards/RewardPopup.h"

#include <algorithm>

#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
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

}  // namespace

void registerRewardPopupTemplate(Engine& e) {
    e.registerTemplate(kRewardPopupTemplate, [](Engine& en) {
        std::unique_ptr<Node> root = layout::load(en, "layouts/achievment_get.json");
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
    if (variant == RewardPopupVariant::Unlock)
        slideUnlock(e, popup, holdSeconds);
    else
        slideBonus(e, popup, holdSeconds);
    return popup;
}
