#include "core/FormulaCache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

std::size_t mpzBytes(const mpz_class& v) { return mpz_size(v.get_mpz_t()) * sizeof(mp_limb_t); }

template <class Entry>
std::size_t bytesOf(const Entry& e) {
    return mpzBytes(e.sum) + mpzBytes(e.part.raw());
}

// A sum of k over consecutive levels without each k: with y = 8 (A + B) + 100 lv (A and B the
// two quotients) and k = floor(y / 30) + lv, the sum is (sum of y - sum of y mod 30) / 30 plus
// the sum of lv. So a level costs two additions and remainders by small words, not the long
// division by 30 that k itself needs.
struct PartSums {
    mpz_class ab;            // of A + B
    std::uint64_t rest = 0;  // of y mod 30
    std::int64_t levels = 0;
    void add(const PowerQuotient& a, const PowerQuotient& b, std::int64_t lv, unsigned yMod30) {
        ab += a.quotient();
        ab += b.quotient();
        rest += yMod30;
        levels += lv;
    }
    // A level whose A + B is known as one number.
    void add(const mpz_class& ab1, std::int64_t lv) {
        ab += ab1;
        rest +=
            (8 * mpz_fdiv_ui(ab1.get_mpz_t(), 30) + 100 * static_cast<std::uint64_t>(lv % 30)) % 30;
        levels += lv;
    }
    static unsigned yMod30(const PowerQuotient& a, const PowerQuotient& b, std::int64_t lv) {
        const unsigned long m =
            mpz_fdiv_ui(a.quotient().get_mpz_t(), 30) + mpz_fdiv_ui(b.quotient().get_mpz_t(), 30);
        return static_cast<unsigned>((8 * m + 100 * static_cast<std::uint64_t>(lv % 30)) % 30);
    }
    // total += the sum, and starts again.
    void addTo(mpz_class& total) {
        const mpz_class lvs = mpz64::fromI64(levels);
        mpz_mul_ui(ab.get_mpz_t(), ab.get_mpz_t(), 8);
        mpz_addmul_ui(ab.get_mpz_t(), lvs.get_mpz_t(), 100);
        ab -= mpz64::fromU64(rest);
        mpz_divexact_ui(ab.get_mpz_t(), ab.get_mpz_t(), 30);
        total += ab;
        total += lvs;
        ab = 0;
        rest = 0;
        levels = 0;
    }
};

// Where a limb is a 64-bit word, the long divisions by a word below run their own loops.
__extension__ typedef unsigned __int128 Wide;

constexpr bool kLimbs64 =
    GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8 && sizeof(unsigned long) == 8;

// The inverse of an odd number modulo 2^64 (Newton's steps double the good bits).
constexpr std::uint64_t oddInverse(std::uint64_t odd) {
    std::uint64_t x = odd;
    for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
    return x;
}

// One exact division in flight: the numerator's limbs made from the lowest up (in times a word,
// less a two-word amount), and Hensel's division of them, each quotient limb (u - c) / d
// modulo 2^64 and the carry the high half of its product with d.
struct DivisionChain {
    const mp_limb_t* in = nullptr;
    mp_limb_t* out = nullptr;
    mp_size_t size = 0;
    std::uint64_t divisor = 1, inverse = 1, times = 1;
    std::uint64_t carry = 0;    // of the division
    std::uint64_t product = 0;  // of the multiplication
    unsigned shift = 0;         // below 64; the quotient is written a limb late, shifted
    std::uint64_t last = 0;     // the quotient limb not yet written
};

// One limb of a chain.
inline std::uint64_t chainStep(std::uint64_t u, std::uint64_t times, std::uint64_t& product,
                               std::uint64_t d, std::uint64_t inv, std::uint64_t& carry) {
    const Wide p = static_cast<Wide>(u) * times + product;
    product = static_cast<std::uint64_t>(p >> 64);
    const auto n = static_cast<std::uint64_t>(p);
    const std::uint64_t borrow = n < carry ? 1 : 0;
    const std::uint64_t q = (n - carry) * inv;
    carry = static_cast<std::uint64_t>((static_cast<Wide>(q) * d) >> 64) + borrow;
    return q;
}

// Limbs from .. to - 1 of K chains side by side: each limb's multiplications depend on the
// limb before in the same chain only, so the chains fill each other's waiting.
// Shifted: each quotient limb written a limb late, shifted right (the chains of a jump or a
// price; a few more instructions a limb, where two chains leave the machine room for them).
template <int K, bool Shifted>
void runChains(DivisionChain* const* chains, mp_size_t from, mp_size_t to) {
    const mp_limb_t* in[K];
    mp_limb_t* out[K];
    std::uint64_t d[K], inv[K], t[K], c[K], p[K], last[K];
    unsigned s[K];
    for (int k = 0; k < K; ++k) {
        in[k] = chains[k]->in;
        out[k] = chains[k]->out;
        d[k] = chains[k]->divisor;
        inv[k] = chains[k]->inverse;
        t[k] = chains[k]->times;
        c[k] = chains[k]->carry;
        p[k] = chains[k]->product;
        last[k] = chains[k]->last;
        s[k] = chains[k]->shift;
    }
    for (mp_size_t i = from; i < to; ++i) {
        for (int k = 0; k < K; ++k) {
            const std::uint64_t q = chainStep(in[k][i], t[k], p[k], d[k], inv[k], c[k]);
            if constexpr (Shifted) {
                // (q << 1) << (63 - s): no bits for s = 0, without a shift by 64.
                out[k][i - 1] = (last[k] >> s[k]) | ((q << 1) << (63 - s[k]));
                last[k] = q;
            } else {
                out[k][i] = q;
            }
        }
    }
    for (int k = 0; k < K; ++k) {
        chains[k]->carry = c[k];
        chains[k]->product = p[k];
        chains[k]->last = last[k];
    }
}

template <bool Shifted>
void runStretch(DivisionChain* const* rest, int live, mp_size_t from, mp_size_t to) {
    switch (live) {
        case 4:
            runChains<4, Shifted>(rest, from, to);
            break;
        case 3:
            runChains<3, Shifted>(rest, from, to);
            break;
        case 2:
            runChains<2, Shifted>(rest, from, to);
            break;
        default:
            runChains<1, Shifted>(rest, from, to);
            break;
    }
}

}  // namespace

