#include "core/FormulaCache.h"

#include <algorithm>
#include <cmath>

namespace {

std::size_t mpzBytes(const mpz_class& v) { return mpz_size(v.get_mpz_t()) * sizeof(mp_limb_t); }

}  // namespace

void PowerQuotient::reset(std::int64_t n) {
    n_ = n;
    const auto e = static_cast<unsigned long>(n);
    mpz_ui_pow_ui(den_.get_mpz_t(), d_, e);
    mpz_ui_pow_ui(t_.get_mpz_t(), m_, e);
    mpz_tdiv_qr(q_.get_mpz_t(), r_.get_mpz_t(), t_.get_mpz_t(), den_.get_mpz_t());
}

void PowerQuotient::step() {
    // m^n = q d^n + r. Then m^(n+1) = (m q + c) d^n + r' with c = floor(m r / d^n) < m and
    // r' = m r - c d^n; and m q + c = d q' + e gives m^(n+1) = q' d^(n+1) + (e d^n + r').
    mpz_ptr x = t_.get_mpz_t();
    mpz_srcptr den = den_.get_mpz_t();
    mpz_mul_ui(x, r_.get_mpz_t(), m_);
    unsigned long c = 0;
    if (mpz_sgn(x) != 0) {
        // c from the leading bits, then exact correction: at most a step or two either way.
        long ex = 0;
        long ed = 0;
        const double mx = mpz_get_d_2exp(&ex, x);
        const double md = mpz_get_d_2exp(&ed, den);
        const double ratio = std::ldexp(mx / md, static_cast<int>(ex - ed));
        c = static_cast<unsigned long>(std::clamp(std::floor(ratio), 0.0, double(m_ - 1)));
        mpz_submul_ui(x, den, c);
        while (mpz_sgn(x) < 0) {
            mpz_add(x, x, den);
            --c;
        }
        while (mpz_cmp(x, den) >= 0) {
            mpz_sub(x, x, den);
            ++c;
        }
    }
    mpz_ptr q = q_.get_mpz_t();
    mpz_mul_ui(q, q, m_);
    mpz_add_ui(q, q, c);
    const unsigned long e = mpz_tdiv_q_ui(q, q, d_);
    mpz_addmul_ui(x, den, e);
    mpz_mul_ui(den_.get_mpz_t(), den, d_);
    mpz_swap(r_.get_mpz_t(), x);
    ++n_;
}

std::size_t PowerQuotient::bytes() const {
    return mpzBytes(q_) + mpzBytes(r_) + mpzBytes(den_) + mpzBytes(t_);
}

BigInteger DiceLevelPartCache::combine(const PowerQuotient& a, const PowerQuotient& b,
                                       std::int64_t lv) {
    mpz_class k = a.quotient() + b.quotient();
    k *= 8;
    mpz_tdiv_q_ui(k.get_mpz_t(), k.get_mpz_t(), 10);
    k += mpz_class(static_cast<long>(lv)) * 10;
    mpz_tdiv_q_ui(k.get_mpz_t(), k.get_mpz_t(), 3);
    k += static_cast<long>(lv);
    return BigInteger(k);
}

const BigInteger& DiceLevelPartCache::get(std::int64_t lv) {
    Window& w = windowFor(lv);
    w.lastUse = ++clock_;
    if (w.next() <= lv) {
        while (w.next() <= lv) append(w);
        trim(w);
    }
    return w.values[static_cast<std::size_t>(lv - w.first)];
}

DiceLevelPartCache::Window& DiceLevelPartCache::windowFor(std::int64_t lv) {
    for (Window& w : windows_) {
        if (w.live && lv >= w.first && lv < w.next() + kMaxStepGap) return w;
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
    if (!w.values.empty()) {  // a fresh window already stands at its first level
        w.a.step();
        w.b.step();
    }
    w.values.push_back(combine(w.a, w.b, lv));
    w.valueBytes += mpzBytes(w.values.back().raw());
}

void DiceLevelPartCache::trim(Window& current) {
    auto dropFront = [](Window& w) {
        w.valueBytes -= mpzBytes(w.values.front().raw());
        w.values.pop_front();
        ++w.first;
    };
    while (current.values.size() > kMaxEntries) dropFront(current);
    // Over budget: forget the least recently used other windows, then old levels of this one.
    while (bytes() > maxBytes_) {
        Window* lru = nullptr;
        for (Window& w : windows_) {
            if (w.live && &w != &current && (!lru || w.lastUse < lru->lastUse)) lru = &w;
        }
        if (!lru) break;
        *lru = Window{};
    }
    while (bytes() > maxBytes_ && current.values.size() > 1) dropFront(current);
}

std::size_t DiceLevelPartCache::bytes() const {
    std::size_t total = 0;
    for (const Window& w : windows_) total += w.valueBytes + w.a.bytes() + w.b.bytes();
    return total;
}
