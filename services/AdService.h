// Adverts: the title-screen banner and rewarded videos, behind one interface so a phone or web
// backend only adds an implementation. The service lives on a node kept across scenes, named
// kNodeName, and is found by that name (AdService::find).
#pragma once

#include <string>
#include <vector>

class Engine;

// The advert application identifier of one platform (banner and rewarded video use it).
struct BannerConfig {
    std::string androidAppId;
};

class AdService {
public:
    static constexpr const char* kNodeName = "AdService";
    virtual ~AdService() = default;

    virtual const std::vector<BannerConfig>& bannerConfigs() const = 0;
    // Places a custom-size banner (screen pixels, origin top left); returns whether the
    // request was accepted. The banner belongs to the scene it was placed in.
    virtual bool showBanner(const std::string& appId, float x, float y, float w, float h) = 0;

    // Starts a rewarded video. Only a video watched to the end sets the finished flag; a
    // closed or failed one leaves it clear. The caller clears the flag when it pays.
    virtual void PlayRewardedVideo() = 0;
    virtual bool isVideoPlaying() const = 0;
    bool videoFinished = false;

    // The service of the running game, or null.
    static AdService* find(Engine& e);
};
