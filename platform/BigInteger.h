// Arbitrary-precision signed integer for every amount of gold, damage, HP and price.
// A thin value type over GMP's mpz_class; division truncates toward zero.
#pragma once

#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Mpz64.h"

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(const BigInteger& o) : v_(o.v_) {}
    BigInteger(BigInteger&& o) noexcept : v_(std::move(o.v_)) { o.mark_ = nextMark(); }
    BigInteger& operator=(const BigInteger& o) {
        v_ = o.v_;
        mark_ = nextMark();
        return *this;
    }
    BigInteger& operator=(BigInteger&& o) noexcept {
        v_ = std::move(o.v_);
        mark_ = nextMark();
        o.mark_ = nextMark();
        return *this;
    }
    ~BigInteger() = default;
    BigInteger(int v) : v_(static_cast<long>(v)) {}     // NOLINT(implicit)
    BigInteger(long v) : v_(v) {}                       // NOLINT(implicit)
    BigInteger(long long v) : v_(mpz64::fromI64(v)) {}  // NOLINT(implicit)
    explicit BigInteger(const mpz_class& v) : v_(v) {}
    explicit BigInteger(mpz_class&& v) : v_(std::move(v)) {}

    // Truncating conversion from a single-precision float (NaN and infinities give 0).
    static BigInteger fromFloat(float f);
    // Decimal text with an optional leading '-'; nothing else accepted (no spaces, no '+').
    static std::optional<BigInteger> tryParse(std::string_view text);
    // Like tryParse, but malformed text gives 0.
    static BigInteger Parse(std::string_view text);
    static BigInteger Pow(const BigInteger& base, int exponent);

    // Plain decimal text: digits, a leading '-' when negative, no separators.
    std::string toString() const;
    // Zero-padded format such as "{0:000000}": at least as many digits as zeros in the pattern.
    std::string format(std::string_view pattern) const;
    // Number of decimal digits of the magnitude (0 has one digit).
    std::size_t decimalLength() const;
    float toFloat() const;    // may be +inf for huge values
    double toDouble() const;  // may be +inf for huge values
    long long toInt64Saturated() const;
    // Names this object's value among every value set on this run: it changes with each
    // change of the value, and a new object has a new one. The same object still holding the
    // same mark holds the same value, which tells a watcher of a long amount it has not
    // changed without comparing it.
    std::uint64_t mark() const { return mark_; }
    int sign() const { return sgn(v_); }
    bool isZero() const { return sgn(v_) == 0; }
    const mpz_class& raw() const { return v_; }
    // Takes v's value into this number's own storage (no new allocation where it is large
    // enough): for numbers kept and set again and again.
    BigInteger& assign(const mpz_class& v) {
        v_ = v;
        mark_ = nextMark();
        return *this;
    }

    BigInteger& operator+=(const BigInteger& o) {
        v_ += o.v_;
        mark_ = nextMark();
        return *this;
    }
    BigInteger& operator-=(const BigInteger& o) {
        v_ -= o.v_;
        mark_ = nextMark();
        return *this;
    }
    BigInteger& operator*=(const BigInteger& o) {
        v_ *= o.v_;
        mark_ = nextMark();
        return *this;
    }
    BigInteger& operator/=(const BigInteger& o);  // truncating; division by zero gives 0
    BigInteger& operator%=(const BigInteger& o);

    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
    friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }
    BigInteger operator-() const { return BigInteger(mpz_class(-v_)); }

    // Equal signs and sizes, then the limbs as memory: a block compare runs several times
    // faster than the limb-by-limb ordering, and a long amount on screen is compared with its
    // last value every frame.
    friend bool operator==(const BigInteger& a, const BigInteger& b) {
        const mpz_srcptr x = a.v_.get_mpz_t();
        const mpz_srcptr y = b.v_.get_mpz_t();
        if (mpz_sgn(x) != mpz_sgn(y)) return false;
        const std::size_t n = mpz_size(x);
        return n == mpz_size(y) &&
               std::memcmp(mpz_limbs_read(x), mpz_limbs_read(y), n * sizeof(mp_limb_t)) == 0;
    }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        int c = cmp(a.v_, b.v_);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    // Marks run per thread in a range of their own (2^44 a thread before it takes another).
    static constexpr std::uint64_t kMarkRange = (std::uint64_t{1} << 44) - 1;
    static std::uint64_t freshMarks();
    static std::uint64_t nextMark() {
        thread_local std::uint64_t last = kMarkRange;  // the first use takes a range
        if ((++last & kMarkRange) == 0) last = freshMarks();
        return last;
    }

    mpz_class v_{0};
    std::uint64_t mark_ = nextMark();
};
