// Device facts for tests: a chosen language, and URL opening recorded instead of performed.
#pragma once

#include <string>
#include <vector>

#include "platform/System.h"

class HeadlessSystemInfo : public SystemInfo {
public:
    std::string lang = "ja";
    Vec2 resolution{1136, 640};
    std::string version = "1.0.0";
    std::vector<std::string> openedUrls;  // every URL accepted by openURL

    std::string language() const override { return lang; }
    Vec2 screenResolution() const override { return resolution; }
    std::string appVersion() const override { return version; }
    bool openURL(const std::string& url) override {
        if (!isSafeUrl(url)) return false;
        openedUrls.push_back(url);
        return true;
    }
};
