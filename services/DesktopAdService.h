// The desktop advert service: our own house banner on the title, and a rewarded "video" that
// is a full-screen overlay counting down a few seconds. Closing it early pays nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "services/AdService.h"

class Node;
class Text;
class Slider;

class DesktopAdService : public Component, public AdService {
public:
    explicit DesktopAdService(std::vector<BannerConfig> configs = {})
        : configs_(std::move(configs)) {}

    float videoSeconds = 5.0f;  // length of the "video"
    std::string houseUrl;       // where a tap on the house banner leads (the store page)

    const std::vector<BannerConfig>& bannerConfigs() const override { return configs_; }
    bool showBanner(const std::string& appId, float x, float y, float w, float h) override;
    void PlayRewardedVideo() override;
    bool isVideoPlaying() const override { return overlay_ != nullptr; }

    // The overlay's controls (also what a tap does).
    void closeVideo();  // before the end: nothing is paid
    void update(float dt) override;

    int bannersShown = 0;
    int videosStarted = 0;

private:
    void finishVideo();
    void removeOverlay();
    std::vector<BannerConfig> configs_;
    Node* overlay_ = nullptr;
    Text* countdown_ = nullptr;
    Slider* progress_ = nullptr;
    Node* closeButton_ = nullptr;
    float elapsed_ = 0;
    bool ended_ = false;
};