void divideExactlyByWords(WordDivision* jobs, int count) {
    const auto byGmp = [](WordDivision& j) {
        thread_local mpz_class word;
        mpz64::setU64(word, j.times);
        mpz_mul(j.out, j.in, word.get_mpz_t());
        const std::array<std::uint64_t, 2> less{static_cast<std::uint64_t>(j.less),
                                                static_cast<std::uint64_t>(j.less >> 64)};
        mpz_import(word.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, less.data());
        mpz_sub(j.out, j.out, word.get_mpz_t());
        if (j.odd != 1) {
            mpz64::setU64(word, j.odd);
            mpz_divexact(j.out, j.out, word.get_mpz_t());
        }
        mpz_tdiv_q_2exp(j.out, j.out, j.shift);
    };
    if constexpr (!kLimbs64) {
        for (int k = 0; k < count; ++k) byGmp(jobs[k]);
        return;
    }
    constexpr int kMost = 4;
    std::array<DivisionChain, kMost> chains{};
    std::array<DivisionChain*, kMost> live{};
    std::array<int, kMost> jobOf{};
    int n = 0;
    for (int k = 0; k < count; ++k) {
        WordDivision& j = jobs[k];
        const auto size = static_cast<mp_size_t>(mpz_size(j.in));
        if (n == kMost || size == 0 || j.odd == 1 || j.shift > 63) {
            byGmp(j);  // a division by 1 is the multiplication alone (GMP's pass is quicker)
        } else {
            DivisionChain& c = chains[static_cast<std::size_t>(n)];
            c.size = size;
            c.divisor = j.odd;
            c.inverse = oddInverse(j.odd);
            c.times = j.times;
            c.shift = j.shift;
            jobOf[static_cast<std::size_t>(n)] = k;
            live[static_cast<std::size_t>(n)] = &c;
            ++n;
        }
    }
    // With any shift, every chain writes its quotient a limb late, shifted (by 0 or more).
    bool shifted = false;
    for (int k = 0; k < n; ++k) shifted = shifted || chains[static_cast<std::size_t>(k)].shift > 0;
    // Room for every output first, a limb more than the input for the multiplication's last
    // carry (a number divided in place keeps its limbs, each read before it is written over),
    // then the inputs' limbs: no job's output is another's input.
    for (int k = 0; k < n; ++k) {
        WordDivision& j = jobs[jobOf[static_cast<std::size_t>(k)]];
        DivisionChain& c = chains[static_cast<std::size_t>(k)];
        c.out = j.out == j.in ? mpz_limbs_modify(j.out, c.size + 1)
                              : mpz_limbs_write(j.out, c.size + 1);
    }
    for (int k = 0; k < n; ++k) {
        DivisionChain& c = chains[static_cast<std::size_t>(k)];
        const WordDivision& j = jobs[jobOf[static_cast<std::size_t>(k)]];
        c.in = mpz_limbs_read(j.in);
        // The first limb alone: the amount taken off is the division's first carry, its high
        // word joining the next.
        c.carry = static_cast<std::uint64_t>(j.less);
        c.last = chainStep(c.in[0], c.times, c.product, c.divisor, c.inverse, c.carry);
        if (!shifted) c.out[0] = c.last;
        c.carry += static_cast<std::uint64_t>(j.less >> 64);
    }
    // In stretches that each run the chains still going, the shortest ending first.
    std::sort(live.begin(), live.begin() + n,
              [](const DivisionChain* x, const DivisionChain* y) { return x->size < y->size; });
    mp_size_t at = 1;
    for (int first = 0; first < n; ++first) {
        const mp_size_t end = live[static_cast<std::size_t>(first)]->size;
        if (end <= at) continue;
        DivisionChain* const* rest = live.data() + first;
        if (shifted) {
            runStretch<true>(rest, n - first, at, end);
        } else {
            runStretch<false>(rest, n - first, at, end);
        }
        at = end;
    }
    for (int k = 0; k < n; ++k) {
        DivisionChain& c = chains[static_cast<std::size_t>(k)];
        // The multiplication's last carry is the numerator's top limb.
        const std::uint64_t q = chainStep(0, 0, c.product, c.divisor, c.inverse, c.carry);
        if (shifted) {
            c.out[c.size - 1] = (c.last >> c.shift) | ((q << 1) << (63 - c.shift));
            c.out[c.size] = q >> c.shift;
        } else {
            c.out[c.size] = q;
        }
        mpz_limbs_finish(jobs[jobOf[static_cast<std::size_t>(k)]].out, c.size + 1);
    }
}

bool PowerQuotient::resetFromTruncatedPowers(std::int64_t n) {
    // (m / d)^n from below by binary powering on numbers cut to their top W bits: each cut
    // loses less than 2^(1 - W) of the value, and k such losses (a squaring doubles the loss
    // before it) leave the result within a relative 3 n 2^(1 - W) of the true value, counted
    // twice over here. W is the quotient's size plus the fraction, the error's size and a
    // margin, so x = floor(value 2^F) is short of the true one by a few units at most, and
    // the powers cost a few multiplications of the quotient's size instead of two powers of
    // n log2(m) bits and their division.
    const auto e = static_cast<unsigned long>(n);
    const double ratioBits = std::log2(static_cast<double>(m_) / static_cast<double>(d_));
    const double lossBits = std::log2(6.0 * static_cast<double>(n) + 6.0);
    const auto width = static_cast<unsigned long>(static_cast<double>(n) * ratioBits) +
                       fractionBits_ + static_cast<unsigned long>(lossBits) + 24;
    mpz_class base, r;
    long baseExp = -static_cast<long>(width);
    mpz_set_ui(base.get_mpz_t(), m_);
    mpz_mul_2exp(base.get_mpz_t(), base.get_mpz_t(), width);
    mpz_tdiv_q_ui(base.get_mpz_t(), base.get_mpz_t(), d_);
    const auto cut = [width](mpz_class& v, long& exp) {
        const std::size_t bits = mpz_sizeinbase(v.get_mpz_t(), 2);
        if (bits <= width) return;
        mpz_tdiv_q_2exp(v.get_mpz_t(), v.get_mpz_t(), bits - width);
        exp += static_cast<long>(bits - width);
    };
    cut(base, baseExp);
    r = base;
    long exp = baseExp;
    for (int bit = static_cast<int>(std::bit_width(e)) - 2; bit >= 0; --bit) {
        mpz_mul(r.get_mpz_t(), r.get_mpz_t(), r.get_mpz_t());
        exp *= 2;
        cut(r, exp);
        if ((e >> bit) & 1) {
            r *= base;
            exp += baseExp;
            cut(r, exp);
        }
    }
    const long shift = exp + static_cast<long>(fractionBits_);
    if (shift >= 0) {
        mpz_mul_2exp(x_.get_mpz_t(), r.get_mpz_t(), static_cast<unsigned long>(shift));
    } else {
        mpz_tdiv_q_2exp(x_.get_mpz_t(), r.get_mpz_t(), static_cast<unsigned long>(-shift));
    }
    // The true value is below (x + 1) / (1 - loss) + 1 <= x + 2 x loss + 4, with
    // loss = (6 n + 6) 2^(1 - W) and x < 2^bits: the exponents added before leaving them.
    const auto bits = static_cast<int>(mpz_sizeinbase(x_.get_mpz_t(), 2));
    err_ = std::ldexp(2.0 * (6.0 * static_cast<double>(n) + 6.0),
                      1 - static_cast<int>(width) + bits - errShift_) +
           2 * two_;
    n_ = n;
    // The floor is certain when the error cannot carry into the integer part (see settle).
    const unsigned long top = fractionBits_ - kMarginBits;
    if (err_ > limit(top) || mpz_scan0(x_.get_mpz_t(), top) >= fractionBits_) return false;
    mpz_tdiv_q_2exp(q_.get_mpz_t(), x_.get_mpz_t(), fractionBits_);
    return true;
}

