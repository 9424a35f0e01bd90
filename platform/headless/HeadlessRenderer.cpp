/*
 * Answers a renderer's questions without drawing: picture sizes come from file headers, text sizes
 * from an estimate by character. Between beginFrame() and endFrame() the draw calls only raise a
 * counter, and drawText() also fills texts_. endFrame() publishes both, so the queries see the
 * last finished frame and never a half-drawn one.
 */
#include "platform/headless/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {
// Both picture formats store numbers high byte first: 00 00 04 70 is 1136.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
unsigned be16(const unsigned char* p) { return (unsigned{p[0]} << 8) | p[1]; }

// Walks the segments after the two-byte start marker until one carries the size.
bool jpegSize(const std::vector<unsigned char>& d, int* w, int* h) {
    std::size_t i = 2;
    // The size fields reach up to d[i + 8], so this bound keeps every read below inside the
    // buffer.
    while (i + 9 < d.size()) {
        if (d[i] != 0xFF) return false;
        const unsigned char marker = d[i + 1];
        // Extra FF bytes may pad the space before a marker; step over them one at a time.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone, with no length field after them.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        const unsigned len = be16(&d[i + 2]);
        // Start-of-frame markers carry the size; C4 (huffman), C8 and CC are not frames.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            *h = static_cast<int>(be16(&d[i + 5]));
            *w = static_cast<int>(be16(&d[i + 7]));
            return *w > 0 && *h > 0;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 leads to 20. Even a length of 0 moves i forward, so the loop ends.
        i += 2 + len;
    }
    return false;
}
}  // namespace

bool readPictureSize(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A PNG says its size in its first 24 bytes: only the start is read first.
    constexpr std::size_t kStart = 64;
    std::vector<unsigned char> d(kStart);
    in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size()));
    d.resize(static_cast<std::size_t>(in.gcount()));
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // After the 8-byte signature come a 4-byte length and the chunk type at 12, then width at 16
    // and height at 20.
    if (d.size() >= 24 && std::equal(png, png + 8, d.begin()) &&
        std::equal(d.begin() + 12, d.begin() + 16, "IHDR")) {
        *width = static_cast<int>(be32(&d[16]));
        *height = static_cast<int>(be32(&d[20]));
        // A size too big for int turns negative in the cast and is refused here.
        return *width > 0 && *height > 0;
    }
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    // A JPEG's frame header may follow large metadata blocks; 256 KiB is plenty.
    const std::size_t have = d.size();
    // A short first read means the file has ended; only a full one can have more to follow. The
    // bytes already read stay at the front.
    if (have == kStart) {
        d.resize(256 * 1024);
        in.read(reinterpret_cast<char*>(d.data() + have),
                static_cast<std::streamsize>(d.size() - have));
        d.resize(have + static_cast<std::size_t>(in.gcount()));
    }
    return jpegSize(d, width, height);
}

TextureInfo HeadlessRenderer::loadTexture(const std::string& path) {
    // Only successes are cached, so a file that could not be read is tried again on the next call.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    TextureInfo info;
    int w = 0, h = 0;
    if (!readPictureSize(path, &w, &h)) return info;
    // Ids count from 1 and stay unique because entries are never removed.
    info = {static_cast<TextureId>(textures_.size() + 1), w, h};
    textures_[path] = info;
    return info;
}

void HeadlessRenderer::beginFrame(Color) {
    used_ = 0;
    draws_ = 0;
}

void HeadlessRenderer::drawTexture(TextureId, Rect, Rect, Color, float) { ++draws_; }

void HeadlessRenderer::fillRect(Rect, Color) { ++draws_; }

void HeadlessRenderer::drawText(std::string_view utf8, Rect box, const TextStyle& style,
                                float opacity) {
    ++draws_;
    if (!recordTexts_) return;
    // Grows only when this frame has more texts than there are entries; otherwise an old entry is
    // overwritten.
    if (used_ == texts_.size()) texts_.emplace_back();
    DrawnText& t = texts_[used_++];
    t.text.assign(utf8);
    t.box = box;
    t.style = style;
    t.opacity = opacity;
}

Vec2 HeadlessRenderer::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    float lineW = 0, maxW = 0;
    int lines = 1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Skipping these counts each UTF-8 character once, at its first byte.
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        if (c == '\n') {
            maxW = std::max(maxW, lineW);
            lineW = 0;
            ++lines;
            continue;
        }
        const float cw = c < 0x80 ? style.size * 0.5f : style.size;
        // At size 20 and maxWidth 25, "abc" breaks before c, as 20 + 10 exceeds 25, and measures
        // 20 wide on two lines. A character wider than maxWidth still gets a line of its own,
        // because an empty line never breaks.
        if (style.wrap && maxWidth > 0 && lineW + cw > maxWidth && lineW > 0) {
            maxW = std::max(maxW, lineW);
            lineW = 0;
            ++lines;
        }
        lineW += cw;
    }
    maxW = std::max(maxW, lineW);
    return {maxW, style.size * style.lineSpacing * static_cast<float>(lines)};
}

void HeadlessRenderer::endFrame() {
    // Entries past this frame's count are dropped (rare: fewer texts than two frames ago).
    texts_.resize(used_);
    lastTexts_.swap(texts_);
    used_ = 0;
    lastDraws_ = draws_;
    ++frames_;
}

bool HeadlessRenderer::drewText(std::string_view fragment) const {
    // An empty fragment matches any recorded text, yet a frame without texts still gives false.
    return std::any_of(lastTexts_.begin(), lastTexts_.end(), [&](const DrawnText& t) {
        return t.text.find(fragment) != std::string::npos;
    });
}
