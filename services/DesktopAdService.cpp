#include "services/DesktopAdService.h"

#include <algorithm>
#include <cmath>

#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"

AdService* AdService::find(Engine& e) {
    Node* n = e.find(kNodeName);
    if (!n) return nullptr;
    for (auto& c : n->components())
        if (auto* s = dynamic_cast<AdService*>(c.get())) return s;
    return nullptr;
}

namespace {

// Tells the service when its overlay goes with the scene, so it never points at a freed node.
class OverlayGuard : public Component {
public:
    std::function<void()> gone;
    void onDestroy() override {
        if (gone) gone();
    }
};

void onClick(Node* root, const char* path, std::function<void()> fn) {
    Node* n = root ? root->findPath(path) : nullptr;
    if (auto* b = n ? n->getComponent<Button>() : nullptr) b->addListener(std::move(fn));
}

}  // namespace

bool DesktopAdService::showBanner(const std::string&, float x, float y, float w, float h) {
    Engine& e = engine();
    std::unique_ptr<Node> banner = layout::load(e, "layouts/ad_banner.json");
    if (!banner || banner->children().empty()) return false;
    // Screen pixels (origin top left) to canvas units (origin at the centre, y up), kept
    // inside the safe area as a phone's banner is: a corner banner clears the camera cut-out.
    Vec2 screen = e.system().screenResolution();
    const Vec2 canvas = canvasSize();
    float s = screen.x > 0 ? canvas.x / screen.x : 1.0f;
    float cw = w * s, ch = h * s;
    const float inset = std::clamp((canvas.x - kDesignWidth) / 2, 0.0f, kSafeInsetX);
    float left = std::clamp(x * s, inset, std::max(inset, canvas.x - inset - cw));
    banner->localPosition = {left - canvas.x / 2 + cw / 2, canvas.y / 2 - (y * s + ch / 2), 0};
    banner->localScale = {cw / banner->size.x, ch / banner->size.y, 1};
    banner->sortOrder = 20;
    banner->name = "HouseBanner";
    std::string url = houseUrl;
    onClick(banner.get(), "Tap", [&e, url] {
        if (!url.empty()) e.system().openURL(url);
    });
    // The shine sweeps across the banner now and then, as an advert would move.
    if (Node* shine = banner->findPath("Shine")) {
        float from = shine->localPosition.x;
        shine->localPosition.x = from;
        e.tweens().moveX(shine, -from, 1.2f).ease(Ease::InOutSine).delay(2.0f).loops(-1);
    }
    e.add(std::move(banner));
    ++bannersShown;
    return true;
}

void DesktopAdService::PlayRewardedVideo() {
    if (overlay_) return;  // one video at a time
    Engine& e = engine();
    std::unique_ptr<Node> tree = layout::load(e, "layouts/ad_video.json");
    if (!tree || tree->children().empty()) return;  // a failed video: the flag stays clear
    tree->name = "RewardedVideo";
    tree->sortOrder = 50;
    tree->addComponent<Canvas>()->sortingOrder = 50;
    overlay_ = tree.get();
    countdown_ = nullptr;
    if (Node* c = overlay_->findPath("Countdown")) countdown_ = c->getComponent<Text>();
    if (Node* p = overlay_->findPath("Progress")) progress_ = p->getComponent<Slider>();
    if (progress_) {
        progress_->setMaxValue(videoSeconds);
        progress_->setValue(0);
    }
    onClick(overlay_, "Close", [this] { closeVideo(); });
    tree->addComponent<OverlayGuard>()->gone = [this] {
        overlay_ = nullptr;
        countdown_ = nullptr;
        progress_ = nullptr;
    };
    // The "video": the die tumbles and the logo breathes while the seconds run.
    if (Node* die = overlay_->findPath("Screen/Die"))
        e.tweens().jump(die, die->localPosition, 60, 1, 0.8f).loops(-1);
    if (Node* logo = overlay_->findPath("Screen/Logo"))
        e.tweens().scale(logo, 1.06f, 0.9f).ease(Ease::InOutSine).loops(-1);
    elapsed_ = 0;
    ended_ = false;
    ++videosStarted;
    e.add(std::move(tree));
}

void DesktopAdService::update(float dt) {
    if (!overlay_ || ended_) return;
    elapsed_ += dt;
    float left = std::max(0.0f, videoSeconds - elapsed_);
    if (countdown_)
        countdown_->text =
            "報酬まで あと " + std::to_string(static_cast<int>(std::ceil(left))) + " 秒";
    if (progress_) progress_->setValue(elapsed_);
    if (elapsed_ >= videoSeconds) finishVideo();
}

void DesktopAdService::finishVideo() {
    ended_ = true;
    videoFinished = true;
    removeOverlay();
}

void DesktopAdService::closeVideo() {
    if (!overlay_) return;
    ended_ = true;
    removeOverlay();
}

void DesktopAdService::removeOverlay() {
    if (!overlay_) return;
    Node* n = overlay_;
    overlay_ = nullptr;
    countdown_ = nullptr;
    progress_ = nullptr;
    n->destroy();
}
