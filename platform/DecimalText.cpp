#include "platform/DecimalText.h"

#include <algorithm>
#include <cstring>

namespace {

// Below this many limbs (about 1,200 digits) the whole text is cheap: made each time.
constexpr std::size_t kMinLimbs = 64;
// Digits between the largest step seen and the low part's length, so that a carry into the
// kept digits stays rare.
constexpr std::size_t kMargin = 32;

}  // namespace

const std::string& DecimalText::of(const BigInteger& v) {
    const mpz_srcptr x = v.raw().get_mpz_t();
    if (mpz_sgn(x) <= 0 || mpz_size(x) < kMinLimbs) {
        kept_ = false;
        text_ = v.toString();
        return text_;
    }
    if (!kept_) {
        remake(v, 0);
        return text_;
    }
    if (mpz_cmp(x, value_.get_mpz_t()) == 0) return text_;
    mpz_sub(change_.get_mpz_t(), x, value_.get_mpz_t());
    const std::size_t changed = mpz_sizeinbase(change_.get_mpz_t(), 10);
    if (low_ > 0 && changed + kMargin <= low_) {
        // v = (value_ - lowValue_) + (lowValue_ + change): the high digits stay when the new
        // low part is still a low part.
        mpz_add(change_.get_mpz_t(), change_.get_mpz_t(), lowValue_.get_mpz_t());
        if (mpz_sgn(change_.get_mpz_t()) >= 0 &&
            mpz_cmp(change_.get_mpz_t(), lowBound_.get_mpz_t()) < 0) {
            mpz_swap(lowValue_.get_mpz_t(), change_.get_mpz_t());
            digits_.resize(mpz_sizeinbase(lowValue_.get_mpz_t(), 10) + 2);
            mpz_get_str(digits_.data(), 10, lowValue_.get_mpz_t());
            const std::size_t n = std::strlen(digits_.data());
            char* tail = text_.data() + (text_.size() - low_);
            std::memset(tail, '0', low_ - n);
            std::memcpy(tail + (low_ - n), digits_.data(), n);
            mpz_set(value_.get_mpz_t(), x);
            return text_;
        }
    }
    remake(v, changed);
    return text_;
}

void DecimalText::remake(const BigInteger& v, std::size_t changedDigits) {
    text_ = v.toString();
    value_ = v.raw();
    kept_ = true;
    // The low part takes twice the largest step seen, so steps of about that size keep the
    // high digits for a long while; a low part near the whole length saves nothing.
    std::size_t want = std::max(low_, changedDigits == 0 ? 0 : 2 * changedDigits + kMargin);
    if (want + kMargin >= text_.size()) want = 0;
    if (want != low_) {
        low_ = want;
        if (low_ > 0) mpz_ui_pow_ui(lowBound_.get_mpz_t(), 10, low_);
    }
    if (low_ > 0) mpz_set_str(lowValue_.get_mpz_t(), text_.c_str() + (text_.size() - low_), 10);
}
