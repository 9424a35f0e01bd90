/*
 * Turns a hex colour string into components from 0 to 1, with white as the answer to null, a
 * missing '#', a wrong digit or a wrong length.
 */
#include "platform/Math.h"

#include <cstring>

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::fromHex(const char* hex) {
    if (!hex || hex[0] != '#') return white();
    const std::size_t n = std::strlen(hex + 1);
    int d[8];
    for (std::size_t i = 0; i < n && i < 8; ++i)
        if ((d[i] = hexDigit(hex[1 + i])) < 0) return white();
    auto pair = [&](int i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
    // Times 17 doubles the digit, since d * 16 + d is d * 17: 8 gives 136, the same as "88".
    auto single = [&](int i) { return static_cast<float>(d[i] * 17) / 255.0f; };
    switch (n) {
        case 6:
            return {pair(0), pair(2), pair(4), 1};
        case 8:
            return {pair(0), pair(2), pair(4), pair(6)};
        case 3:
            return {single(0), single(1), single(2), 1};
        case 4:
            return {single(0), single(1), single(2), single(3)};
        default:
            return white();
    }
}
