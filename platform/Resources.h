// Resources by path under assets/: texts, JSON data, pictures (2x density), audio folders.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"

class Log;
namespace layout {
struct Template;
}

// A loaded picture. Pictures are authored at 2x: logical size = pixel size / 2.
struct Picture {
    std::string path;
    TextureId texture = 0;
    float width = 0, height = 0;  // logical size
    float pixelWidth = 0, pixelHeight = 0;
    float insetL = 0, insetT = 0, insetR = 0, insetB = 0;  // nine-slice borders, pixels
    // Still on its way (an empty file: the browser fetches later stages as play nears them).
    bool arriving = false;
    bool empty() const { return texture == 0; }
    bool nineSliced() const { return insetL + insetT + insetR + insetB > 0; }
};

class Resources {
public:
    Resources(std::filesystem::path assetsRoot, Renderer* renderer, AudioDevice* audio, Log* log);

    const std::filesystem::path& root() const { return root_; }
    // "story" finds assets/story, story.txt or story.json, in that order.
    std::optional<std::string> loadText(const std::string& path);
    std::optional<nlohmann::json> loadJson(const std::string& path);
    // The next loadJson of `path` takes this (parsed ahead) instead of reading the file.
    void keepJson(const std::string& path, nlohmann::json j);
    // Layouts read once and kept for the rest of the run (see layout::load).
    void keepLayout(const std::string& path, std::shared_ptr<const layout::Template> t) {
        layouts_[path] = std::move(t);
    }
    std::shared_ptr<const layout::Template> keptLayout(const std::string& path) const {
        auto it = layouts_.find(path);
        return it == layouts_.end() ? nullptr : it->second;
    }
    // Cached; an unreadable picture logs once and gives an empty Picture.
    Picture picture(const std::string& path);
    // Every clip in a folder ("Audio/SE"), keyed by file name without extension, in name order.
    // stream: long clips (music), decoded as they play where the device can.
    std::vector<std::pair<std::string, ClipId>> loadAudioFolder(const std::string& folder,
                                                                bool stream = false);

private:
    std::filesystem::path root_;
    Renderer* renderer_;
    AudioDevice* audio_;
    Log* log_;
    std::map<std::string, Picture> pictures_;
    std::map<std::string, nlohmann::json> kept_;
    std::map<std::string, std::shared_ptr<const layout::Template>> layouts_;
    std::map<std::string, std::array<float, 4>> insets_;  // from pictures/ui/nineslice.json
    bool insetsLoaded_ = false;
};
