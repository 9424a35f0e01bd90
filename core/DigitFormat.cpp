// BattleFormulas::getDigit: every amount on screen becomes text here.
//
// The number is reduced by one unit group (1000 or 10000) per unit step until it has at most
// 2 L digits. Truncating divisions compose, so the steps are done as one division by group^k,
// with k found from the digit count; the cost does not grow with the number of steps, and the
// full decimal text of a huge number is never rendered.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/BattleFormulas.h"

namespace {

struct Style {
    const std::string* units;
    int unitCount;
    int groupDigits;  // digits of one unit step
    int L;            // digits shown before the point
};

// UTF-8 of one code point; code points that cannot stand alone become U+FFFD.
void appendCodePoint(std::string& out, std::uint32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::uint64_t pow10u(int e) {
    std::uint64_t p = 1;
    for (int i = 0; i < e; ++i) p *= 10;
    return p;
}

// 10^e, the last few kept: a long amount on screen (the gold label) is shown again and again
// with the same number of unit steps, and the power costs more than the division.
const mpz_class& pow10Big(std::uint64_t e) {
    struct Slot {
        std::uint64_t e = 0;
        mpz_class value;
        std::uint64_t used = 0;
    };
    constexpr std::uint64_t kSmall = 100;  // below this the power is cheap to make
    // Powers as long as the gold's are kept apart: the prices shown between two changes of
    // the gold (thousands at the far end) would push them out, and they cost the most to make.
    constexpr std::uint64_t kLarge = 20000;
    thread_local Slot slots[16];  // the eight rows' prices, their multipliers and a few more
    thread_local Slot large[4];   // the gold and the totals
    thread_local Slot scratch;
    thread_local std::uint64_t clock = 0;
    if (e < kSmall) {
        mpz_ui_pow_ui(scratch.value.get_mpz_t(), 10, e);
        return scratch.value;
    }
    std::span<Slot> bank = e >= kLarge ? std::span<Slot>(large) : std::span<Slot>(slots);
    Slot* oldest = &bank[0];
    for (Slot& s : bank) {
        if (s.used != 0 && s.e == e) {
            s.used = ++clock;
            return s.value;
        }
        if (s.used < oldest->used) oldest = &s;
    }
    oldest->e = e;
    oldest->used = ++clock;
    mpz_ui_pow_ui(oldest->value.get_mpz_t(), 10, e);
    return oldest->value;
}

// The limbs of floor(x / 2^s), the lowest `count` of them.
void shiftedLimbs(mpz_srcptr x, std::size_t s, mp_limb_t* out, std::size_t count) {
    const mp_limb_t* xp = mpz_limbs_read(x);
    const std::size_t xn = mpz_size(x);
    const std::size_t w = s / GMP_NUMB_BITS;
    const unsigned b = static_cast<unsigned>(s % GMP_NUMB_BITS);
    for (std::size_t i = 0; i < count; ++i) {
        const mp_limb_t lo = w + i < xn ? xp[w + i] : 0;
        const mp_limb_t hi = w + i + 1 < xn ? xp[w + i + 1] : 0;
        out[i] = b == 0 ? lo : (lo >> b) | (hi << (GMP_NUMB_BITS - b));
    }
}

// floor(n / d) for the usual case on screen, a quotient of a few digits: the same bounds as
// below from the top 128 bits of d, on three limbs with no number made. False when the
// quotient may be long or the bounds differ.
bool smallQuotient(const mpz_class& n, const mpz_class& d, std::uint64_t& q) {
#if GMP_NUMB_BITS != 64
    (void)n, (void)d, (void)q;
    return false;  // the limbs below are 64-bit ones; the division below does it all
#else
    constexpr std::size_t kKept = 128;
    const std::size_t nb = mpz_sizeinbase(n.get_mpz_t(), 2);
    const std::size_t db = mpz_sizeinbase(d.get_mpz_t(), 2);
    if (sgn(n) <= 0 || db <= kKept + 64 || nb < db || nb - db > 60) return false;
    const std::size_t s = db - kKept;
    mp_limb_t nt[3], hi[3], dt[2], dt1[2], qa[2], qb[2], r[2];
    shiftedLimbs(n.get_mpz_t(), s, nt, 3);  // below 2^189
    shiftedLimbs(d.get_mpz_t(), s, dt, 2);  // exactly 128 bits
    mpn_add_1(hi, nt, 3, 1);
    if (mpn_add_1(dt1, dt, 2, 1) != 0) return false;
    mpn_tdiv_qr(qa, r, 0, hi, 3, dt, 2);
    mpn_tdiv_qr(qb, r, 0, nt, 3, dt1, 2);
    if (qa[1] != 0 || qb[1] != 0) return false;
    if (qa[0] != qb[0]) {
        // An exact quotient (an amount of whole units, 10^k times a small number) sits on the
        // bound: the answer is one of the two, and qa d <= n tells which.
        if (qa[0] != qb[0] + 1) return false;
        thread_local std::vector<mp_limb_t> product;
        const std::size_t dn = mpz_size(d.get_mpz_t());
        const std::size_t nn = mpz_size(n.get_mpz_t());
        if (product.size() < dn + 1) product.resize(dn + 1);  // grown once, never cleared
        product[dn] = mpn_mul_1(product.data(), mpz_limbs_read(d.get_mpz_t()), dn, qa[0]);
        std::size_t pn = dn + 1;
        while (pn > 0 && product[pn - 1] == 0) --pn;
        const bool reached = pn < nn || (pn == nn && mpn_cmp(mpz_limbs_read(n.get_mpz_t()),
                                                             product.data(), nn) >= 0);
        q = reached ? qa[0] : qb[0];
        return true;
    }
    q = qa[0];
    return true;
#endif
}

// n / 10^e into q (truncating).
void divPow10(mpz_class& q, const mpz_class& n, std::uint64_t e) {
    if (e == 0) {
        q = n;
        return;
    }
    const mpz_class& d = pow10Big(e);
    if (std::uint64_t small = 0; smallQuotient(n, d, small)) {
        mpz64::setU64(q, small);
        return;
    }
    // The quotient of a long amount is a few digits: it lies between nt / (dt + 1) and
    // (nt + 1) / dt for the top parts nt, dt of n and d above the same bit, so when both
    // bounds floor to the same number, that is it, from a few limbs instead of the whole
    // division. (n = nt 2^s + a and d = dt 2^s + b with 0 <= a, b < 2^s.)
    constexpr std::size_t kKeptBits = 256;
    if (const std::size_t bits = mpz_sizeinbase(d.get_mpz_t(), 2); bits > 2 * kKeptBits) {
        thread_local mpz_class nt, dt, hi;
        const auto s = static_cast<mp_bitcnt_t>(bits - kKeptBits);
        mpz_tdiv_q_2exp(nt.get_mpz_t(), n.get_mpz_t(), s);
        mpz_tdiv_q_2exp(dt.get_mpz_t(), d.get_mpz_t(), s);
        mpz_add_ui(hi.get_mpz_t(), nt.get_mpz_t(), 1);
        mpz_tdiv_q(hi.get_mpz_t(), hi.get_mpz_t(), dt.get_mpz_t());
        mpz_add_ui(dt.get_mpz_t(), dt.get_mpz_t(), 1);
        mpz_tdiv_q(q.get_mpz_t(), nt.get_mpz_t(), dt.get_mpz_t());
        if (q == hi) return;
    }
    mpz_tdiv_q(q.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
}

// Shows a non-negative amount.
std::string showMagnitude(const mpz_class& whole, int digit, const Style& st) {
    if (sgn(whole) == 0) return "0";
    mpz_class scratch;
    mpz_class reduced;
    const mpz_class* np = &whole;
    std::string fraction;
    if (digit > 0 && whole >= 1000) {
        // The first two of the last `digit` decimal places, read without rendering the rest.
        // A digit count above the number's length takes the whole number.
        const std::size_t est = mpz_sizeinbase(whole.get_mpz_t(), 10);
        const std::size_t places = std::min<std::size_t>(static_cast<std::size_t>(digit), est);
        mpz_class low;
        mpz_ui_pow_ui(scratch.get_mpz_t(), 10, places);
        mpz_tdiv_r(low.get_mpz_t(), whole.get_mpz_t(), scratch.get_mpz_t());
        std::string text = low.get_str();
        if (places < est && text.size() < places) text.insert(0, places - text.size(), '0');
        fraction = text.substr(0, 2);
        if (static_cast<std::size_t>(digit) >= est) {
            reduced = 0;  // no power of ten that large is ever built
        } else {
            divPow10(reduced, whole, static_cast<std::uint64_t>(digit));
        }
        np = &reduced;
    }
    const mpz_class& n = *np;

    // Unit steps k: the smallest k with at most 2 L digits left. sizeinbase may be one too
    // large, which can make k one too large; the quotient then has too few digits and k drops.
    const int twoL = 2 * st.L;
    const std::size_t est = mpz_sizeinbase(n.get_mpz_t(), 10);
    std::uint64_t k = 0;
    if (est > static_cast<std::size_t>(twoL)) {
        k = (est - twoL + st.groupDigits - 1) / st.groupDigits;
    }
    mpz_class q;
    divPow10(q, n, k * st.groupDigits);
    if (k > 0 && q < mpz64::fromU64(pow10u(twoL - st.groupDigits))) {
        --k;
        divPow10(q, n, k * st.groupDigits);
    }
    const std::uint64_t small = mpz64::lowU64(q);  // at most 2 L digits now

    if (k == 0 && small < pow10u(st.L)) {
        std::string text = std::to_string(small);
        if (!fraction.empty()) {
            text += '.';
            text += fraction;
        }
        return text;
    }

    // Units count from index 1 and wrap to the empty unit with a letter a, b, ... per lap.
    const std::uint64_t position = 1 + k;
    const auto u = static_cast<std::size_t>(position % static_cast<std::uint64_t>(st.unitCount));
    const std::uint64_t w = position / static_cast<std::uint64_t>(st.unitCount);

    // The first L + 2 digits of the 2 L-digit zero-padded number, as hundredths. Written from
    // the integer: the value cut after two decimals, no trailing zeros, no trailing point.
    const std::uint64_t a = small / pow10u(st.L - 2);
    std::string out = std::to_string(a / 100);
    const std::uint64_t cents = a % 100;
    if (cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
    }
    out += st.units[u];
    if (w >= 1) {
        appendCodePoint(out, w > 0x10FFFF ? 0xFFFD : static_cast<std::uint32_t>(96 + w));
    }
    return out;
}

}  // namespace

std::string BattleFormulas::getDigit(const BigInteger& number, int digit) const {
    if (isUnaffordable(number)) return "---";
    const bool jpn = data ? data->DigitTypeJpn : true;
    const Style st = jpn ? Style{tl_jp.data(), static_cast<int>(tl_jp.size()), 4, 4}
                         : Style{tl_en.data(), static_cast<int>(tl_en.size()), 3, 3};
    if (number.sign() < 0) {
        std::string out = "-";
        out += showMagnitude(mpz_class(-number.raw()), digit, st);
        return out;
    }
    return showMagnitude(number.raw(), digit, st);
}
