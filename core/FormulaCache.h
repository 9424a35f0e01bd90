// Memo of the level part of the die price, the one costly piece of getDicePrise.
//
// The price of a die level is base + k(lv) * (base / 10) with
//   k(lv) = ((118^lv / 100^lv + 107^lv / 100^lv) * 8 / 10 + 10 lv) / 3 + lv,
// which is the same for every die and depends on the level alone. Evaluated directly it needs
// two powers and a long division of numbers with tens of thousands of digits at high levels,
// and a multi-buy caption asks for up to 9999 consecutive levels. So the sum of the two
// quotients, from which k and the price follow, is kept in a few windows of consecutive
// levels, and a window grows at either end by stepping the two quotients one level up or down
// (rows of a panel sit a few levels apart, in any order).
#pragma once

#include <gmpxx.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/BigInteger.h"

// floor(c * m^n / d^n) for fixed m > d and c >= 1 (1 unless given), stepped from n to n + 1
// or n - 1.
//
// A step multiplies a fixed-point value (fractionBits binary places) by m / d (or d / m),
// which costs time in proportion to the quotient's size, not the size of d^n. The value is a
// lower bound whose error bound is carried along; the quotient is taken only when that bound
// cannot reach the next integer, and otherwise (or once the bound has grown too wide) the
// level is evaluated exactly again. So every quotient is exact.
class PowerQuotient {
public:
    static constexpr unsigned long kFractionBits = 512;
    static constexpr unsigned long kMarginBits = 64;

    // fractionBits up to 2,048 (the error bound's unit keeps its limit within a double).
    PowerQuotient(unsigned long m, unsigned long d, unsigned long fractionBits = kFractionBits)
        : PowerQuotient(mpz_class(1), m, d, fractionBits) {}
    PowerQuotient(const mpz_class& c, unsigned long m, unsigned long d,
                  unsigned long fractionBits = kFractionBits)
        : m_(m),
          d_(d),
          fractionBits_(fractionBits),
          errShift_(fractionBits > 1024 ? static_cast<int>(fractionBits) - 1024 : 0),
          c_(c),
          err_(std::ldexp(1.0, -errShift_)),
          two_(std::ldexp(2.0, -errShift_)) {}
    // Starts at level n >= 0 by exact evaluation.
    void reset(std::int64_t n);
    // Moves to level n + 1.
    void step();
    // Moves to level n - 1 (n >= 1).
    void stepDown();
    // Moves to level n + steps (n + steps >= 0) a few levels at a time: each multiplies by m^j
    // and divides by d^j (or the other way round going down) with j as large as one machine
    // word holds (9 or 10 levels here), so a jump costs two passes over the value per j levels
    // instead of two a level.
    void stepBy(int steps);
    // The same jump for a few steppers (up to four), their long divisions side by side.
    static void stepBy(PowerQuotient* const* steppers, int count, int steps);
    // Evaluates the level exactly again when the next `steps` steps up could widen the error
    // bound past its limit, so that they step without an exact evaluation of their own.
    void makeRoomFor(int steps);
    const mpz_class& coefficient() const { return c_; }
    unsigned long multiplier() const { return m_; }
    unsigned long divisor() const { return d_; }
    // The fixed-point value: a lower bound x of (m / d)^n 2^fractionBits, the true value below
    // x + error (at most 2^(fractionBits - kMarginBits) apart once settled).
    const mpz_class& fixedPoint() const { return x_; }
    unsigned long fractionBits() const { return fractionBits_; }
    // error * 2^e.
    double errorTimesTwoTo(int e) const { return std::ldexp(err_, e + errShift_); }
    std::int64_t level() const { return n_; }
    const mpz_class& quotient() const { return q_; }
    // Exact evaluations so far (resets included).
    int exactEvaluations() const { return exact_; }
    std::size_t bytes() const;

private:
    void settle();
    // reset(n) from powers cut to the quotient's size; false when the floor is not certain.
    bool resetFromTruncatedPowers(std::int64_t n);
    // The error bound in units of 2^errShift_: 1 unit below 1,024 fraction bits; more bits
    // count in larger units, so that the bound's limit stays within a double.
    double limit(unsigned long bits) const {
        return std::ldexp(1.0, static_cast<int>(bits) - errShift_);
    }
    unsigned long m_, d_, fractionBits_;
    int errShift_;
    mpz_class c_{1};
    std::int64_t n_ = 0;
    mpz_class x_{0};  // lower bound of (m / d)^n * 2^fractionBits
    double err_;      // x_ + err_ 2^errShift_ is an upper bound
    double two_;      // 2 in the bound's unit
    mpz_class q_{1};  // floor(m^n / d^n)
    int exact_ = 0;
};

