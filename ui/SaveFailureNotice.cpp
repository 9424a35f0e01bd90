#include "ui/SaveFailureNotice.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "save/SaveStore.h"

// Timed by hand rather than by a tween: closing a tutorial stops every tween, and the notice
// must still go away.
void SaveFailureNotice::update(float dt) {
    if (!shown_) {
        if (store && store->savingFails()) show();
        return;
    }
    // Looked up each frame: a scene change takes the notice with its scene.
    Node* toast = engine().findPath("UICanvas/SaveNotice");
    if (!toast) return;
    age_ += dt;
    const float in = std::min(age_ / kFadeSeconds, 1.0f);
    const float out = std::clamp((kShownSeconds + kFadeSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
    if (auto* g = toast->getComponent<CanvasGroup>()) g->alpha = std::min(in, out);
    toast->localPosition.y = 236 + 12 * (1 - in);  // slides down a little as it appears
    if (age_ >= kShownSeconds + kFadeSeconds) {
        toast->destroy();
    }
}

void SaveFailureNotice::show() {
    shown_ = true;
    engine().log().line("notice: progress cannot be saved");
    // Overlays go under the scene's "UICanvas"; the title has none, so it gets one.
    Node* ui = engine().find("UICanvas");
    if (!ui) ui = engine().add(std::make_unique<Node>("UICanvas"));
    if (!ui) return;
    ui->addChild(layout::load(engine(), "layouts/save_notice.json"));
    age_ = 0;
}
