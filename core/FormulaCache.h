// Memo of the level part of the die price, the one costly piece of getDicePrise.
//
// The price of a die level is base + k(lv) * (base / 10) with
//   k(lv) = ((118^lv / 100^lv + 107^lv / 100^lv) * 8 / 10 + 10 lv) / 3 + lv,
// which is the same for every die and depends on the level alone. Evaluated directly it needs
// two powers and a long division of numbers with tens of thousands of digits at high levels,
// and a multi-buy caption asks for up to 9999 consecutive levels. So k is kept in a few windows
// of consecutive levels, and a window grows by stepping the two quotients from lv to lv + 1.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/BigInteger.h"

// floor(m^n / d^n) for fixed m > d, stepped from n to n + 1.
//
// A step multiplies a fixed-point value (fractionBits binary places) by m / d, which costs
// time in proportion to the quotient's size, not the size of d^n. The value is a lower bound
// whose error bound is carried along; the quotient is taken only when that bound cannot
// reach the next integer, and otherwise (or once the bound has grown too wide) the level is
// evaluated exactly again. So every quotient is exact.
class PowerQuotient {
public:
    static constexpr unsigned long kFractionBits = 512;
    static constexpr unsigned long kMarginBits = 64;

    PowerQuotient(unsigned long m, unsigned long d, unsigned long fractionBits = kFractionBits)
        : m_(m), d_(d), fractionBits_(fractionBits) {}
    // Starts at level n >= 0 by exact evaluation.
    void reset(std::int64_t n);
    // Moves to level n + 1.
    void step();
    std::int64_t level() const { return n_; }
    const mpz_class& quotient() const { return q_; }
    // Exact evaluations so far (resets included).
    int exactEvaluations() const { return exact_; }
    std::size_t bytes() const;

private:
    unsigned long m_, d_, fractionBits_;
    std::int64_t n_ = 0;
    mpz_class x_{0};  // lower bound of (m / d)^n * 2^fractionBits
    double err_ = 1;  // x_ + err_ is an upper bound
    mpz_class q_{1};  // floor(m^n / d^n)
    int exact_ = 0;
};

class DiceLevelPartCache {
public:
    static constexpr int kWindows = 8;                   // about one per die row
    static constexpr std::size_t kMaxEntries = 10240;    // a whole maximum-mode run
    static constexpr std::size_t kMaxBytes = 16u << 20;  // all windows together
    static constexpr std::int64_t kMaxStepGap = 512;     // steps cheaper than a restart

    explicit DiceLevelPartCache(std::size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

    // k(lv) for lv >= 2. The reference stays valid until the next call.
    const BigInteger& get(std::int64_t lv);

    std::size_t bytes() const;
    void clear() { windows_.clear(); }

private:
    struct Window {
        bool live = false;
        std::int64_t first = 0;  // level of values.front()
        std::deque<BigInteger> values;
        PowerQuotient a{59, 50};    // 118^n / 100^n, reduced
        PowerQuotient b{107, 100};  // 107^n / 100^n
        std::uint64_t lastUse = 0;
        std::size_t valueBytes = 0;
        std::int64_t next() const { return first + static_cast<std::int64_t>(values.size()); }
    };

    static BigInteger combine(const PowerQuotient& a, const PowerQuotient& b, std::int64_t lv);
    Window& windowFor(std::int64_t lv);
    void append(Window& w);
    void trim(Window& current);

    std::size_t maxBytes_;
    std::vector<Window> windows_;
    std::uint64_t clock_ = 0;
};