// n = q d + r for a two-word n and a word d whose quotient fits a word (n < d 2^64): one
// machine division on x86-64, the compiler's long division elsewhere.
__extension__ typedef unsigned __int128 WideWord;
inline std::uint64_t divideWide(WideWord n, std::uint64_t d, std::uint64_t& q) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (static_cast<std::uint64_t>(n >> 64) < d) {
        std::uint64_t r;
        __asm__("divq %4"
                : "=a"(q), "=d"(r)
                : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)),
                  "rm"(d)
                : "cc");
        return r;
    }
#endif
    q = static_cast<std::uint64_t>(n / d);
    return static_cast<std::uint64_t>(n % d);
}
inline std::uint64_t remainderWide(WideWord n, std::uint64_t d) {
    std::uint64_t q;
    return divideWide(n, d, q);
}

// out = (in times + less) / (odd 2^shift) for a few numbers at once, each numerator >= 0 a
// multiple of its odd word (the shift floors): up to four long divisions run side by side,
// about the time of one or two, with the multiplication by a word in the same pass. out may
// be its own in; no job's out is another's in.
struct WordDivision {
    mpz_ptr out;
    mpz_srcptr in;
    std::uint64_t odd;
    unsigned shift = 0;
    std::uint64_t times = 1;
    WideWord less = 0;  // below 2^64 odd, with odd below 2^63 (a carry's room)
};
void divideExactlyByWords(WordDivision* jobs, int count);

// The quotients floor(m^n / d^n) of a run of levels n = from .. from + levels - 1, summed,
// and each one's remainder by 30 10^digits, from a stepper standing at the run's top level or
// up to kMaxLevels - 1 levels above it (so that the level at `from` is at most kMaxLevels - 1
// below the stepper): coefficient 1, m > d with no factor 2, 3 or 5, digits <= kMaxDigits.
// Costs a few passes over the quotient for the whole run (see FormulaCache.cpp) instead of
// stepping to each level.
struct QuotientRun {
    __extension__ typedef unsigned __int128 u128;
    static constexpr int kMaxLevels = 10;
    static constexpr int kMaxDigits = 22;
    mpz_class sum;
    std::array<u128, kMaxLevels> residue{};  // from the level at `from` up
};
// False, with out unspecified, when the stepper's fraction leaves some level's floor
// uncertain (about once in 10^17 levels): those levels are then priced one by one.
// fractionBitsUsed (at most 64) is how much of the fraction decides the floors; fewer make
// uncertain floors common, for tests.
bool sumQuotientRun(const PowerQuotient& q, std::int64_t from, int levels, int digits,
                    QuotientRun& out, int fractionBitsUsed = 64);

// Several runs at once, each as sumQuotientRun (64 fraction bits deciding the floors), with
// their long divisions side by side: false, with the outs unspecified, when any is uncertain.
struct QuotientRunAsk {
    const PowerQuotient* q;
    std::int64_t from;
    int levels, digits;
    QuotientRun* out;
};
constexpr int kMaxRunAsks = 4;
bool sumQuotientRuns(const QuotientRunAsk* asks, int count);

// floor(c * m^n / d^n) for any n >= 0 from a few steppers kept at the levels last asked for:
// a level near one of them (up or down, within kMaxStepGap) is stepped to, others start a
// stepper of their own in place of the least recently used one.
class SteppedPowers {
public:
    static constexpr int kSteppers = 8;
    static constexpr std::int64_t kMaxStepGap = 64;

    SteppedPowers(const mpz_class& c, unsigned long m, unsigned long d) : c_(c), m_(m), d_(d) {}
    // The reference stays valid until the next call.
    const mpz_class& get(std::int64_t n);

private:
    mpz_class c_;
    unsigned long m_, d_;
    std::vector<PowerQuotient> steppers_;
    std::vector<std::uint64_t> lastUse_;
    std::uint64_t clock_ = 0;
};

class DiceLevelPartCache {
public:
    static constexpr int kWindows = 8;                 // about one per die row
    static constexpr std::size_t kMaxEntries = 10240;  // a whole maximum-mode run
    // All windows together: a whole maximum-mode run up to level ~150,000 (3 KB a value at
    // level 100,000).
    static constexpr std::size_t kMaxBytes = 48u << 20;
    static constexpr std::int64_t kMaxStepGap = 512;  // steps cheaper than a restart