void PowerQuotient::reset(std::int64_t n) {
    constexpr std::int64_t kTruncatedFrom = 2048;  // below, the exact powers are cheap
    if (c_ == 1 && n >= kTruncatedFrom && resetFromTruncatedPowers(n)) {
        ++exact_;
        return;
    }
    n_ = n;
    const auto e = static_cast<unsigned long>(n);
    mpz_class den;
    mpz_ui_pow_ui(x_.get_mpz_t(), m_, e);
    if (c_ != 1) x_ *= c_;
    mpz_mul_2exp(x_.get_mpz_t(), x_.get_mpz_t(), fractionBits_);
    mpz_ui_pow_ui(den.get_mpz_t(), d_, e);
    mpz_tdiv_q(x_.get_mpz_t(), x_.get_mpz_t(), den.get_mpz_t());
    err_ = two_ / 2;
    // Shifting a truncated quotient truncates the same as dividing once: always exact here.
    mpz_tdiv_q_2exp(q_.get_mpz_t(), x_.get_mpz_t(), fractionBits_);
    ++exact_;
}

void PowerQuotient::step() {
    // With x <= v < x + err for the true value v: x' = floor(x m / d) <= v m / d and
    // v m / d < x' + 1 + err m / d.
    mpz_ptr x = x_.get_mpz_t();
    mpz_mul_ui(x, x, m_);
    mpz_tdiv_q_ui(x, x, d_);
    err_ = err_ * static_cast<double>(m_) / static_cast<double>(d_) * (1 + 1e-9) + two_;
    ++n_;
    settle();
}

void PowerQuotient::stepDown() {
    // The same bound with d / m < 1: the error shrinks towards a small constant going down.
    mpz_ptr x = x_.get_mpz_t();
    mpz_mul_ui(x, x, d_);
    mpz_tdiv_q_ui(x, x, m_);
    err_ = err_ * static_cast<double>(d_) / static_cast<double>(m_) * (1 + 1e-9) + two_;
    --n_;
    settle();
}

void PowerQuotient::stepBy(PowerQuotient* const* steppers, int count, int steps) {
    if (steps == 0) return;
    if (!kLimbs64 || count > 4) {
        for (int k = 0; k < count; ++k) steppers[k]->stepBy(steps);
        return;
    }
    // floor(x u^j / (o^j 2^(s j))) with the divisor 2^s o (o odd): the multiplications by
    // words, then X - X mod o^j divided exactly by o^j and shifted, the steppers' divisions side
    // by side. As many levels a division as o^j fits a word (13 for 50 and 100).
    constexpr std::uint64_t kWord = ~std::uint64_t{0};
    std::array<int, 4> left{};
    for (int k = 0; k < count; ++k) left[static_cast<std::size_t>(k)] = std::abs(steps);
    for (bool more = true; more;) {
        more = false;
        std::array<WordDivision, 4> jobs{};
        int n = 0;
        for (int k = 0; k < count; ++k) {
            int& rest = left[static_cast<std::size_t>(k)];
            if (rest == 0) continue;
            PowerQuotient& q = *steppers[k];
            const std::uint64_t up = steps > 0 ? q.m_ : q.d_;
            std::uint64_t down = steps > 0 ? q.d_ : q.m_;
            unsigned twos = 0;
            for (; down % 2 == 0; down /= 2) ++twos;
            std::uint64_t oj = down;
            int j = 1;
            while (j < rest && oj <= kWord / down && twos * static_cast<unsigned>(j + 1) <= 63) {
                oj *= down;
                ++j;
            }
            // The multiplications by words, the last in the division's own pass: the chunks
            // before it as short as they can be (107^10 is 107 and then 107^9).
            int most = 1;
            std::uint64_t whole = up;
            while (most < j && whole <= kWord / up) {
                whole *= up;
                ++most;
            }
            mpz_ptr x = q.x_.get_mpz_t();
            for (int done = 0; done < j - most;) {
                const int i = std::min(most, j - most - done);
                std::uint64_t uj = 1;
                for (int t = 0; t < i; ++t) uj *= up;
                mpz_mul_ui(x, x, static_cast<unsigned long>(uj));
                done += i;
            }
            std::uint64_t last = 1;
            for (int t = 0; t < std::min(most, j); ++t) last *= up;
            // X = x last, less X mod o^j: an exact multiple of o^j.
            const std::uint64_t r = remainderWide(
                static_cast<Wide>(mpz_fdiv_ui(x, static_cast<unsigned long>(oj))) * (last % oj),
                oj);
            jobs[static_cast<std::size_t>(n++)] = {x,    x, oj, twos * static_cast<unsigned>(j),
                                                   last, r};
            const double ratio =
                static_cast<double>(up) / static_cast<double>(steps > 0 ? q.d_ : q.m_);
            q.err_ = q.err_ * std::pow(ratio, j) * (1 + 1e-9) + q.two_;
            rest -= j;
            more = more || rest > 0;
        }
        divideExactlyByWords(jobs.data(), n);
    }
    for (int k = 0; k < count; ++k) {
        steppers[k]->n_ += steps;
        steppers[k]->settle();
    }
}

void PowerQuotient::stepBy(int steps) {
    if (steps == 0) return;
    if constexpr (kLimbs64) {
        PowerQuotient* self = this;
        stepBy(&self, 1, steps);
        return;
    }
    // The same bound as a step with (m / d)^j: x' = floor(x m^j / d^j) <= v m^j / d^j and
    // v m^j / d^j < x' + 1 + err (m / d)^j; likewise with (d / m)^j going down.
    constexpr unsigned long kWord = ~0ul;  // 32 bits in the browser build: fewer levels a jump
    const unsigned long up = steps > 0 ? m_ : d_;
    const unsigned long down = steps > 0 ? d_ : m_;
    const double ratio = static_cast<double>(up) / static_cast<double>(down);
    mpz_ptr x = x_.get_mpz_t();
    for (int left = std::abs(steps); left > 0;) {
        unsigned long mj = up, dj = down;
        int j = 1;
        while (j < left && mj <= kWord / up && dj <= kWord / down) {
            mj *= up;
            dj *= down;
            ++j;
        }
        mpz_mul_ui(x, x, mj);
        mpz_tdiv_q_ui(x, x, dj);
        err_ = err_ * std::pow(ratio, j) * (1 + 1e-9) + two_;
        left -= j;
    }
    n_ += steps;
    settle();
}

