// Small platform services: stored preferences, shipped settings, randomness, device facts,
// URL opening.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/Math.h"

class Log;

// Stored integer preferences in a small file of the data folder (written at once, atomically).
class Prefs {
public:
    explicit Prefs(std::filesystem::path file);
    int getInt(const std::string& key, int def = 0) const;
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;

private:
    std::filesystem::path file_;
    std::map<std::string, int> values_;
};

// Settings shipped with the app (assets/settings.json): cipher, pages, mail, advert and
// product identifiers. Missing keys give the default passed in.
class Settings {
public:
    Settings() = default;
    explicit Settings(nlohmann::json values) : values_(std::move(values)) {}
    std::string get(const std::string& key, const std::string& def = {}) const;
    const nlohmann::json& all() const { return values_; }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

// Seedable uniform integers with an exclusive upper bound.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    float value01();  // [0, 1)
    float rangeF(float minInclusive, float maxInclusive);

private:
    std::mt19937_64 gen_;
};

// Facts about the device and the calls out to it.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // "ja", "en" or another two-letter code.
    virtual std::string language() const = 0;
    virtual Vec2 screenResolution() const = 0;  // pixels
    virtual std::string appVersion() const = 0;
    // Opens http(s) or mailto URLs with the desktop's opener (never through a shell).
    // Returns false for any other scheme or when the opener cannot be started.
    virtual bool openURL(const std::string& url) = 0;
};

// The desktop implementation: LANG/LC_ALL for the language, xdg-open via posix_spawn.
class DesktopSystemInfo : public SystemInfo {
public:
    DesktopSystemInfo(Vec2 resolution, Log* log) : resolution_(resolution), log_(log) {}
    std::string language() const override;
    Vec2 screenResolution() const override { return resolution_; }
    std::string appVersion() const override;
    bool openURL(const std::string& url) override;
    Vec2 resolution_;

private:
    Log* log_;
    std::vector<int> children_;  // openers started, reaped without waiting
};

// Only http://, https:// and mailto: URLs without control characters are opened.
bool isSafeUrl(const std::string& url);