    explicit DiceLevelPartCache(std::size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

    // A window climbs a level at each purchase, and its steppers need an exact evaluation
    // (several milliseconds far up, the cost of about a thousand steps) each time their error
    // bound runs out: with 512 fraction bits about every 1,850 levels for 1.18^n, with 1,024
    // about every 4,000, for 8 more limbs a step (the bound stays within a double).
    static constexpr unsigned long kFractionBits = 1024;

    // k(lv) for lv >= 2. The reference stays valid until the next call.
    const BigInteger& get(std::int64_t lv);
    // S(lv) = 118^lv / 100^lv + 107^lv / 100^lv (each quotient truncated) for lv >= 2, so
    // that k(lv) = (8 S(lv) + 100 lv) / 30 + lv. The reference stays valid until the next call.
    const mpz_class& quotientSum(std::int64_t lv);
    // total += k(from) + ... + k(to - 1) for 2 <= from <= to: the levels' sums of quotients
    // added up and divided once (with their remainders by 30), not each k made.
    void addLevelParts(mpz_class& total, std::int64_t from, std::int64_t to);

    std::size_t bytes() const;
    void clear() { windows_.clear(); }

private:
    struct Window {
        bool live = false;
        std::int64_t first = 0;  // level of values.front()
        // S at each level from `first`, and k there once asked for (0 until then).
        struct Entry {
            mpz_class sum;
            BigInteger part;
        };
        std::deque<Entry> values;
        PowerQuotient a{59, 50, kFractionBits};     // 118^n / 100^n, reduced, at the last level
        PowerQuotient b{107, 100, kFractionBits};   // 107^n / 100^n
        PowerQuotient lowA{59, 50, kFractionBits};  // the same at the first level, for growing down
        PowerQuotient lowB{107, 100, kFractionBits};
        bool lowLive = false;  // lowA/lowB stand at `first`
        bool highLive = true;  // a/b stand at the last level
        std::uint64_t lastUse = 0;
        std::size_t valueBytes = 0;
        std::int64_t next() const { return first + static_cast<std::int64_t>(values.size()); }
    };

    static void combine(mpz_class& sum, const PowerQuotient& a, const PowerQuotient& b);
    Window::Entry& entry(std::int64_t lv, Window** in = nullptr);
    Window& windowFor(std::int64_t lv);
    void append(Window& w);
    void prepend(Window& w);
    void trim(Window& current, std::int64_t keep);

    std::size_t maxBytes_;
    std::vector<Window> windows_;
    std::uint64_t clock_ = 0;
};

// Running totals of the level part k over every level from 2 up, for prices of many levels at
// once. Filled once upward by stepping; every kSpacing levels it keeps the total below that
// level and the two steppers standing there, so the total below any level is a checkpoint plus
// at most kSpacing - 1 steps. Each level also keeps k mod 10^22 in a machine word pair, which
// is all the discount passes (floor(x * a / 100), at most 11 of them) need of the low digits.
class DiceLevelLedger {
public:
    static constexpr std::int64_t kFirst = 2;
    static constexpr int kSpacing = 32;
    __extension__ typedef unsigned __int128 u128;

    // Levels kFirst..last can be filled.
    explicit DiceLevelLedger(std::int64_t last) : last_(last) {}

    // Makes every level up to lv (at most last) known; the levels below filled() are.
    void fillTo(std::int64_t lv);
    std::int64_t filled() const { return next_; }
    std::int64_t last() const { return last_; }

    // Total of k over [kFirst, lv) for kFirst <= lv <= filled(), into out.
    void totalBelow(mpz_class& out, std::int64_t lv);
    // k(lv) for kFirst <= lv < filled(). The reference stays valid until the next call.
    const mpz_class& levelPart(std::int64_t lv);
    // k(lv) mod 10^22 for kFirst <= lv < filled().
    u128 residue(std::int64_t lv) const { return residues_[static_cast<std::size_t>(lv - kFirst)]; }
    // The checkpoint levels: kFirst + i * kSpacing.
    static bool isCheckpoint(std::int64_t lv) { return (lv - kFirst) % kSpacing == 0; }
    // Total below checkpoint level lv (< filled()) and k at it, without stepping.
    const mpz_class& checkpointTotal(std::int64_t lv) const;
    const mpz_class& checkpointPart(std::int64_t lv) const;

    std::size_t bytes() const;

private:
    // The fill steps every level up to the last one, and a stepper needs an exact evaluation
    // (a few milliseconds far up) each time its error bound runs out: with 512 fraction bits
    // about every 1,850 levels for 1.18^n. Twice the fraction runs out half as often, for
    // a little more work a step.
    static constexpr unsigned long kFractionBits = 1024;  // the bound stays within a double
    struct Point {
        PowerQuotient a{59, 50, kFractionBits};
        PowerQuotient b{107, 100, kFractionBits};
        mpz_class total;  // of k over [kFirst, level)
        mpz_class part;   // k(level)
    };
    // A walker standing at some level with its total below and k there.
    struct Cursor {
        std::int64_t lv = -1;
        PowerQuotient a{59, 50, kFractionBits};
        PowerQuotient b{107, 100, kFractionBits};
        mpz_class total;
        mpz_class part;
        std::uint64_t lastUse = 0;
    };
    static void combine(mpz_class& k, const PowerQuotient& a, const PowerQuotient& b,
                        std::int64_t lv);
    Cursor& cursorAt(std::int64_t lv);

    std::int64_t last_;
    std::int64_t next_ = kFirst;  // first level not filled
    std::vector<Point> points_;
    std::vector<u128> residues_;
    Cursor fill_;                    // stands at next_ while filling
    std::array<Cursor, 8> cursors_;  // about one per die row
    std::uint64_t clock_ = 0;
};