void PowerQuotient::makeRoomFor(int steps) {
    const double most = limit(fractionBits_ - kMarginBits);
    double e = err_;
    for (int i = 0; i < steps; ++i)
        e = e * static_cast<double>(m_) / static_cast<double>(d_) * (1 + 1e-9) + two_;
    if (e > most) reset(n_);
}

void PowerQuotient::settle() {
    // The floor is certain when the error (at most 2^(F - margin)) cannot carry into the
    // integer part: some bit among the top `margin` fraction bits of x is 0.
    mpz_ptr x = x_.get_mpz_t();
    const unsigned long top = fractionBits_ - kMarginBits;
    const bool wide = err_ > limit(top);
    if (wide || mpz_scan0(x, top) >= fractionBits_) {
        reset(n_);
        return;
    }
    mpz_tdiv_q_2exp(q_.get_mpz_t(), x, fractionBits_);
}

std::size_t PowerQuotient::bytes() const { return mpzBytes(x_) + mpzBytes(q_); }

const mpz_class& SteppedPowers::get(std::int64_t n) {
    std::size_t best = steppers_.size();
    std::int64_t bestGap = kMaxStepGap + 1;
    for (std::size_t i = 0; i < steppers_.size(); ++i) {
        const std::int64_t gap = std::llabs(steppers_[i].level() - n);
        if (gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    if (best == steppers_.size()) {
        if (steppers_.size() < static_cast<std::size_t>(kSteppers)) {
            steppers_.emplace_back(c_, m_, d_);
            lastUse_.push_back(0);
        } else {
            best = static_cast<std::size_t>(std::min_element(lastUse_.begin(), lastUse_.end()) -
                                            lastUse_.begin());
        }
        if (best == steppers_.size()) best = steppers_.size() - 1;
        steppers_[best].reset(n);
    }
    PowerQuotient& q = steppers_[best];
    while (q.level() < n) q.step();
    while (q.level() > n) q.stepDown();
    lastUse_[best] = ++clock_;
    return q.quotient();
}

void DiceLevelPartCache::combine(mpz_class& sum, const PowerQuotient& a, const PowerQuotient& b) {
    mpz_add(sum.get_mpz_t(), a.quotient().get_mpz_t(), b.quotient().get_mpz_t());
}

DiceLevelPartCache::Window::Entry& DiceLevelPartCache::entry(std::int64_t lv, Window** in) {
    Window& w = windowFor(lv);
    if (in) *in = &w;
    w.lastUse = ++clock_;
    if (w.next() <= lv || lv < w.first) {
        while (w.next() <= lv) append(w);
        while (lv < w.first) prepend(w);
        trim(w, lv);
    }
    return w.values[static_cast<std::size_t>(lv - w.first)];
}

const mpz_class& DiceLevelPartCache::quotientSum(std::int64_t lv) { return entry(lv).sum; }

void DiceLevelPartCache::addLevelParts(mpz_class& total, std::int64_t from, std::int64_t to) {
    PartSums sums;
    for (std::int64_t lv = from; lv < to; ++lv) {
        const Window::Entry& e = entry(lv);
        if (!e.part.isZero()) {  // k made already (an undiscounted price asked for it)
            total += e.part.raw();
            continue;
        }
        sums.add(e.sum, lv);
    }
    sums.addTo(total);
}

const BigInteger& DiceLevelPartCache::get(std::int64_t lv) {
    Window* w = nullptr;
    Window::Entry& e = entry(lv, &w);
    if (e.part.isZero()) {  // k >= 9 from level 2 on: not made yet
        // ((A + B) * 8 / 10 + 10 lv) / 3 + lv with the two truncations folded into one:
        // floor((floor(y / 10) + c) / 3) = floor((y + 10 c) / 30) for integers y and c.
        const mpz_class level = mpz64::fromI64(lv);
        mpz_class k;
        mpz_mul_2exp(k.get_mpz_t(), e.sum.get_mpz_t(), 3);
        mpz_addmul_ui(k.get_mpz_t(), level.get_mpz_t(), 100);
        mpz_tdiv_q_ui(k.get_mpz_t(), k.get_mpz_t(), 30);
        k += level;
        e.part = BigInteger(std::move(k));
        w->valueBytes += mpzBytes(e.part.raw());
        trim(*w, lv);  // keeps this level
    }
    return e.part;
}

DiceLevelPartCache::Window& DiceLevelPartCache::windowFor(std::int64_t lv) {
    // Levels 0 and 1 do not use the memo; a window never reaches below 2.
    for (Window& w : windows_) {
        if (w.live && lv >= w.first - kMaxStepGap && lv < w.next() + kMaxStepGap) return w;
    }
    if (windows_.size() < static_cast<std::size_t>(kWindows)) windows_.resize(kWindows);
    // An unused slot has lastUse 0, so it is taken before any live window.
    Window& w =
        *std::min_element(windows_.begin(), windows_.end(),
                          [](const Window& x, const Window& y) { return x.lastUse < y.lastUse; });
    w = Window{};  // releases the old numbers
    w.live = true;
    w.first = lv;
    w.a.reset(lv);
    w.b.reset(lv);
    return w;
}

void DiceLevelPartCache::append(Window& w) {
    const std::int64_t lv = w.next();
    if (w.values.empty()) {  // a fresh window already stands at its first level
        w.lowA = w.a;
        w.lowB = w.b;
        w.lowLive = true;
    } else if (w.highLive) {
        w.a.step();
        w.b.step();
    } else {  // levels were dropped from the back: start again above them
        w.a.reset(lv);
        w.b.reset(lv);
        w.highLive = true;
    }
    w.values.emplace_back();
    combine(w.values.back().sum, w.a, w.b);
    w.valueBytes += mpzBytes(w.values.back().sum);
}

void DiceLevelPartCache::prepend(Window& w) {
    const std::int64_t lv = w.first - 1;
    if (w.lowLive) {
        w.lowA.stepDown();
        w.lowB.stepDown();
    } else {  // old levels were dropped from the front: start again below them
        w.lowA.reset(lv);
        w.lowB.reset(lv);
        w.lowLive = true;
    }
    w.values.emplace_front();
    combine(w.values.front().sum, w.lowA, w.lowB);
    w.valueBytes += mpzBytes(w.values.front().sum);
    w.first = lv;
}

void DiceLevelPartCache::trim(Window& current, std::int64_t keep) {
    // Drops the end farther from the level just asked for, so that level always stays.
    auto dropFar = [keep](Window& w) {
        if (keep - w.first >= w.next() - 1 - keep) {
            w.valueBytes -= bytesOf(w.values.front());
            w.values.pop_front();
            ++w.first;
            w.lowLive = false;
        } else {
            w.valueBytes -= bytesOf(w.values.back());
            w.values.pop_back();
            w.highLive = false;
        }
    };
    while (current.values.size() > kMaxEntries) dropFar(current);
    // Over budget: forget the least recently used other windows, then far levels of this one.
    while (bytes() > maxBytes_) {
        Window* lru = nullptr;
        for (Window& w : windows_) {
            if (w.live && &w != &current && (!lru || w.lastUse < lru->lastUse)) lru = &w;
        }
        if (!lru) break;
        *lru = Window{};
    }
    while (bytes() > maxBytes_ && current.values.size() > 1) dropFar(current);
}

std::size_t DiceLevelPartCache::bytes() const {
    std::size_t total = 0;
    for (const Window& w : windows_)
        total += w.valueBytes + w.a.bytes() + w.b.bytes() + w.lowA.bytes() + w.lowB.bytes();
    return total;
}

namespace {

// A non-negative number below 2^128 as a machine value, whatever the limb size.
DiceLevelLedger::u128 toU128(const mpz_class& v) {
    DiceLevelLedger::u128 r = 0;
    for (std::size_t i = mpz_size(v.get_mpz_t()); i-- > 0;) {
        r <<= GMP_NUMB_BITS;
        r |= mpz_getlimbn(v.get_mpz_t(), static_cast<mp_size_t>(i));
    }
    return r;
}

const mpz_class& tenTo22() {
    static const mpz_class v = [] {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, 22);
        return p;
    }();
    return v;
}

// k mod 10^22 for k >= 0. 10^22 = 2^22 5^22: the low 22 bits and the remainder by 5^22 (one
// machine word, a pass without a quotient) give it by the Chinese remainder theorem, for much
// less than a division by the two-word 10^22. Where unsigned long is narrower (the browser
// build), the plain remainder.
DiceLevelLedger::u128 residue22(const mpz_class& k) {
    if constexpr (sizeof(unsigned long) >= 8 && GMP_NUMB_BITS >= 64) {
        constexpr std::uint64_t kFive = 2384185791015625ULL;  // 5^22
        constexpr std::uint64_t kMask = (1ULL << 22) - 1;
        // The inverse of 5^22 modulo 2^64 by Newton's steps (each doubles the good bits).
        constexpr std::uint64_t kInverse = [] {
            std::uint64_t x = kFive;  // right to 3 bits: an odd number is its own inverse mod 8
            for (int i = 0; i < 5; ++i) x *= 2 - kFive * x;
            return x;
        }();
        static_assert(kFive * kInverse == 1);
        const std::uint64_t r5 = mpz_fdiv_ui(k.get_mpz_t(), kFive);
        const std::uint64_t low = mpz_getlimbn(k.get_mpz_t(), 0) & kMask;
        // r = r5 + 5^22 t with r = low mod 2^22.
        const std::uint64_t t = ((low - r5) * kInverse) & kMask;
        return r5 + static_cast<DiceLevelLedger::u128>(kFive) * t;
    } else {
        static mpz_class low;
        mpz_tdiv_r(low.get_mpz_t(), k.get_mpz_t(), tenTo22().get_mpz_t());
        return toU128(low);
    }
}

constexpr bool kWord64 = sizeof(unsigned long) >= 8 && GMP_NUMB_BITS >= 64;

// The inverse of an odd number modulo 2^64, by Newton's steps (each doubles the good bits;
// an odd number is its own inverse modulo 8).
constexpr std::uint64_t inverse64(std::uint64_t odd) {
    std::uint64_t x = odd;
    for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
    return x;
}

// k mod 10^22 and y mod 30 of a level from A and B (see PartSums) through y mod 30 10^22:
// remainders of A and B by 3 5^23 (a word) and their low bits, joined by the Chinese
// remainder theorem (30 10^22 = 2^23 3 5^23).
struct LevelResidue {
    DiceLevelLedger::u128 k;
    unsigned yMod30;
};
LevelResidue levelResidue(const PowerQuotient& a, const PowerQuotient& b, std::int64_t lv) {
    using u128 = DiceLevelLedger::u128;
    constexpr std::uint64_t kOdd = 3ULL * 11920928955078125ULL;  // 3 5^23
    constexpr std::uint64_t kMask = (1ULL << 23) - 1;
    constexpr std::uint64_t kInverse = inverse64(kOdd);
    static_assert(kOdd * kInverse == 1);
    const auto level = static_cast<std::uint64_t>(lv);
    const mpz_srcptr A = a.quotient().get_mpz_t();
    const mpz_srcptr B = b.quotient().get_mpz_t();
    const u128 yOdd = (8 * (static_cast<u128>(mpz_fdiv_ui(A, kOdd)) + mpz_fdiv_ui(B, kOdd)) +
                       100 * static_cast<u128>(level)) %
                      kOdd;
    const std::uint64_t yLow =
        (8 * (mpz_getlimbn(A, 0) + mpz_getlimbn(B, 0)) + 100 * level) & kMask;
    const std::uint64_t t = ((yLow - static_cast<std::uint64_t>(yOdd)) * kInverse) & kMask;
    const u128 y = yOdd + static_cast<u128>(kOdd) * t;  // y mod 30 10^22
    constexpr u128 kTen22 = static_cast<u128>(10000000000ULL) * 1000000000000ULL;
    return {(y / 30 + level) % kTen22, static_cast<unsigned>(y % 30)};
}

}  // namespace

void DiceLevelLedger::combine(mpz_class& k, const PowerQuotient& a, const PowerQuotient& b,
                              std::int64_t lv) {
    // The same folding of the two truncations as DiceLevelPartCache::combine.
    const mpz_class level = mpz64::fromI64(lv);
    mpz_add(k.get_mpz_t(), a.quotient().get_mpz_t(), b.quotient().get_mpz_t());
    mpz_mul_ui(k.get_mpz_t(), k.get_mpz_t(), 8);
    mpz_addmul_ui(k.get_mpz_t(), level.get_mpz_t(), 100);
    mpz_tdiv_q_ui(k.get_mpz_t(), k.get_mpz_t(), 30);
    mpz_add(k.get_mpz_t(), k.get_mpz_t(), level.get_mpz_t());
}

void DiceLevelLedger::fillTo(std::int64_t lv) {
    lv = std::min(lv, last_);
    if (lv < next_) return;
    if (fill_.lv < 0) {
        const auto levels = static_cast<std::size_t>(last_ - kFirst + 1);
        residues_.reserve(levels);
        points_.reserve(levels / kSpacing + 1);
        fill_.lv = kFirst;
        fill_.a.reset(kFirst);
        fill_.b.reset(kFirst);
        fill_.total = 0;
        combine(fill_.part, fill_.a, fill_.b, kFirst);
    }
    if constexpr (!kWord64) {
        while (next_ <= lv) {
            if (isCheckpoint(next_)) {
                fill_.a.makeRoomFor(kSpacing);
                fill_.b.makeRoomFor(kSpacing);
                points_.push_back(Point{fill_.a, fill_.b, fill_.total, fill_.part});
            }
            residues_.push_back(residue22(fill_.part));
            fill_.total += fill_.part;
            ++next_;
            if (next_ <= last_) {
                fill_.a.step();
                fill_.b.step();
                fill_.lv = next_;
                combine(fill_.part, fill_.a, fill_.b, next_);
            }
        }
        return;
    }
    // k itself is made only where it is kept: at the checkpoints and where the filling stops.
    PartSums sums;
    while (next_ <= lv) {
        if (isCheckpoint(next_)) {
            sums.addTo(fill_.total);
            // A walker from this point steps fewer than kSpacing levels: never far enough to
            // need an exact evaluation (several milliseconds far up).
            fill_.a.makeRoomFor(kSpacing);
            fill_.b.makeRoomFor(kSpacing);
            combine(fill_.part, fill_.a, fill_.b, next_);
            points_.push_back(Point{fill_.a, fill_.b, fill_.total, fill_.part});
        }
        const LevelResidue r = levelResidue(fill_.a, fill_.b, next_);
        residues_.push_back(r.k);
        sums.add(fill_.a, fill_.b, next_, r.yMod30);
        ++next_;
        if (next_ <= last_) {
            fill_.a.step();
            fill_.b.step();
            fill_.lv = next_;
        }
    }
    sums.addTo(fill_.total);
    if (next_ <= last_) combine(fill_.part, fill_.a, fill_.b, next_);
}

const mpz_class& DiceLevelLedger::checkpointTotal(std::int64_t lv) const {
    return points_[static_cast<std::size_t>((lv - kFirst) / kSpacing)].total;
}

const mpz_class& DiceLevelLedger::checkpointPart(std::int64_t lv) const {
    return points_[static_cast<std::size_t>((lv - kFirst) / kSpacing)].part;
}

DiceLevelLedger::Cursor& DiceLevelLedger::cursorAt(std::int64_t lv) {
    const std::int64_t floorPoint = lv - (lv - kFirst) % kSpacing;
    Cursor* best = nullptr;
    for (Cursor& c : cursors_) {
        // Stepping from a walker below is worth it while it stands above the checkpoint.
        if (c.lv >= floorPoint && c.lv <= lv && (!best || c.lv > best->lv)) best = &c;
    }
    if (!best) {
        best = &*std::min_element(
            cursors_.begin(), cursors_.end(),
            [](const Cursor& x, const Cursor& y) { return x.lastUse < y.lastUse; });
        const Point& p = points_[static_cast<std::size_t>((floorPoint - kFirst) / kSpacing)];
        best->lv = floorPoint;
        best->a = p.a;
        best->b = p.b;
        best->total = p.total;
        best->part = p.part;
    }
    Cursor& c = *best;
    if (c.lv < lv) {
        // The levels passed join the total through their sums; k is made where the walk stops.
        c.total += c.part;
        PartSums sums;
        c.a.step();
        c.b.step();
        ++c.lv;
        for (; c.lv < lv; ++c.lv) {
            sums.add(c.a, c.b, c.lv, PartSums::yMod30(c.a, c.b, c.lv));
            c.a.step();
            c.b.step();
        }
        sums.addTo(c.total);
        combine(c.part, c.a, c.b, c.lv);
    }
    c.lastUse = ++clock_;
    return c;
}

void DiceLevelLedger::totalBelow(mpz_class& out, std::int64_t lv) {
    if (lv == next_) {
        out = fill_.total;
        return;
    }
    out = cursorAt(lv).total;
}

const mpz_class& DiceLevelLedger::levelPart(std::int64_t lv) {
    if (isCheckpoint(lv)) return checkpointPart(lv);
    return cursorAt(lv).part;
}

std::size_t DiceLevelLedger::bytes() const {
    std::size_t total = residues_.capacity() * sizeof(u128);
    for (const Point& p : points_)
        total += p.a.bytes() + p.b.bytes() + mpzBytes(p.total) + mpzBytes(p.part);
    return total;
}

namespace {

using RunWord = QuotientRun::u128;

// Bits lo .. lo + count - 1 of x >= 0 (count <= 64), whatever the limb size.
std::uint64_t bitsAt(const mpz_class& x, unsigned long lo, int count) {
    constexpr unsigned long kLimb = GMP_NUMB_BITS;
    std::uint64_t r = 0;
    for (int got = 0; got < count;) {
        const unsigned long bit = lo + static_cast<unsigned long>(got);
        const auto off = static_cast<int>(bit % kLimb);
        const int take = std::min(static_cast<int>(kLimb) - off, count - got);
        std::uint64_t w = static_cast<std::uint64_t>(
                              mpz_getlimbn(x.get_mpz_t(), static_cast<mp_size_t>(bit / kLimb))) >>
                          off;
        if (take < 64) w &= (std::uint64_t{1} << take) - 1;
        r |= w << got;
        got += take;
    }
    return r;
}

void setU128(mpz_class& z, RunWord v) {
    const std::array<std::uint64_t, 2> words{static_cast<std::uint64_t>(v),
                                             static_cast<std::uint64_t>(v >> 64)};
    mpz_import(z.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words.data());
}

constexpr std::uint64_t lowMask(int bits) {
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

}  // namespace

// The stepper stands at the run's top level N (or up to kMaxLevels - 1 above it). With
// v = (m / d)^N = Y + phi (Y the stepper's quotient, 0 <= phi < 1), level N - i has the
// value v d^i / m^i, and with Y d^i = q_i m^i + rho_i (0 <= rho_i < m^i):
//   floor(v d^i / m^i) = q_i + e_i,  e_i = floor((rho_i + phi d^i) / m^i) in {0, 1},
// which the top bits of the stepper's fraction decide unless phi d^i lies too near
// m^i - rho_i (then the run is left to the caller). Summed over i = i0 .. i1,
//   sum q_i = (Y C - R) / m^i1,  C = sum d^i m^(i1-i),  R = sum rho_i m^(i1-i),
// an exact division with C a machine word for i1 <= 9 (C < 1.4 10^19 for 107/100): one
// multiplication and one division of Y for the whole run.
//
// m has no factor 2, 3 or 5, so m^i is invertible modulo 30 10^D = 2^(D+1) 3 5^(D+1), and
// q_i = (Y d^i - rho_i) / m^i modulo it follows from Y mod 2^(D+1) (its low bits) and
// Y mod 3 5^(D+1) (one machine word), rho_i from Y mod m^i1 (another): two remainder passes
// over Y, and the rest machine arithmetic on the two parts, joined at the end.
namespace {

// What a run's sum needs besides its one multiplication and division of Y:
// sum = (Y C - R) / divisor + E (sum = Y + E with one level at the stepper's own).
struct RunPlan {
    std::uint64_t C = 0, E = 0, divisor = 1;
    RunWord R = 0;
    int top = 0;
    // The run's first level alone: its rho and e, and d^top (see sumQuotientRuns).
    std::uint64_t firstRho = 0, firstE = 0, dTop = 1;
};

bool planQuotientRun(const PowerQuotient& q, std::int64_t from, int levels, int digits,
                     QuotientRun& out, int fractionBitsUsed, RunPlan& plan) {
    using u128 = RunWord;
    const int g = fractionBitsUsed;
    const std::uint64_t m = q.multiplier();
    const std::uint64_t d = q.divisor();
    const std::int64_t i0 = q.level() - (from + levels - 1);  // the run's top, counted down
    const std::int64_t i1 = q.level() - from;                 // and its first level
    if (levels < 1 || i0 < 0 || i1 >= QuotientRun::kMaxLevels || from < 0 || digits < 0 ||
        digits > QuotientRun::kMaxDigits || q.coefficient() != 1 || m <= d || m % 2 == 0 ||
        m % 3 == 0 || m % 5 == 0 || g < 1 || g > 64 ||
        q.fractionBits() < static_cast<unsigned long>(g))
        return false;
    const auto top = static_cast<int>(i1);
    std::array<u128, QuotientRun::kMaxLevels> mPow{}, dPow{};
    mPow[0] = dPow[0] = 1;
    for (int i = 1; i <= top; ++i) {
        mPow[i] = mPow[i - 1] * m;
        dPow[i] = dPow[i - 1] * d;
        if (mPow[i] >> 62) return false;  // keeps rho 2^64 + f d^i below 2^128
    }
    u128 C = 0;
    for (auto i = static_cast<int>(i0); i <= top; ++i) C += dPow[i] * mPow[top - i];
    if (C >> 64) return false;
    const int lowBits = digits + 1;  // the modulus 2^(D+1) oddM
    std::uint64_t oddM = 3;
    for (int i = 0; i <= digits; ++i) oddM *= 5;
    const u128 modulus = static_cast<u128>(oddM) << lowBits;

    // Y's remainders: by 2^(D+1), by oddM and by m^i1.
    const mpz_class& Y = q.quotient();
    thread_local mpz_class word;
    const auto remainder = [&](std::uint64_t v) -> std::uint64_t {
        if constexpr (sizeof(unsigned long) >= 8) {
            return mpz_fdiv_ui(Y.get_mpz_t(), static_cast<unsigned long>(v));
        } else {
            mpz64::setU64(word, v);
            mpz_class r;
            mpz_fdiv_r(r.get_mpz_t(), Y.get_mpz_t(), word.get_mpz_t());
            return mpz64::lowU64(r);
        }
    };
    const std::uint64_t y2 = mpz64::lowU64(Y) & lowMask(lowBits);
    // A die's runs within the same ten levels ask for the same stepper's remainders (the
    // quotient at a level is the same whatever stepper stands there): the last few are kept,
    // a few per die row.
    struct Remainders {
        std::uint64_t m = 0, d = 0;
        std::int64_t level = -1;
        int digits = -1, top = -1;
        std::uint64_t odd = 0, byM = 0;
    };
    thread_local std::array<Remainders, 16> kept;
    thread_local std::size_t next = 0;
    Remainders* found = nullptr;
    for (Remainders& k : kept)
        if (k.m == m && k.d == d && k.level == q.level() && k.digits == digits && k.top == top)
            found = &k;
    if (!found) {
        found = &kept[next];
        next = (next + 1) % kept.size();
        *found = {m,
                  d,
                  q.level(),
                  digits,
                  top,
                  remainder(oddM),
                  top > 0 ? remainder(static_cast<std::uint64_t>(mPow[top])) : 0};
    }
    const Remainders& r = *found;
    const std::uint64_t yOdd = r.odd;
    const std::uint64_t yM = r.byM;
    const auto mulMod = [oddM](std::uint64_t x, std::uint64_t y) {
        return remainderWide(static_cast<u128>(x) * y, oddM);
    };
    // d^i and 1 / m^i modulo oddM for i up to the longest run: the same few for every run of a
    // stepper and remainder size, made once each.
    struct OddPowers {
        std::uint64_t m = 0, d = 0, oddM = 0;
        std::array<std::uint64_t, QuotientRun::kMaxLevels> dMod{}, invPow{};
    };
    thread_local std::array<OddPowers, 8> powers;
    thread_local std::size_t nextPowers = 0;
    const OddPowers* pw = nullptr;
    for (const OddPowers& k : powers)
        if (k.m == m && k.d == d && k.oddM == oddM) pw = &k;
    if (!pw) {
        OddPowers& k = powers[nextPowers];
        nextPowers = (nextPowers + 1) % powers.size();
        // 1 / m modulo oddM (extended Euclid), then its powers.
        std::int64_t r0 = static_cast<std::int64_t>(oddM), r1 = static_cast<std::int64_t>(m % oddM);
        std::int64_t s0 = 0, s1 = 1;
        while (r1 != 0) {
            const std::int64_t t = r0 / r1;
            std::int64_t x = r0 - t * r1;
            r0 = r1;
            r1 = x;
            x = s0 - t * s1;
            s0 = s1;
            s1 = x;
        }
        const auto inv =
            static_cast<std::uint64_t>(s0 < 0 ? s0 + static_cast<std::int64_t>(oddM) : s0);
        k = {m, d, oddM, {}, {}};
        std::uint64_t dm = 1 % oddM, im = 1 % oddM;
        for (std::size_t i = 0; i < k.dMod.size(); ++i) {
            k.dMod[i] = dm;
            k.invPow[i] = im;
            dm = mulMod(dm, d % oddM);
            im = mulMod(im, inv);
        }
        pw = &k;
    }
    // The top g bits of the fraction, f <= phi 2^g < f + slack.
    const unsigned long F = q.fractionBits();
    const std::uint64_t f = bitsAt(q.fixedPoint(), F - static_cast<unsigned long>(g), g);
    const double spread = std::ceil(q.errorTimesTwoTo(g - static_cast<int>(F)));
    if (!(spread < 1e6)) return false;
    const u128 slack = 1 + static_cast<u128>(spread);

    u128 R = 0;
    std::uint64_t E = 0;
    std::uint64_t invLow = 1;  // 1 / m^i modulo 2^64
    const std::uint64_t mInverse = inverse64(m);
    const std::uint64_t oddInverse64 = inverse64(oddM);
    for (int i = 0; i <= top; ++i, invLow *= mInverse) {
        if (i < i0) continue;
        const std::uint64_t invOdd = pw->invPow[static_cast<std::size_t>(i)];  // 1 / m^i mod oddM
        const auto mi = static_cast<std::uint64_t>(mPow[i]);
        const auto di = static_cast<std::uint64_t>(dPow[i]);
        const std::uint64_t rho = remainderWide(static_cast<u128>(yM) * di, mi);
        // q_i modulo 2^(D+1) and modulo oddM, then joined.
        const std::uint64_t q2 = ((y2 * di - rho) * invLow) & lowMask(lowBits);
        std::uint64_t yd = mulMod(yOdd, pw->dMod[static_cast<std::size_t>(i)]) + oddM - rho % oddM;
        if (yd >= oddM) yd -= oddM;  // both parts below oddM
        const std::uint64_t qOdd = mulMod(yd, invOdd);
        const u128 qM =
            qOdd + static_cast<u128>(oddM) * (((q2 - qOdd) * oddInverse64) & lowMask(lowBits));
        // e_i from the fraction's bounds; both must give the same floor. With rho < m^i,
        // d^i < m^i and f < 2^g the lower one is 0 or 1, and the upper one the same when it
        // stays below the next multiple (the sums stay below 2^127).
        const u128 above = static_cast<u128>(rho) << g;
        const u128 below = static_cast<u128>(mi) << g;
        const u128 eLow = above + f * dPow[i] >= below ? 1 : 0;
        if (above + (f + slack) * dPow[i] >= (eLow + 1) * below) return false;
        // Levels from the run's first one up (qM < modulus).
        const u128 residue = qM + eLow;
        out.residue[static_cast<std::size_t>(top - i)] = residue == modulus ? 0 : residue;
        E += static_cast<std::uint64_t>(eLow);
        R += static_cast<u128>(rho) * mPow[top - i];
        if (i == top) {
            plan.firstRho = rho;
            plan.firstE = static_cast<std::uint64_t>(eLow);
            plan.dTop = di;
        }
    }
    plan.C = static_cast<std::uint64_t>(C);
    plan.E = E;
    plan.R = R;
    plan.top = top;
    plan.divisor = static_cast<std::uint64_t>(mPow[top]);
    return true;
}

// sum = Y C - R, the numerator of the run's division (Y + E and no division for top 0).
void runNumerator(const PowerQuotient& q, const RunPlan& p, mpz_class& sum) {
    thread_local mpz_class word;
    const mpz_srcptr Y = q.quotient().get_mpz_t();
    mpz_ptr s = sum.get_mpz_t();
    if (p.top == 0) {
        mpz_add_ui(s, Y, static_cast<unsigned long>(p.E));
        return;
    }
    setU128(word, p.C);
    mpz_mul(s, Y, word.get_mpz_t());
    setU128(word, p.R);
    mpz_sub(s, s, word.get_mpz_t());
}

}  // namespace

bool sumQuotientRun(const PowerQuotient& q, std::int64_t from, int levels, int digits,
                    QuotientRun& out, int fractionBitsUsed) {
    RunPlan p;
    if (!planQuotientRun(q, from, levels, digits, out, fractionBitsUsed, p)) return false;
    runNumerator(q, p, out.sum);
    if (p.top == 0) return true;
    thread_local mpz_class word;
    setU128(word, p.divisor);
    mpz_ptr s = out.sum.get_mpz_t();
    mpz_divexact(s, s, word.get_mpz_t());
    mpz_add_ui(s, s, static_cast<unsigned long>(p.E));
    return true;
}

bool sumQuotientRuns(const QuotientRunAsk* asks, int count) {
    std::array<RunPlan, kMaxRunAsks> plans;
    std::array<WordDivision, kMaxRunAsks> jobs{};
    int divisions = 0;
    if (count > kMaxRunAsks) return false;
    for (int k = 0; k < count; ++k) {
        const QuotientRunAsk& a = asks[k];
        RunPlan& p = plans[static_cast<std::size_t>(k)];
        // A run's first level alone, asked beside the run: its plan is the run's at that level.
        const QuotientRunAsk* whole = nullptr;
        for (int w = 0; w < k && a.levels == 1; ++w)
            if (asks[w].q == a.q && asks[w].from == a.from && asks[w].digits == a.digits &&
                asks[w].levels > 1)
                whole = &asks[w];
        if (whole) {
            const RunPlan& w = plans[static_cast<std::size_t>(whole - asks)];
            p = {};
            p.top = w.top;
            p.divisor = w.divisor;
            p.C = w.dTop;
            p.R = w.firstRho;
            p.E = w.firstE;
            p.firstRho = w.firstRho;
            p.firstE = w.firstE;
            p.dTop = w.dTop;
            a.out->residue[0] = whole->out->residue[0];
            continue;
        }
        if (!planQuotientRun(*a.q, a.from, a.levels, a.digits, *a.out, 64, p)) return false;
    }
    for (int k = 0; k < count; ++k) {
        const RunPlan& p = plans[static_cast<std::size_t>(k)];
        mpz_class& sum = asks[k].out->sum;
        if (p.top == 0) {
            runNumerator(*asks[k].q, p, sum);
        } else {
            // (Y C - R) / divisor, the multiplication in the division's pass.
            jobs[static_cast<std::size_t>(divisions++)] = {
                sum.get_mpz_t(), asks[k].q->quotient().get_mpz_t(), p.divisor, 0, p.C, p.R};
        }
    }
    divideExactlyByWords(jobs.data(), divisions);
    for (int k = 0; k < count; ++k) {
        const RunPlan& p = plans[static_cast<std::size_t>(k)];
        if (p.top > 0)
            mpz_add_ui(asks[k].out->sum.get_mpz_t(), asks[k].out->sum.get_mpz_t(),
                       static_cast<unsigned long>(p.E));
    }
    return true;
}
