#include "platform/BigInteger.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>

std::uint64_t BigInteger::freshMarks() {
    static std::atomic<std::uint64_t> ranges{0};
    return ((ranges.fetch_add(1, std::memory_order_relaxed) + 1) << 44) | 1;
}

BigInteger BigInteger::fromFloat(float f) {
    if (!std::isfinite(f)) return BigInteger();
    mpz_class v;
    // mpz_set_d truncates toward zero and is exact for every finite double.
    mpz_set_d(v.get_mpz_t(), static_cast<double>(f));
    return BigInteger(v);
}

std::optional<BigInteger> BigInteger::tryParse(std::string_view text) {
    std::size_t digits = text.size();
    std::size_t start = 0;
    if (!text.empty() && text[0] == '-') {
        start = 1;
        --digits;
    }
    if (digits == 0) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    mpz_class v;
    // mpz_set_str wants a terminated string; the text was checked above, so this cannot fail.
    std::string copy(text);
    if (mpz_set_str(v.get_mpz_t(), copy.c_str(), 10) != 0) return std::nullopt;
    return BigInteger(v);
}

BigInteger BigInteger::Parse(std::string_view text) {
    return tryParse(text).value_or(BigInteger());
}

BigInteger BigInteger::Pow(const BigInteger& base, int exponent) {
    if (exponent < 0) {
        // Integer powers with a negative exponent: only +-1 survive truncation.
        if (base == 1) return 1;
        if (base == -1) return (exponent % 2 == 0) ? 1 : -1;
        return 0;
    }
    mpz_class r;
    mpz_pow_ui(r.get_mpz_t(), base.v_.get_mpz_t(), static_cast<unsigned long>(exponent));
    return BigInteger(r);
}

std::string BigInteger::toString() const { return v_.get_str(10); }

std::string BigInteger::format(std::string_view pattern) const {
    // The placeholder "{0:000}" (or a bare "000") gives the magnitude padded to the zero count.
    std::size_t open = pattern.find('{');
    std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    std::string_view spec = pattern;
    std::string_view before, after;
    if (open != std::string_view::npos && close != std::string_view::npos) {
        before = pattern.substr(0, open);
        after = pattern.substr(close + 1);
        spec = pattern.substr(open + 1, close - open - 1);
        std::size_t colon = spec.find(':');
        spec = colon == std::string_view::npos ? std::string_view{} : spec.substr(colon + 1);
    }
    std::size_t zeros = 0;
    for (char c : spec) zeros += (c == '0') ? 1 : 0;

    mpz_class mag = abs(v_);
    std::string digits = mag.get_str(10);
    if (digits.size() < zeros) digits.insert(0, zeros - digits.size(), '0');
    std::string out(before);
    if (sgn(v_) < 0) out += '-';
    out += digits;
    out += after;
    return out;
}

std::size_t BigInteger::decimalLength() const {
    if (sgn(v_) == 0) return 1;
    mpz_class mag = abs(v_);
    std::size_t n = mpz_sizeinbase(mag.get_mpz_t(), 10);  // exact or one too many
    if (n > 1) {
        mpz_class low;
        mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(n - 1));
        if (mag < low) --n;
    }
    return n;
}

namespace {

// Rounds to nearest like a hardware conversion: the top 64 bits plus a sticky bit for
// everything below them decide the rounding, then the exponent is put back.
// Read from the limbs in place (of either width): a long amount is never copied for it.
template <typename F>
F roundedTo(const mpz_class& v) {
    constexpr std::size_t kW = GMP_NUMB_BITS;
    const mpz_srcptr x = v.get_mpz_t();
    const std::size_t n = mpz_size(x);
    const mp_limb_t* limbs = mpz_limbs_read(x);
    const std::size_t bits = mpz_sizeinbase(x, 2);
    const std::size_t from = bits > 64 ? bits - 64 : 0;  // the lowest bit kept
    std::uint64_t top = 0;
    for (std::size_t i = from / kW; i < n; ++i) {
        const long off = static_cast<long>(i * kW) - static_cast<long>(from);
        const auto limb = static_cast<std::uint64_t>(limbs[i]);
        if (off < 0) {
            top |= limb >> -off;
        } else if (off < 64) {
            top |= limb << off;
        }
    }
    bool sticky = false;
    if (const unsigned within = static_cast<unsigned>(from % kW); within != 0)
        sticky = (static_cast<std::uint64_t>(limbs[from / kW]) &
                  ((std::uint64_t{1} << within) - 1)) != 0;
    for (std::size_t i = 0; !sticky && i < from / kW; ++i) sticky = limbs[i] != 0;
    if (sticky) top |= 1;
    const long shift = static_cast<long>(from);
    const F r = std::ldexp(static_cast<F>(top), static_cast<int>(std::min(shift, 100000L)));
    return sgn(v) < 0 ? -r : r;
}

}  // namespace

float BigInteger::toFloat() const { return roundedTo<float>(v_); }

double BigInteger::toDouble() const { return roundedTo<double>(v_); }

long long BigInteger::toInt64Saturated() const { return mpz64::toI64Saturated(v_); }

BigInteger& BigInteger::operator/=(const BigInteger& o) {
    if (o.isZero()) {
        v_ = 0;
    } else {
        mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    }
    mark_ = nextMark();
    return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
    if (o.isZero()) {
        v_ = 0;
    } else {
        mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
    }
    mark_ = nextMark();
    return *this;
}
