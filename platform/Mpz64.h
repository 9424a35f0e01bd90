// 64-bit conversions for GMP numbers that do not depend on the width of `long`. GMP's own
// si/ui functions take a long, which is 32 bits on wasm32 and on 64-bit Windows, so values
// past 2^31 would be cut silently there.
#pragma once

#include <gmpxx.h>

#include <cstdint>

namespace mpz64 {

// The word-wise forms, used where long is narrower than 64 bits (and tested everywhere).
namespace words {
inline void setU64(mpz_class& z, std::uint64_t v) {
    mpz_import(z.get_mpz_t(), 1, -1, sizeof v, 0, 0, &v);
}
inline std::uint64_t lowU64(const mpz_class& z) {
    mpz_class low;
    mpz_tdiv_r_2exp(low.get_mpz_t(), z.get_mpz_t(), 64);  // keeps the sign; export drops it
    std::uint64_t v = 0;
    mpz_export(&v, nullptr, -1, sizeof v, 0, 0, low.get_mpz_t());
    return v;
}
}  // namespace words

inline void setU64(mpz_class& z, std::uint64_t v) {
    if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
        z = static_cast<unsigned long>(v);
    } else {
        words::setU64(z, v);
    }
}

inline void setI64(mpz_class& z, std::int64_t v) {
    // The magnitude as unsigned, so INT64_MIN needs no special case.
    const std::uint64_t mag =
        v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    setU64(z, mag);
    if (v < 0) mpz_neg(z.get_mpz_t(), z.get_mpz_t());
}

inline mpz_class fromU64(std::uint64_t v) {
    mpz_class z;
    setU64(z, v);
    return z;
}

inline mpz_class fromI64(std::int64_t v) {
    mpz_class z;
    setI64(z, v);
    return z;
}

// The low 64 bits of |z|.
inline std::uint64_t lowU64(const mpz_class& z) {
    if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
        return mpz_get_ui(z.get_mpz_t());
    } else {
        return words::lowU64(z);
    }
}

inline bool fitsI64(const mpz_class& z) {
    const std::size_t bits = mpz_sizeinbase(z.get_mpz_t(), 2);
    if (bits < 64) return true;
    if (bits > 64 || sgn(z) > 0) return false;
    // -2^63 is the one 64-bit magnitude that fits.
    return mpz_scan1(z.get_mpz_t(), 0) == 63;
}

// z when it fits in 64 bits, else the nearest end of the range.
inline std::int64_t toI64Saturated(const mpz_class& z) {
    if (!fitsI64(z)) return sgn(z) < 0 ? INT64_MIN : INT64_MAX;
    const std::uint64_t mag = lowU64(z);
    return sgn(z) < 0 ? static_cast<std::int64_t>(0 - mag) : static_cast<std::int64_t>(mag);
}

}  // namespace mpz64
