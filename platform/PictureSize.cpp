#include "platform/PictureSize.h"

namespace {

unsigned byteAt(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
unsigned be16(std::string_view s, std::size_t i) { return byteAt(s, i) << 8 | byteAt(s, i + 1); }
unsigned long be32(std::string_view s, std::size_t i) {
    return static_cast<unsigned long>(be16(s, i)) << 16 | be16(s, i + 2);
}

std::optional<PictureSize> sized(unsigned long w, unsigned long h) {
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

std::optional<PictureSize> pictureSize(std::string_view s) {
    // PNG: the signature, then the IHDR chunk with width and height.
    if (s.size() >= 24 && s.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) &&
        s.substr(12, 4) == "IHDR")
        return sized(be32(s, 16), be32(s, 20));
    // JPEG: segments after the start marker until a start-of-frame (any coding).
    if (s.size() < 4 || byteAt(s, 0) != 0xFF || byteAt(s, 1) != 0xD8) return std::nullopt;
    std::size_t i = 2;
    while (i + 4 <= s.size()) {
        if (byteAt(s, i) != 0xFF) return std::nullopt;
        const unsigned marker = byteAt(s, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        const unsigned length = be16(s, i + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > s.size()) return std::nullopt;
            return sized(be16(s, i + 7), be16(s, i + 5));
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;  // no frame
        i += 2 + length;
    }
    return std::nullopt;
}
