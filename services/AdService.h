// Adverts: the title-screen banner and rewarded videos. The desktop build has no advert
// network: banners are accepted and not shown, and a rewarded video completes at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct BannerConfig {
    std::string androidAppId;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual const std::vector<BannerConfig>& bannerConfigs() const = 0;
    // Places a custom-size banner (screen pixels); returns whether the request was accepted.
    virtual bool showBanner(const std::string& appId, float x, float y, float w, float h) = 0;
    // Shows a rewarded video; onReward runs once the player has watched it.
    virtual void showRewarded(std::function<void()> onReward) = 0;
};

class DesktopAdService : public AdService {
public:
    explicit DesktopAdService(std::vector<BannerConfig> configs) : configs_(std::move(configs)) {}
    const std::vector<BannerConfig>& bannerConfigs() const override { return configs_; }
    bool showBanner(const std::string&, float, float, float, float) override {
        ++bannersRequested;
        return true;
    }
    void showRewarded(std::function<void()> onReward) override {
        if (onReward) onReward();
    }
    int bannersRequested = 0;

private:
    std::vector<BannerConfig> configs_;
};
