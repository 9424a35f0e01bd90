// Resources by path under the assets root: texts, JSON, pictures with nine-slice insets, clips.
#include "platform/Resources.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebFiles.h"
#endif

namespace fs = std::filesystem;

namespace {
std::optional<std::string> readFile(const fs::path& p) {
    // Its size from one look (only a regular file has one), then the file in one read: a
    // stream copied a piece at a time grew its string over and over (a third of a large
    // layout's read in the browser).
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(p, ec);
    if (ec) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (in && in.peek() != std::char_traits<char>::eof()) {
        std::stringstream rest;  // grown since its size was read
        rest << in.rdbuf();
        out += rest.str();
    }
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

Resources::Resources(fs::path assetsRoot, Renderer* renderer, AudioDevice* audio, Log* log)
    : root_(std::move(assetsRoot)), renderer_(renderer), audio_(audio), log_(log) {}

std::optional<std::string> Resources::loadText(const std::string& path) {
    for (const char* ext : {"", ".txt", ".json"}) {
        const fs::path p = root_ / (path + ext);
#if defined(__EMSCRIPTEN__)
        // The page tells which candidate is there without a look at each.
        if (auto known = webfiles::info(p.string()); known && !known->exists) continue;
#endif
        if (auto t = readFile(p)) return t;
    }
    return std::nullopt;
}

void Resources::keepJson(const std::string& path, nlohmann::json j) { kept_[path] = std::move(j); }

std::optional<nlohmann::json> Resources::loadJson(const std::string& path) {
    if (auto it = kept_.find(path); it != kept_.end()) {
        nlohmann::json j = std::move(it->second);
        kept_.erase(it);
        return j;
    }
    auto text = loadText(path);
    if (!text) {
        if (log_) log_->line(path + " is missing");
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        if (log_) log_->line(path + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

Picture Resources::picture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    if (!insetsLoaded_) {
        insetsLoaded_ = true;
        if (auto text = readFile(root_ / "pictures/ui/nineslice.json")) {
            nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
            if (j.is_object()) {
                for (auto& [k, v] : j.items()) {
                    if (!v.is_array() || v.size() != 4) continue;
                    std::array<float, 4> a{};
                    bool ok = true;
                    for (int i = 0; i < 4; ++i) {
                        if (!v[i].is_number())
                            ok = false;
                        else
                            a[i] = v[i].get<float>();
                    }
                    if (ok) insets_[k] = a;
                }
            } else if (log_) {
                log_->line("pictures/ui/nineslice.json is not valid JSON");
            }
        }
    }
    Picture pic;
    pic.path = path;
    // Resource paths may leave out the extension. One look at each file (its size, which
    // only a regular file has): in the browser each look is a call out of WebAssembly.
    std::string rel = path;
    auto sizeOf = [this](const std::string& r) -> std::optional<std::uintmax_t> {
#if defined(__EMSCRIPTEN__)
        // The page tells it without a look at the file.
        if (auto known = webfiles::info((root_ / r).string()))
            return known->exists ? std::optional<std::uintmax_t>(known->bytes) : std::nullopt;
#endif
        std::error_code ec;
        const std::uintmax_t n = fs::file_size(root_ / r, ec);
        if (ec) return std::nullopt;
        return n;
    };
    std::optional<std::uintmax_t> size = sizeOf(rel);
    if (!size)
        for (const char* ext : {".png", ".jpg", ".jpeg"})
            if ((size = sizeOf(path + ext))) {
                rel = path + ext;
                break;
            }
    // An empty file is a picture still on its way (the browser fetches later stages as play
    // nears them): asked again, it is tried again.
    if (size && *size == 0) {
        pic.arriving = true;
        return pic;
    }
    TextureInfo info = renderer_ ? renderer_->loadTexture((root_ / rel).string()) : TextureInfo{};
    if (info.id == 0) {
        if (log_) log_->line("picture " + path + " cannot be read");
        pictures_[path] = pic;
        return pic;
    }
    pic.texture = info.id;
    pic.pixelWidth = static_cast<float>(info.pixelWidth);
    pic.pixelHeight = static_cast<float>(info.pixelHeight);
    pic.width = pic.pixelWidth / 2;
    pic.height = pic.pixelHeight / 2;
    std::string key = rel.rfind("pictures/", 0) == 0 ? rel.substr(9) : rel;
    auto it = insets_.find(key);
    if (it == insets_.end())
        it = insets_.find(path.rfind("pictures/", 0) == 0 ? path.substr(9) : path);
    if (it != insets_.end()) {
        pic.insetL = it->second[0];
        pic.insetT = it->second[1];
        pic.insetR = it->second[2];
        pic.insetB = it->second[3];
    }
    pictures_[path] = pic;
    return pic;
}

std::vector<std::pair<std::string, ClipId>> Resources::loadAudioFolder(const std::string& folder,
                                                                       bool stream) {
    std::vector<std::pair<std::string, ClipId>> out;
    std::error_code ec;
    const fs::path dir = root_ / folder;
    if (!fs::is_directory(dir, ec)) {
        if (log_) log_->line("audio folder " + folder + " is missing");
        return out;
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        const std::string ext = lower(e.path().extension().string());
        if (e.is_regular_file() && (ext == ".ogg" || ext == ".wav")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    for (auto& f : files) {
        ClipId id = !audio_  ? 0
                    : stream ? audio_->loadStream(f.string())
                             : audio_->loadClip(f.string());
        if (id == 0) {
            if (log_) log_->line("clip " + f.filename().string() + " cannot be read");
            continue;
        }
        out.emplace_back(f.stem().string(), id);
    }
    return out;
}
