// Uniform numbers from a random engine, computed the same way on every platform. The C++
// library's distributions are free to differ between implementations, so the same seed
// would play a different game in the browser and on the desktop; the engines themselves
// (mt19937, mt19937_64) are fully specified and give the same bits everywhere.
#pragma once

#include <cmath>
#include <cstdint>

namespace uniform {

// High and low 64 bits of a * b, without a 128-bit type.
inline std::uint64_t mulHigh(std::uint64_t a, std::uint64_t b, std::uint64_t* low) {
    const std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    *low = (mid << 32) | (ll & 0xffffffffu);
    return hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

// Uniform in [0, range) for range >= 1 from a generator of full 64-bit words, by multiply
// and reject (unbiased; one multiplication in almost every call).
template <class Gen64>
std::uint64_t below(Gen64& g, std::uint64_t range) {
    std::uint64_t low = 0;
    std::uint64_t high = mulHigh(g(), range, &low);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) high = mulHigh(g(), range, &low);
    }
    return high;
}

// Uniform int in [lo, hi] (both included, lo <= hi).
template <class Gen64>
int inclusive(Gen64& g, int lo, int hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(static_cast<std::int64_t>(lo) +
                            static_cast<std::int64_t>(below(g, span)));
}

// Uniform float in [lo, hi) from a generator of 32-bit words.
template <class Gen32>
float realIn(Gen32& g, float lo, float hi) {
    float u = static_cast<float>(static_cast<std::uint32_t>(g())) / 4294967296.0f;
    if (u >= 1.0f) u = std::nextafter(1.0f, 0.0f);  // the float rounding may reach 1
    return u * (hi - lo) + lo;
}

}  // namespace uniform
