#include "core/BattleFormulas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "core/common.h"
#include "platform/Log.h"
#include "save/SaveLimits.h"

namespace {

constexpr int kFaceDice = 5;

bool inRange(int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// Integer part of a single-precision value, truncated toward zero.
int truncate(float f) { return static_cast<int>(f); }

BigInteger pow10(int e) { return BigInteger::Pow(10, e); }

}  // namespace

const BigInteger& BattleFormulas::unaffordable() {
    static const BigInteger v = BigInteger::Pow(10, static_cast<int>(savelimits::kMaxAmountDigits));
    return v;
}

void BattleFormulas::noteLimit(const char* what, std::int64_t lv) const {
    if (limitLogged_) return;
    limitLogged_ = true;
    if (limitLog)
        limitLog->line(std::string(what) + " level " + std::to_string(lv) +
                       " is past the levels prices are computed for; shown as unaffordable");
}

// ---- record access (null records hold nothing) ----

std::int64_t BattleFormulas::diceLevel(int diceID) const {
    if (!dice || !inRange(diceID, dice->dices.size())) return 0;
    return dice->dices[static_cast<std::size_t>(diceID)].lv;
}

bool BattleFormulas::owned(int slot) const { return equip && equip->owned(slot); }

const AchievmentMaster* BattleFormulas::heldAchievment(int n) const {
    if (!achievmentData || !achievment_master || !achievmentData->held(n)) return nullptr;
    if (!inRange(n, achievment_master->achievments.size())) return nullptr;
    return &achievment_master->achievments[static_cast<std::size_t>(n)];
}

int BattleFormulas::bpShopLv(int item) const {
    return data ? data->BPShopLv[static_cast<std::size_t>(item)] : 0;
}

// ---- damage ----

BigInteger BattleFormulas::getMulti(int diceID) {
    if (!inRange(diceID, Dice_Multi.size())) return 0;
    BigInteger factor = strengthAt(diceID, diceLevel(diceID));
    Dice_Multi[static_cast<std::size_t>(diceID)] = factor;
    return factor;
}

BigInteger BattleFormulas::strengthAt(int diceID, std::int64_t level) const {
    if (!inRange(diceID, Dice_Multi.size())) return 0;
    // Past the priced levels the strength stays at the last priced level's.
    const std::int64_t L = std::min(level, kMaxPricedDieLevel);
    BigInteger factor;
    if (diceID < kFaceDice) {
        const std::int64_t P = DiceMultiNumPlus[static_cast<std::size_t>(diceID)];
        const std::int64_t q = L / 100;
        const std::int64_t r = L % 100;
        if (q < 1) {
            factor = BigInteger(static_cast<long long>(P * L));
        } else {
            // q * 10^q * (10 P) + P * 10^q * r, taken as P * (10 q + r) * 10^q: one power.
            // 10^q changes every hundred levels: each die's last one is kept.
            const int e = static_cast<int>(std::min<std::int64_t>(q, INT_MAX));
            struct KeptPower {
                int e = -1;
                BigInteger value;
            };
            thread_local std::array<KeptPower, kFaceDice> kept;
            KeptPower& k = kept[static_cast<std::size_t>(diceID)];
            if (k.e != e) {
                k.e = -1;
                k.value = pow10(e);
                k.e = e;
            }
            const std::int64_t w = P * (10 * q + r);
            if (w >= 0 && w <= 0xFFFFFFFFLL) {
                // One multiplication by a word, into the result itself.
                mpz_class v;
                mpz_mul_ui(v.get_mpz_t(), k.value.raw().get_mpz_t(), static_cast<unsigned long>(w));
                factor = BigInteger(std::move(v));
            } else {
                factor = k.value * BigInteger(static_cast<long long>(w));
            }
        }
    } else {
        // Machine integers: t is at most a tenth of the last priced level.
        const std::int64_t t = L / 10;
        if (t < 1) {
            factor = diceID == 5 ? 1 : 2 * (diceID - 5);
        } else if (diceID == 5) {
            factor = BigInteger(static_cast<long long>(10 * t));
        } else {
            factor = BigInteger(static_cast<long long>(20 * t * (diceID - 5)));
        }
    }
    return factor;
}

BigInteger BattleFormulas::getDamage(const BigInteger& dmg, int i) const {
    if (!inRange(i, Dice_Multi.size())) return 0;
    BigInteger v = dmg * Dice_Multi[static_cast<std::size_t>(i)];
    if (const int bp = bpShopLv(0); bp >= 1) v = v * BigInteger(100 + 2 * bp) / 100;
    for (int slot : {i, i + 12, i + 24, i + 36}) {
        if (owned(slot)) v *= 4;
    }
    for (int slot : {6, 18, 30, 42}) {
        if (owned(slot)) v = v * 15 / 10;
    }
    return v;
}

BigInteger BattleFormulas::getDamageMulti(const BigInteger& dmg, int i) const {
    if (!inRange(i, Dice_Multi.size())) return 0;
    BigInteger v = dmg * Dice_Multi[static_cast<std::size_t>(i)];
    for (int slot : {5, 17, 29, 41}) {
        if (owned(slot)) v *= 3;
    }
    return v;
}

BigInteger BattleFormulas::getTotalDamage(const std::array<BigInteger, 8>& dmg, Hand hand,
                                          int chestBonusType) const {
    BigInteger s = dmg[0] + dmg[1] + dmg[2] + dmg[3] + dmg[4];
    s = s * dmg[5] * dmg[6] * dmg[7];
    // Summed in single precision in index order: one achievement of 5 gives 104, not 105.
    float x = 1.0f;
    for (int n = 11; n <= 16; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n)) x += static_cast<float>(a->arg) * 0.01f;
    }
    const float percent = x * 100.0f;
    s = s * BigInteger(truncate(percent)) / 100;
    s = s * getHandMulti(static_cast<int>(hand)) / 100;
    if (const int bp = bpShopLv(6); bp >= 1) s = s * BigInteger(100 + 5 * bp) / 100;
    s = s * (data ? data->dim_xp : BigInteger(100)) / 100;
    if (chestBonusType == 1) s *= 10;
    if (chestBonusType == 2) s *= 5;
    return s;
}

BigInteger BattleFormulas::getHandMulti(int role) const {
    if (!inRange(role, HundMultiBase.size())) return 0;
    const auto r = static_cast<std::size_t>(role);
    const BigInteger& b = HundMultiBase[r];
    const int handLv = data ? data->HandLv[r] : 1;
    BigInteger m = b + (b / 10) * BigInteger(handLv - 1);
    for (int n = 25; n <= 29; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n)) {
            const float add = static_cast<float>(a->arg) * 0.01f;
            m += truncate(add);
        }
    }
    for (int slot : {9, 21, 33, 45}) {
        if (owned(slot)) m *= 5;
    }
    if (const int bp = bpShopLv(1); bp >= 1) m = m * BigInteger(100 + 2 * bp) / 100;
    return m;
}

// ---- prices ----

BigInteger BattleFormulas::getHandPrise(int role, int lv) const {
    if (lv > kMaxPricedHandLevel) {
        noteLimit("hand", lv);
        return unaffordable();
    }
    return BigInteger(handPrise_.get(std::max(lv, 0)));
}

namespace {

using u128 = DiceLevelLedger::u128;

// The discount passes floor(x * a / 100) of a die price, in order, on a value below 10^22.
// Kept in two parts below and above 10^16 so that each pass is machine arithmetic:
// floor((h 10^16 + l) a / 100) = h a 10^14 + floor(l a / 100).
struct DiscountPasses {
    static constexpr int kMaxPasses = 11;  // 100^11 = 10^22 still fits the residues kept
    int passes = 0;
    std::array<unsigned, 16> mul{};
    u128 modulus = 1;       // 100^passes
    mpz_class divisor = 1;  // the same as a number
    mpz_class product = 1;  // of the multipliers
    // 100^n = 2^2n 5^2n: a shift and a division by 5^2n, a single machine word, cost less
    // than a division by the two-word 100^n. Where unsigned long is narrower (the browser
    // build), the plain division.
    static constexpr bool kWordFive = sizeof(unsigned long) >= 8 && GMP_NUMB_BITS >= 64;
    unsigned long five = 1;  // 5^(2 passes)

    explicit DiscountPasses(const std::array<int, 2>& n) {
        passes = n[0] + n[1];
        if (passes > kMaxPasses) return;
        for (int i = 0; i < passes; ++i) {
            mul[static_cast<std::size_t>(i)] = i < n[0] ? 90 : 95;
            modulus *= 100;
            product *= mul[static_cast<std::size_t>(i)];
            five *= 25;
        }
        mpz_ui_pow_ui(divisor.get_mpz_t(), 10, static_cast<unsigned long>(2 * passes));
        if constexpr (kWordFive) {
            std::uint64_t odd = 3;
            for (std::size_t b = 1; b < oddLeft.size(); ++b) {
                odd *= 5;
                const unsigned long g =
                    mpz_gcd_ui(nullptr, product.get_mpz_t(), static_cast<unsigned long>(odd));
                oddLeft[b] = odd / g;
                mpz_divexact_ui(productLeft[b].get_mpz_t(), product.get_mpz_t(), g);
                if (mpz_fits_ulong_p(productLeft[b].get_mpz_t()))
                    productWord[b] = mpz_get_ui(productLeft[b].get_mpz_t());
            }
        }
    }
    // For a division by 3 5^b followed by the multiplication by the product: what is left of
    // each once their common factor (3s and 5s) is taken out of both.
    std::array<std::uint64_t, 25> oddLeft{};
    std::array<mpz_class, 25> productLeft;
    std::array<std::uint64_t, 25> productWord{};  // productLeft where it fits a word, else 0
    // x = q 100^passes + r for x >= 0 (q may be x itself).
    void divide(mpz_class& q, u128& r, const mpz_class& x) const {
        if constexpr (kWordFive) {
            const auto bits = static_cast<unsigned>(2 * passes);
            const std::uint64_t below = mpz_getlimbn(x.get_mpz_t(), 0) & ((1ULL << bits) - 1);
            mpz_tdiv_q_2exp(q.get_mpz_t(), x.get_mpz_t(), bits);
            const unsigned long r5 = mpz_tdiv_q_ui(q.get_mpz_t(), q.get_mpz_t(), five);
            r = (static_cast<u128>(r5) << bits) | below;
        } else {
            static mpz_class low;
            mpz_tdiv_qr(q.get_mpz_t(), low.get_mpz_t(), x.get_mpz_t(), divisor.get_mpz_t());
            r = 0;
            for (std::size_t i = mpz_size(low.get_mpz_t()); i-- > 0;) {
                r <<= GMP_NUMB_BITS;
                r |= mpz_getlimbn(low.get_mpz_t(), static_cast<mp_size_t>(i));
            }
        }
    }
    // x / 100^passes for x a multiple of it, in place.
    void divideExactly(mpz_class& x) const {
        if constexpr (kWordFive) {
            mpz_tdiv_q_2exp(x.get_mpz_t(), x.get_mpz_t(), static_cast<unsigned>(2 * passes));
            mpz_divexact_ui(x.get_mpz_t(), x.get_mpz_t(), five);
        } else {
            mpz_divexact(x.get_mpz_t(), x.get_mpz_t(), divisor.get_mpz_t());
        }
    }
    u128 apply(u128 r) const {
        constexpr std::uint64_t kSplit = 10000000000000000ULL;  // 10^16
        std::uint64_t h = 0;
        std::uint64_t l = divideWide(r, kSplit, h);  // r < 10^22: the quotient fits a word
        for (int i = 0; i < passes; ++i) {
            const std::uint64_t a = mul[static_cast<std::size_t>(i)];
            const std::uint64_t ha = h * a;
            std::uint64_t high = ha / 100;
            std::uint64_t low = ha % 100 * (kSplit / 100) + l * a / 100;
            if (low >= kSplit) {
                low -= kSplit;
                ++high;
            }
            h = high;
            l = low;
        }
        return static_cast<u128>(h) * kSplit + l;
    }
    // apply on each of count values at once, in place: the values' chains of divisions by 100
    // interleave instead of waiting on each other.
    template <std::size_t N>
    void applyAll(std::array<u128, N>& r, int count) const {
        constexpr std::uint64_t kSplit = 10000000000000000ULL;  // 10^16
        std::array<std::uint64_t, N> h{}, l{};
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            l[at] = divideWide(r[at], kSplit, h[at]);
        }
        for (int i = 0; i < passes; ++i) {
            const std::uint64_t a = mul[static_cast<std::size_t>(i)];
            for (int k = 0; k < count; ++k) {
                const auto at = static_cast<std::size_t>(k);
                const std::uint64_t ha = h[at] * a;
                std::uint64_t low = ha % 100 * (kSplit / 100) + l[at] * a / 100;
                const std::uint64_t over = low >= kSplit ? 1 : 0;
                low -= over * kSplit;
                h[at] = ha / 100 + over;
                l[at] = low;
            }
        }
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            r[at] = static_cast<u128>(h[at]) * kSplit + l[at];
        }
    }
};

// Running totals of the level part: a pure function of the level, shared by every game in the
// process (the battle scene makes its rules anew on each entry). Main thread only.
DiceLevelLedger& ledger() {
    static DiceLevelLedger l(BattleFormulas::kMaxPricedDieLevel);
    return l;
}

// Memo of the level part itself (see FormulaCache.h), a pure function of the level kept for
// the process as well, so that a battle entered again finds the windows of its dice rows. One
// per thread; the game runs on one.
DiceLevelPartCache& levelParts() {
    thread_local DiceLevelPartCache memo;
    return memo;
}

// Per die row, the two quotients of the level part standing at its last run (see
// sumQuotientRun and addRunPrise). They jump ten levels at a time and are evaluated exactly
// only at the first run and when their error bound runs out: with 2,048 fraction bits about
// every 8,300 levels for 1.18^n. A pure function of the level, kept for the process like the
// memo, so that a battle entered again finds them where its dice stand. Main thread only.
struct RunSteppers {
    static constexpr unsigned long kFractionBits = 2048;
    bool live = false;
    PowerQuotient a{59, 50, kFractionBits};
    PowerQuotient b{107, 100, kFractionBits};
};
RunSteppers& runSteppers(std::size_t die) {
    thread_local std::array<RunSteppers, 8> steppers;
    return steppers[die];
}

void setU128(mpz_class& z, u128 v) {
    const std::array<std::uint64_t, 2> words{static_cast<std::uint64_t>(v),
                                             static_cast<std::uint64_t>(v >> 64)};
    mpz_import(z.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words.data());
}

mpz_class fromU128(u128 v) {
    const std::array<std::uint64_t, 2> words{static_cast<std::uint64_t>(v),
                                             static_cast<std::uint64_t>(v >> 64)};
    mpz_class z;
    mpz_import(z.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words.data());
    return z;
}

// The passes of a mix of discounts, made once each.
const DiscountPasses& discountPasses(const std::array<int, 2>& n) {
    static std::map<std::array<int, 2>, DiscountPasses> made;
    auto it = made.find(n);
    if (it == made.end()) it = made.emplace(n, DiscountPasses(n)).first;
    return it->second;
}

constexpr bool kWord64 = sizeof(unsigned long) >= 8 && GMP_NUMB_BITS >= 64;

// 10^j when the base of die i is 10^(j + 1), else -1 (such a base is priced the long way).
int tenthDigits(std::size_t die) {
    static const std::array<int, 8> digits = [] {
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < d.size(); ++i) {
            d[i] = -1;
            mpz_class p = 10;
            for (int j = 0; j <= 12; ++j, p *= 10)
                if (common::dice_base_prise[i].raw() == p) d[i] = j;
        }
        return d;
    }();
    return digits[die];
}

// The price of level lv >= 2 of a die whose base is 10^(j + 1), straight from the sum S of
// the two quotients (see FormulaCache.h): with t = 10^j, x = base + k t = t (k + 10) and
// k + 10 = floor(Y / 30), Y = 8 S + 130 lv + 300. The n discount passes need
// floor(x / 100^n) = floor(Y / (30 10^m)) and x mod 100^n = t floor((Y mod 30 10^m) / 30)
// with m = 2n - j, and 30 10^m = 2^(m+1) 3 5^(m+1) is a shift and a division by one machine
// word. So a price costs one division of S instead of k's by 30 and then the price's by
// 100^n; for m <= 0, x is a multiple of 100^n and its passes are the product alone.
// Only where unsigned long has 64 bits (not the browser build).
[[maybe_unused]] void quotientPrise(mpz_class& out, const mpz_class& S, int j, std::int64_t lv,
                                    const DiscountPasses* f) {
    const mpz_ptr o = out.get_mpz_t();
    const std::uint64_t c = 130 * static_cast<std::uint64_t>(lv) + 300;
    const int m = f ? 2 * f->passes - j : -j;
    const auto bits = static_cast<unsigned>(std::max(m, 0) + 1);  // 2^(m+1), or 2 for m <= 0
    std::uint64_t low = 0;                                        // Y mod 2^bits
    if (bits >= 3) {
        // 8 S + c = 2^bits (S >> (bits - 3)) + 8 (S mod 2^(bits - 3)) + c.
        const std::uint64_t below = mpz_getlimbn(S.get_mpz_t(), 0) & ((1ULL << (bits - 3)) - 1);
        const std::uint64_t rest = 8 * below + c;
        mpz_tdiv_q_2exp(o, S.get_mpz_t(), bits - 3);
        mpz_add_ui(o, o, static_cast<unsigned long>(rest >> bits));
        low = rest & ((1ULL << bits) - 1);
    } else {
        mpz_mul_2exp(o, S.get_mpz_t(), 3);
        mpz_add_ui(o, o, static_cast<unsigned long>(c));
        low = mpz_getlimbn(o, 0) & ((1ULL << bits) - 1);
        mpz_tdiv_q_2exp(o, o, bits);
    }
    std::uint64_t odd = 3;  // 3 5^bits
    for (unsigned i = 0; i < bits; ++i) odd *= 5;
    std::uint64_t t = 1;
    for (int i = 0; i < j; ++i) t *= 10;
    if (m > 0) {
        // floor(T / odd) P = (T - rem) / odd' P' with the factors odd and P share taken out of
        // both: the remainder costs a quick pass, and the division left is exact and smaller,
        // or none (the product holds as many 5s as the division).
        const std::uint64_t rem = mpz_fdiv_ui(o, static_cast<unsigned long>(odd));
        mpz_sub_ui(o, o, static_cast<unsigned long>(rem));
        if (const std::uint64_t left = f->oddLeft[bits]; left > 1)
            mpz_divexact_ui(o, o, static_cast<unsigned long>(left));
        out *= f->productLeft[bits];
        const u128 r = static_cast<u128>(t) * ((static_cast<u128>(rem) << bits | low) / 30);
        out += fromU128(f->apply(r));
        return;
    }
    // x is a multiple of 100^n: floor(Y / 30) 10^-m through the product alone.
    mpz_tdiv_q_ui(o, o, static_cast<unsigned long>(odd));
    std::uint64_t shift = 1;
    for (int i = 0; i < -m; ++i) shift *= 10;
    mpz_mul_ui(o, o, static_cast<unsigned long>(shift));
    if (f) out *= f->product;
}

std::uint64_t toU64(const mpz_class& v) {
    std::uint64_t w = 0;
    mpz_export(&w, nullptr, -1, sizeof w, 0, 0, v.get_mpz_t());
    return w;
}

// The total price of levels from .. from + J - 1 (from >= 2) of a die whose base is
// 10^(j + 1), under the discount passes f (null for none; at most kMaxPasses), from the two
// quotients' steppers standing at the run's top level or a few above (see sumQuotientRun).
// As in quotientPrise, level lv's price is f(x) with x = t floor(Y / 30), t = 10^j,
// Y = 8 S + 130 lv + 300 (S the two quotients' sum). The passes depend on x only through
// r = x mod 100^n: f(x) = (x - r) / 100^n P + f(r), P the product of the multipliers. With
// m = 2n - j > 0, r = t floor((Y mod 30 10^m) / 30) and (x - r) / 100^n = floor(Y / (30 10^m)),
// so over the run
//   sum f(x) = (sum Y - sum (Y mod 30 10^m)) / (30 10^m) P + sum f(r),
// one exact division of the run's total (its 3s and 5s shared with P, as in quotientPrise);
// with m <= 0, x is a multiple of 100^n and sum f(x) = (sum Y - sum (Y mod 30)) / 30 10^-m P.
// The remainders Y mod 30 10^m follow from the quotients' remainders sumQuotientRun gives
// with their sums. False when it cannot (a floor the steppers leave uncertain).
bool runPrise(mpz_class& out, int j, const DiscountPasses* f, std::int64_t from, int J,
              const PowerQuotient& a, const PowerQuotient& b) {
    thread_local QuotientRun ra, rb;
    const int passes = f ? f->passes : 0;
    const int m = 2 * passes - j;
    const int digits = std::max(m, 0);
    if (!sumQuotientRun(a, from, J, digits, ra) || !sumQuotientRun(b, from, J, digits, rb))
        return false;
    u128 ten = 1;  // 10^digits
    for (int i = 0; i < digits; ++i) ten *= 10;
    const u128 modulus = 30 * ten;
    std::uint64_t t = 1;
    for (int i = 0; i < j; ++i) t *= 10;
    std::uint64_t small = 0;  // sum of 130 lv + 300
    u128 rest = 0, passed = 0;
    for (int i = 0; i < J; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto lv = static_cast<std::uint64_t>(from + i);
        const u128 y = (8 * (ra.residue[k] + rb.residue[k]) + 130 * lv + 300) % modulus;
        small += 130 * lv + 300;
        if (m > 0) {
            rest += y;
            passed += f->apply(static_cast<u128>(t) * (y / 30));
        } else {
            rest += y % 30;
        }
    }
    thread_local mpz_class word;
    const auto number = [](u128 v) -> const mpz_class& {
        const std::array<std::uint64_t, 2> words{static_cast<std::uint64_t>(v),
                                                 static_cast<std::uint64_t>(v >> 64)};
        mpz_import(word.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words.data());
        return word;
    };
    const mpz_ptr o = out.get_mpz_t();
    mpz_add(o, ra.sum.get_mpz_t(), rb.sum.get_mpz_t());
    if (m >= 2) {
        const auto bits = static_cast<unsigned>(m + 1);  // 30 10^m = 2^bits 3 5^bits
        // 8 S + small - rest is a multiple of 2^bits, so small - rest is one of 8 and the
        // division by 2^bits is a single shift of S + (small - rest) / 8.
        const u128 up = small, down = rest;
        if (up >= down) {
            mpz_add(o, o, number((up - down) / 8).get_mpz_t());
        } else {
            mpz_sub(o, o, number((down - up) / 8).get_mpz_t());
        }
        mpz_tdiv_q_2exp(o, o, bits - 3);
        if constexpr (kWord64) {
            // The division by 3 5^bits shares its factors with the product (see quotientPrise).
            if (const std::uint64_t left = f->oddLeft[bits]; left > 1)
                mpz_divexact_ui(o, o, static_cast<unsigned long>(left));
            out *= f->productLeft[bits];
        } else {
            u128 odd = 3;
            for (unsigned i = 0; i < bits; ++i) odd *= 5;
            mpz_divexact(o, o, number(odd).get_mpz_t());
            out *= f->product;
        }
        out += number(passed);
        return true;
    }
    mpz_mul_2exp(o, o, 3);
    mpz_add(o, o, number(small).get_mpz_t());
    mpz_sub(o, o, number(rest).get_mpz_t());  // now a multiple of 30 10^digits
    if (m > 0) {                              // m = 1: 30 10^m = 300
        mpz_divexact_ui(o, o, 300);
        out *= f->product;
        out += number(passed);
        return true;
    }
    mpz_divexact_ui(o, o, 30);
    u128 shift = 1;
    for (int i = 0; i < -m; ++i) shift *= 10;
    if (shift > 1) mpz_mul(o, o, number(shift).get_mpz_t());
    if (f) out *= f->product;
    return true;
}

// v mod m for v below 17 m plus a word below m (the residues' sums): a few subtractions.
u128 reduced(u128 v, u128 m) {
    if (v >= (m << 4) + m) return v % m;
    for (int k = 4; k >= 0; --k)
        if (v >= (m << k)) v -= m << k;
    return v;
}

// y / 30, one machine division while the quotient fits a word (y below 30 2^64).
u128 tenth(u128 y) {
    if (static_cast<std::uint64_t>(y >> 64) >= 30) return y / 30;
    std::uint64_t q = 0;
    divideWide(y, 30, q);
    return q;
}

// The prices of a few runs of one die at once (each as runPrise), from the same steppers: the
// quotient sums' divisions (two a run) and then the prices' divisions run side by side (see
// divideExactlyByWords). False when a floor is uncertain.
bool runPrises(mpz_class* const* out, int j, const DiscountPasses* f, const std::int64_t* from,
               const int* J, int count, const PowerQuotient& a, const PowerQuotient& b) {
    constexpr int kMost = kMaxRunAsks / 2;
    const int passes = f ? f->passes : 0;
    const int m = 2 * passes - j;
    if (!kWord64 || m < 2 || count > kMost) {
        for (int k = 0; k < count; ++k)
            if (!runPrise(*out[k], j, f, from[k], J[k], a, b)) return false;
        return true;
    }
    const int digits = m;
    thread_local std::array<QuotientRun, kMaxRunAsks> runs;
    std::array<QuotientRunAsk, kMaxRunAsks> asks{};
    for (int k = 0; k < count; ++k) {
        asks[static_cast<std::size_t>(2 * k)] = {&a, from[k], J[k], digits,
                                                 &runs[static_cast<std::size_t>(2 * k)]};
        asks[static_cast<std::size_t>(2 * k + 1)] = {&b, from[k], J[k], digits,
                                                     &runs[static_cast<std::size_t>(2 * k + 1)]};
    }
    if (!sumQuotientRuns(asks.data(), 2 * count)) return false;
    u128 ten = 1;  // 10^digits
    for (int i = 0; i < digits; ++i) ten *= 10;
    const u128 modulus = 30 * ten;
    std::uint64_t t = 1;
    for (int i = 0; i < j; ++i) t *= 10;
    const auto bits = static_cast<unsigned>(m + 1);  // 30 10^m = 2^bits 3 5^bits
    std::array<u128, kMost> passed{};
    std::array<WordDivision, kMost> jobs{};
    thread_local mpz_class word;
    for (int k = 0; k < count; ++k) {
        QuotientRun& ra = runs[static_cast<std::size_t>(2 * k)];
        const QuotientRun& rb = runs[static_cast<std::size_t>(2 * k + 1)];
        std::uint64_t small = 0;  // sum of 130 lv + 300
        u128 rest = 0;
        std::array<u128, QuotientRun::kMaxLevels> low{};  // each level's x mod 100^n
        for (int i = 0; i < J[k]; ++i) {
            const auto r = static_cast<std::size_t>(i);
            const auto lv = static_cast<std::uint64_t>(from[k] + i);
            const u128 y = reduced(8 * (ra.residue[r] + rb.residue[r]) + 130 * lv + 300, modulus);
            small += 130 * lv + 300;
            rest += y;
            low[r] = static_cast<u128>(t) * tenth(y);
        }
        f->applyAll(low, J[k]);
        for (int i = 0; i < J[k]; ++i)
            passed[static_cast<std::size_t>(k)] += low[static_cast<std::size_t>(i)];
        // As runPrise: S + (small - rest) / 8 is a multiple of 2^(bits - 3) and of what is left
        // of 3 5^bits once the product's factors are taken out, so one exact division by both.
        const mpz_ptr o = ra.sum.get_mpz_t();
        mpz_add(o, o, rb.sum.get_mpz_t());
        if (small >= rest) {
            word = fromU128((small - rest) / 8);
            mpz_add(o, o, word.get_mpz_t());
        } else {
            word = fromU128((rest - small) / 8);
            mpz_sub(o, o, word.get_mpz_t());
        }
        // The product (a word) in the division's pass: X P / (o 2^s) = (X / (o 2^s)) P, exact.
        const std::uint64_t product = f->productWord[bits];
        jobs[static_cast<std::size_t>(k)] = {out[k]->get_mpz_t(), o, f->oddLeft[bits], bits - 3,
                                             product > 0 ? product : 1};
    }
    divideExactlyByWords(jobs.data(), count);
    for (int k = 0; k < count; ++k) {
        if (f->productWord[bits] == 0) *out[k] *= f->productLeft[bits];
        setU128(word, passed[static_cast<std::size_t>(k)]);
        mpz_add(out[k]->get_mpz_t(), out[k]->get_mpz_t(), word.get_mpz_t());
    }
    return true;
}

}  // namespace

std::array<int, 2> BattleFormulas::dicePriseDiscounts() const {
    // Which item slots and achievements are price discounts is master data: found once per
    // master, then only those few are looked at (every price asks).
    DiscountSlots& k = discountSlots_;
    const std::size_t items = itemData ? itemData->items.size() : 0;
    const std::size_t achievments = achievment_master ? achievment_master->achievments.size() : 0;
    if (k.items != itemData || k.itemCount != items || k.master != achievment_master ||
        k.achievmentCount != achievments) {
        k.items = itemData;
        k.itemCount = items;
        k.master = achievment_master;
        k.achievmentCount = achievments;
        k.itemSlots.clear();
        k.achievments.clear();
        for (std::size_t i = 0; i < items; ++i)
            if (itemData->items[i].id == 12) k.itemSlots.push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < achievments; ++i)
            if (achievment_master->achievments[i].type == 6)
                k.achievments.push_back(static_cast<int>(i));
    }
    std::array<int, 2> n{0, 0};
    for (int slot : k.itemSlots)
        if (owned(slot)) ++n[0];
    for (int a : k.achievments)
        if (heldAchievment(a)) ++n[1];
    return n;
}

void BattleFormulas::dicePrise(mpz_class& out, int diceID, std::int64_t lv,
                               const std::array<int, 2>& discounts) const {
    // Written into a reused number: a multi-buy sums up to 9999 of these per caption.
    static const std::array<mpz_class, 8> tenth = [] {
        std::array<mpz_class, 8> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = common::dice_base_prise[i].raw() / 10;
        return t;
    }();
    const auto die = static_cast<std::size_t>(diceID);
    const mpz_class& base = common::dice_base_prise[die].raw();
    if (lv >= 2) {
        const int n = discounts[0] + discounts[1];
        if constexpr (kWord64) {
            // Undiscounted, the kept level part makes the price with one multiplication.
            if (const int j = tenthDigits(die);
                j >= 0 && n > 0 && n <= DiscountPasses::kMaxPasses) {
                quotientPrise(out, levelParts().quotientSum(lv), j, lv, &discountPasses(discounts));
                return;
            }
        }
        mpz_mul(out.get_mpz_t(), levelParts().get(lv).raw().get_mpz_t(), tenth[die].get_mpz_t());
        mpz_add(out.get_mpz_t(), out.get_mpz_t(), base.get_mpz_t());
    } else {
        out = base;
    }
    if (const int n = discounts[0] + discounts[1]; n > 0 && n <= DiscountPasses::kMaxPasses) {
        // All passes at once: one division by 100^n, the rest in machine arithmetic.
        const DiscountPasses& f = discountPasses(discounts);
        u128 low = 0;
        f.divide(out, low, out);
        out *= f.product;
        out += fromU128(f.apply(low));
        return;
    }
    for (int i = 0; i < discounts[0]; ++i) {
        mpz_mul_ui(out.get_mpz_t(), out.get_mpz_t(), 90);
        mpz_tdiv_q_ui(out.get_mpz_t(), out.get_mpz_t(), 100);
    }
    for (int i = 0; i < discounts[1]; ++i) {
        mpz_mul_ui(out.get_mpz_t(), out.get_mpz_t(), 95);
        mpz_tdiv_q_ui(out.get_mpz_t(), out.get_mpz_t(), 100);
    }
}

const BigInteger& BattleFormulas::getDicePrise(int diceID, int lv) const {
    static const BigInteger none = 0;
    if (!inRange(diceID, common::dice_base_prise.size())) return none;
    if (lv > kMaxPricedDieLevel) {
        noteLimit("die", lv);
        return unaffordable();
    }
    return oneLevelPrise(diceID, lv);
}

const BigInteger* BattleFormulas::keptPrise(int diceID, std::int64_t lv,
                                            const std::array<int, 2>& discounts) const {
    for (const KeptPrise& k : onePrise_[static_cast<std::size_t>(diceID)].levels)
        if (k.lv == lv && k.discounts == discounts) return &k.value;
    return nullptr;
}

const BigInteger& BattleFormulas::oneLevelPrise(int diceID, std::int64_t lv) const {
    const std::array<int, 2> discounts = dicePriseDiscounts();
    if (const BigInteger* kept = keptPrise(diceID, lv, discounts)) return *kept;
    KeptPrises& die = onePrise_[static_cast<std::size_t>(diceID)];
    KeptPrise& kept = die.levels[die.next];
    die.next = (die.next + 1) % die.levels.size();
    kept.lv = -1;
    dicePrise(runFirst_, diceID, lv, discounts);  // made in a kept number, copied in place
    kept.value.assign(runFirst_);
    kept.lv = lv;
    kept.discounts = discounts;
    return kept.value;
}

const BigInteger& BattleFormulas::getDicePriseRun(int diceID, std::int64_t from,
                                                  std::int64_t to) const {
    static const BigInteger none = 0;
    if (!inRange(diceID, common::dice_base_prise.size())) return none;
    const std::array<int, 2> discounts = dicePriseDiscounts();
    // A single level the last purchases or captions priced.
    if (to - from == 1 && from <= kMaxPricedDieLevel)
        if (const BigInteger* kept = keptPrise(diceID, from, discounts)) return *kept;
    KeptRuns& runs = runPrise_[static_cast<std::size_t>(diceID)];
    for (const KeptRun& k : runs.runs)
        if (k.discounts == discounts && k.from == from && k.to == to) return k.value;
    // Made in numbers kept for the purpose and copied into the kept run's own storage: no
    // allocation of a price-sized number a run.
    mpz_class& sum = runSum_;
    sum = 0;
    // A multiplier die's run after its evolution is the rest of the run the player priced
    // before it, less the one level bought up to the evolution: a subtraction.
    for (const KeptRun& whole : runs.runs) {
        if (whole.discounts != discounts || whole.to != to || whole.from >= from) continue;
        for (const KeptRun& part : runs.runs) {
            if (part.discounts != discounts || part.from != whole.from || part.to != from) continue;
            mpz_sub(sum.get_mpz_t(), whole.value.raw().get_mpz_t(), part.value.raw().get_mpz_t());
            return keepRun(diceID, from, to, discounts, sum);
        }
    }
    mpz_class p;
    std::int64_t lv = from;
    for (; lv < to && lv < DiceLevelLedger::kFirst; ++lv) {  // the base price alone
        dicePrise(p, diceID, lv, discounts);
        sum += p;
    }
    const std::int64_t pricedEnd = std::min(to, kMaxPricedDieLevel + 1);
    if (lv == from && pricedEnd == to && to - from >= 2 && to - from <= QuotientRun::kMaxLevels) {
        // A run to a tenth is followed by a purchase of its first level alone (up to the
        // evolution): priced with it, side by side, and kept beside it.
        mpz_class& first = runFirst_;
        addRunPrise(sum, diceID, from, static_cast<int>(to - from), discounts, &first);
        keepRun(diceID, from, from + 1, discounts, first);
        return keepRun(diceID, from, to, discounts, sum);
    }
    while (lv < pricedEnd) {
        const auto levels =
            static_cast<int>(std::min<std::int64_t>(pricedEnd - lv, QuotientRun::kMaxLevels));
        addRunPrise(sum, diceID, lv, levels, discounts);
        lv += levels;
    }
    if (lv < to) {  // each level past the priced ones costs what cannot be bought
        noteLimit("die", lv);
        mpz_addmul(sum.get_mpz_t(), unaffordable().raw().get_mpz_t(),
                   mpz64::fromI64(to - lv).get_mpz_t());
    }
    return keepRun(diceID, from, to, discounts, sum);
}

const BigInteger& BattleFormulas::keepRun(int diceID, std::int64_t from, std::int64_t to,
                                          const std::array<int, 2>& discounts,
                                          const mpz_class& sum) const {
    KeptRuns& runs = runPrise_[static_cast<std::size_t>(diceID)];
    KeptRun& kept = runs.runs[runs.next];
    runs.next = (runs.next + 1) % runs.runs.size();
    kept.from = -1;
    kept.value.assign(sum);
    kept.from = from;
    kept.to = to;
    kept.discounts = discounts;
    return kept.value;
}

void BattleFormulas::addRunPrise(mpz_class& sum, int diceID, std::int64_t from, int levels,
                                 const std::array<int, 2>& discounts, mpz_class* first) const {
    const auto die = static_cast<std::size_t>(diceID);
    const int n = discounts[0] + discounts[1];
    if (const int j = tenthDigits(die); j >= 0 && n <= DiscountPasses::kMaxPasses) {
        // The steppers serve any run whose levels lie at most nine below them: left where
        // they stand when they do, else moved to the ninth level above `from`, so that the
        // runs within the same ten levels need no move and the next ten are one jump away.
        // Farther than a few hundred levels either way starts from an exact evaluation (about
        // the cost of fifty jumps far up).
        constexpr std::int64_t kMaxJump = 512;
        RunSteppers& s = runSteppers(die);
        const std::int64_t lowest = from + levels - 1;
        const std::int64_t highest = from + QuotientRun::kMaxLevels - 1;
        const auto standsIn = [&](const PowerQuotient& q) {
            return s.live && q.level() >= lowest && q.level() <= highest;
        };
        const std::int64_t gap = highest - s.a.level();
        if (!standsIn(s.a) && !standsIn(s.b) && s.live && s.b.level() == s.a.level() &&
            gap <= kMaxJump && gap >= -kMaxJump) {
            // Both jump together (they always stand at the same level), side by side.
            PowerQuotient* both[] = {&s.a, &s.b};
            PowerQuotient::stepBy(both, 2, static_cast<int>(gap));
        } else {
            for (PowerQuotient* q : {&s.a, &s.b}) {
                if (standsIn(*q)) continue;
                const std::int64_t qGap = highest - q->level();
                if (s.live && qGap <= kMaxJump && qGap >= -kMaxJump) {
                    q->stepBy(static_cast<int>(qGap));
                } else {
                    q->reset(highest);
                }
            }
        }
        s.live = true;
        thread_local mpz_class run;
        const DiscountPasses* f = n > 0 ? &discountPasses(discounts) : nullptr;
        if (first) {
            mpz_class* outs[] = {&run, first};
            const std::int64_t froms[] = {from, from};
            const int lengths[] = {levels, 1};
            if (runPrises(outs, j, f, froms, lengths, 2, s.a, s.b)) {
                if (mpz_sgn(sum.get_mpz_t()) == 0) {
                    mpz_swap(sum.get_mpz_t(), run.get_mpz_t());
                } else {
                    sum += run;
                }
                return;
            }
        } else if (runPrise(run, j, f, from, levels, s.a, s.b)) {
            sum += run;
            return;
        }
    }
    mpz_class p;
    for (int i = 0; i < levels; ++i) {
        dicePrise(p, diceID, from + i, discounts);
        sum += p;
        if (i == 0 && first) *first = p;
    }
}

// A level's price is f(x) with x = base + k * t (t = base / 10) and f the discount passes.
// f(x) depends on x only through x mod 100^n: f(x) = (x - r) / 100^n * P + f(r) with
// r = x mod 100^n and P the product of the multipliers. So a sum of prices is one division of
// the sum of the x (from the running totals of k) plus machine arithmetic on the residues.
int BattleFormulas::fastPriseMulti(mpz_class& sum, int diceID, std::int64_t L, int count,
                                   bool upToGold, const std::array<int, 2>& discounts,
                                   const mpz_class& gold) const {
    const DiscountPasses& f = discountPasses(discounts);  // made once per mix
    if (f.passes > DiscountPasses::kMaxPasses) return -1;
    const std::int64_t avail = std::min<std::int64_t>(count, kMaxPricedDieLevel + 1 - L);
    if (avail <= 0) {
        noteLimit("die", L);
        return 0;
    }
    // The steps of a few levels price well enough level by level when the totals are not there.
    if (!upToGold && ledger().filled() < L + avail) return -1;
    ledger().fillTo(L + avail - 1);

    const auto die = static_cast<std::size_t>(diceID);
    const mpz_class& baseZ = common::dice_base_prise[die].raw();
    const std::uint64_t base = toU64(baseZ);
    const std::uint64_t t = base / 10;
    // As a number too: unsigned long has 32 bits in the browser build.
    const mpz_class tZ = baseZ / 10;
    const auto n = static_cast<std::size_t>(avail);
    const bool passes = f.passes > 0;
    ResidueRun& run0 = residueRuns_[die];
    if (passes) {
        // Kept from the lowest level asked for while the run stays short; a far jump restarts.
        constexpr std::int64_t kLongestRun = 30000;
        const std::int64_t end = L + avail;
        if (run0.discounts != discounts || L < run0.from || end - run0.from > kLongestRun) {
            run0.discounts = discounts;
            run0.from = L;
            run0.low.assign(1, 0);
            run0.passed.assign(1, 0);
        }
        const bool whole = f.passes == DiscountPasses::kMaxPasses;
        for (std::int64_t lv = run0.end(); lv < end; ++lv) {
            u128 k = ledger().residue(lv);
            if (!whole) k %= f.modulus;
            const u128 r = (k * t + base) % f.modulus;
            run0.low.push_back(run0.low.back() + r);
            run0.passed.push_back(run0.passed.back() + f.apply(r));
        }
    }
    const auto offset = static_cast<std::size_t>(L - run0.from);
    const auto lowSum = [&](std::size_t i, std::size_t j) {
        return run0.low[offset + j] - run0.low[offset + i];
    };
    const auto passedSum = [&](std::size_t i, std::size_t j) {
        return run0.passed[offset + j] - run0.passed[offset + i];
    };
    // The price of level L + i from its level part.
    mpz_class price;
    const auto priceAt = [&](std::size_t i, const mpz_class& part) {
        mpz_mul(price.get_mpz_t(), part.get_mpz_t(), tZ.get_mpz_t());
        price += baseZ;
        if (!passes) return;
        price -= fromU128(lowSum(i, i + 1));
        f.divideExactly(price);
        price *= f.product;
        price += fromU128(passedSum(i, i + 1));
    };
    // The prices of levels L + i .. L + j - 1 from the totals of k below L + i and L + j.
    mpz_class run;
    const auto runOf = [&](std::size_t i, std::size_t j, const mpz_class& below,
                           const mpz_class& upTo) {
        mpz_sub(run.get_mpz_t(), upTo.get_mpz_t(), below.get_mpz_t());
        mpz_mul(run.get_mpz_t(), run.get_mpz_t(), tZ.get_mpz_t());
        mpz_addmul_ui(run.get_mpz_t(), baseZ.get_mpz_t(), static_cast<unsigned long>(j - i));
        if (!passes) return;
        run -= fromU128(lowSum(i, j));
        f.divideExactly(run);
        run *= f.product;
        run += fromU128(passedSum(i, j));
    };
    // The total below L from the one this die had below its last level: the levels bought
    // since were priced one by one, so their quotient sums are in the memo and cost additions
    // and a remainder each.
    mpz_class belowL;
    KeptTotal& keptBelow = totalBelow_[die];
    constexpr std::int64_t kNearTotal = 64;
    if (keptBelow.lv >= DiceLevelLedger::kFirst && keptBelow.lv <= L &&
        L - keptBelow.lv <= kNearTotal) {
        belowL = keptBelow.total;
        levelParts().addLevelParts(belowL, keptBelow.lv, L);
    } else {
        ledger().totalBelow(belowL, L);
    }
    keptBelow.lv = -1;
    keptBelow.total = belowL;
    keptBelow.lv = L;
    const auto finish = [&]() {
        if (avail < count) {
            noteLimit("die", L + avail);
            return 0;
        }
        return 1;
    };
    if (!upToGold) {
        mpz_class upTo;
        ledger().totalBelow(upTo, L + avail);
        runOf(0, n, belowL, upTo);
        sum += run;
        return finish();
    }

    // Gold for the whole run twice over (at the far end the gold has many times the digits of
    // any price): no level's sum plus its price, at most twice the run, passes it, so the walk
    // below would take every level. One total instead of the search.
    {
        mpz_class upTo;
        ledger().totalBelow(upTo, L + avail);
        runOf(0, n, belowL, upTo);
        mpz_class twice = run;
        twice *= 2;
        twice += sum;
        if (twice <= gold) {
            sum += run;
            return finish();
        }
    }

    // The maximum step stops at the first level whose price, added once more to the running
    // sum, passes the gold. Checkpoint levels cost no stepping: find the last one that does not
    // stop it, then walk level by level from there (fewer than kSpacing levels).
    constexpr std::int64_t kSpacing = DiceLevelLedger::kSpacing;
    const std::int64_t first = L + (kSpacing - (L - DiceLevelLedger::kFirst) % kSpacing) % kSpacing;
    const std::int64_t points = first < L + avail ? (L + avail - 1 - first) / kSpacing + 1 : 0;
    mpz_class probe;
    const auto keepsGoing = [&](std::int64_t j) {
        const std::int64_t c = first + j * kSpacing;
        const auto i = static_cast<std::size_t>(c - L);
        runOf(0, i, belowL, ledger().checkpointTotal(c));
        priceAt(i, ledger().checkpointPart(c));
        probe = sum + run + price;  // the sum up to and with level c
        mpz_class twice = probe + price;
        return twice <= gold;
    };
    std::int64_t lo = 0;
    std::int64_t hi = points;  // keepsGoing holds below lo, fails from hi
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (keepsGoing(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    std::int64_t lv = L;
    mpz_class s = sum;
    if (lo > 0) {
        keepsGoing(lo - 1);
        s = probe;
        lv = first + (lo - 1) * kSpacing + 1;
    }
    mpz_class next;
    for (; lv < L + avail; ++lv) {
        const auto i = static_cast<std::size_t>(lv - L);
        priceAt(i, ledger().levelPart(lv));
        s += price;
        mpz_add(next.get_mpz_t(), s.get_mpz_t(), price.get_mpz_t());
        if (next > gold) {
            sum = s;
            return 1;
        }
    }
    sum = s;
    return finish();
}

bool BattleFormulas::dicePriseReady(int diceID, int multiButton) const {
    if (multiButton != 3 || !inRange(diceID, common::dice_base_prise.size())) return true;
    const std::int64_t L = diceLevel(diceID);
    const std::int64_t need = std::min<std::int64_t>(L + UpgradeMulti[3] - 1, kMaxPricedDieLevel);
    if (L > kMaxPricedDieLevel || need < DiceLevelLedger::kFirst || ledger().filled() > need)
        return true;
    const std::array<int, 2> n = dicePriseDiscounts();
    if (n[0] + n[1] > DiscountPasses::kMaxPasses) return true;
    wantedLevel_ = std::max(wantedLevel_, need);
    // Low levels are quick to sum up (the work grows with the square of the level): those
    // captions are ready at once, the rest are built in slices over the next frames.
    constexpr double kAtOnceLevelSquares = 4.0e7;  // about 2 ms: up to level 6,300 from nothing
    const auto from = static_cast<double>(ledger().filled());
    const auto to = static_cast<double>(need) + 1;
    if (to * to - from * from > kAtOnceLevelSquares) return false;
    ledger().fillTo(need);
    return true;
}

bool BattleFormulas::fillDicePrices() const {
    // A slice is a fixed amount of work, not of time, so that a run with a fixed seed and clock
    // plays the same however fast the machine is. The work of a level grows with the level, so
    // levels a to b cost about b^2 - a^2 (the measure of the at-once limit above).
    constexpr double kSliceLevelSquares = 6.0e7;  // about 3 ms on a desktop
    double done = 0;
    while (ledger().filled() <= wantedLevel_ && done < kSliceLevelSquares) {
        const auto lv = static_cast<double>(ledger().filled());
        ledger().fillTo(ledger().filled() + 15);
        done += 2 * 16 * lv;
    }
    return ledger().filled() > wantedLevel_;
}

BigInteger BattleFormulas::getDicePriseMulti(int diceID, bool /*isOverEnable*/,
                                             int multiButton) const {
    if (!inRange(diceID, common::dice_base_prise.size())) return 0;
    const int mode = inRange(multiButton, UpgradeMulti.size()) ? multiButton : 0;
    const int count = UpgradeMulti[static_cast<std::size_t>(mode)];
    const std::int64_t L = diceLevel(diceID);
    // One level costs what getDicePrise says, from the price kept for the purchase just made.
    if (count == 1 && L >= 0) {
        if (L > kMaxPricedDieLevel) {
            noteLimit("die", L);
            return unaffordable();
        }
        return oneLevelPrise(diceID, L);
    }
    const std::array<int, 2> discounts = dicePriseDiscounts();
    const mpz_class gold = data ? data->gold.raw() : mpz_class(0);
    mpz_class sum = 0;
    mpz_class p;
    mpz_class next;
    bool fast = true;
    for (int step = 0; step < count; ++step) {
        if (fast && L + step >= DiceLevelLedger::kFirst) {
            const int r =
                fastPriseMulti(sum, diceID, L + step, count - step, mode == 3, discounts, gold);
            if (r == 1) return BigInteger(sum);
            if (r == 0) return unaffordable();
            fast = false;
        }
        if (L + step > kMaxPricedDieLevel) {
            noteLimit("die", L + step);
            return unaffordable();
        }
        dicePrise(p, diceID, L + step, discounts);
        mpz_add(sum.get_mpz_t(), sum.get_mpz_t(), p.get_mpz_t());
        // The maximum mode keeps the first level that, added once more, would pass the gold.
        if (mode == 3) {
            mpz_add(next.get_mpz_t(), sum.get_mpz_t(), p.get_mpz_t());
            if (next > gold) break;
        }
    }
    return BigInteger(sum);
}

// ---- monsters and rewards ----

namespace {
// HP and gold past the table, kept at the last stage asked for: the next or previous stage is
// one exact step from it instead of two powers of the stage's size. Kept for the whole process
// (per thread), so that each battle scene finds the stage the last one stood at; the value
// depends only on the table's last entry and the stage, and a different entry starts afresh.
struct MonsterValueStep {
    std::string last;  // the last entry's text the stepper was built from
    std::optional<PowerQuotient> value;
};
std::array<MonsterValueStep, 2>& monsterSteps() {
    thread_local std::array<MonsterValueStep, 2> steps;
    return steps;
}
}  // namespace

BigInteger BattleFormulas::monsterValue(int id, bool hp) const {
    if (!monster || monster->monsters.empty() || id < 0) return 0;
    const auto& table = monster->monsters;
    const auto text = [&](std::size_t n) -> const std::string& {
        return hp ? table[n].hp : table[n].gold;
    };
    const auto N = static_cast<std::int64_t>(table.size());
    if (id < N) return BigInteger::Parse(text(static_cast<std::size_t>(id)));
    // Past the table: id N is one step up, N + 1 the last entry itself, then one step a stage.
    const auto e = static_cast<int>(std::llabs(static_cast<std::int64_t>(id) - N - 1));
    const std::string& lastText = text(table.size() - 1);
    MonsterValueStep& s = monsterSteps()[hp ? 0 : 1];
    if (!s.value || s.last != lastText) {
        const BigInteger last = BigInteger::Parse(lastText);
        if (last.sign() <= 0) return last * BigInteger::Pow(103, e) / BigInteger::Pow(100, e);
        s.last = lastText;
        s.value.emplace(last.raw(), 103, 100);
        s.value->reset(e);
    } else if (s.value->level() + 1 == e) {
        s.value->step();
    } else if (s.value->level() - 1 == e) {
        s.value->stepDown();
    } else if (s.value->level() != e) {
        s.value->reset(e);
    }
    return BigInteger(s.value->quotient());
}

BigInteger BattleFormulas::getMonsterHP(int id) const { return monsterValue(id, true); }

BigInteger BattleFormulas::getMonsterGold(int id) const { return monsterValue(id, false); }

BigInteger BattleFormulas::getKillReward(const BigInteger& baseGold) const {
    BigInteger g = baseGold;
    if (owned(7) || owned(19) || owned(31) || owned(43)) g = g * 12 / 10;
    if (const int bp = bpShopLv(2); bp >= 1) g = g * BigInteger(100 + 5 * bp) / 100;
    // Plain truncation: a remainder of the division by 100 never adds a gold.
    g = g * (data ? data->dim_xp : BigInteger(100)) / 100;
    BigInteger bonus = 0;
    bool anyHeld = false;
    for (int n = 5; n <= 10; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n)) {
            anyHeld = true;
            const float c = 1.0f - static_cast<float>(a->arg) * 0.01f;
            bonus += g * BigInteger(truncate(c));
        }
    }
    if (anyHeld && bonus <= 0) bonus = 1;
    return g + bonus;
}

BigInteger BattleFormulas::applyGoldRush(const BigInteger& gold, int chestBonusType) {
    if (chestBonusType == 3) return gold * 10;
    if (chestBonusType == 4) return gold * 5;
    return gold;
}

// ---- roll timing and judgement ----

float BattleFormulas::computeRollWeight() const {
    float w = DefaultWeight;
    for (int n = 37; n <= 43; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n))
            w = w * (1.0f - static_cast<float>(a->arg) * 0.01f);
    }
    for (int slot : {8, 20, 32, 44}) {
        if (owned(slot)) w = w * 0.8f;
    }
    for (int i = 0; i < bpShopLv(3); ++i) w = w * 0.95f;
    return w;
}

float BattleFormulas::bounceDuration() const {
    float d = 1.0f;
    for (int n = 17; n <= 24; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n))
            d = d * (1.0f - static_cast<float>(a->arg) * 0.01f);
    }
    for (int slot : {10, 22, 34, 46}) {
        if (owned(slot)) d = d * 0.8f;
    }
    // The power is taken in double from the single-precision factor, then narrowed.
    if (const int n = bpShopLv(5); n >= 1) d = d * static_cast<float>(std::pow(double{0.95f}, n));
    return d;
}

Hand BattleFormulas::judge(const std::array<int, 8>& dices) const {
    std::array<int, 8> v = dices;
    int pairs = 0;
    for (int i = 0; i <= 3; ++i) {
        // The unlock flag of die i + 1 gates the comparisons of die i, so zeros of locked dice
        // (unlocked in order) are never paired.
        const auto next = static_cast<std::size_t>(i + 1);
        if (!dice || next >= dice->dices.size() || !dice->dices[next].enable) continue;
        for (int j = i + 1; j <= 4; ++j) {
            if (v[static_cast<std::size_t>(i)] == v[static_cast<std::size_t>(j)]) ++pairs;
        }
    }
    switch (pairs) {
        case 1:
            return Hand::OnePair;
        case 2:
            return Hand::TwoPair;
        case 3:
            return Hand::ThreeCard;
        case 4:
            return Hand::FullHouse;
        case 6:
            return Hand::FourCard;
        case 10:
            return Hand::FiveCard;
        default:
            break;
    }
    std::sort(v.begin(), v.end());
    for (std::size_t k = 1; k < 5; ++k) {
        if (v[k] != v[k - 1] + 1) return Hand::none;
    }
    return Hand::Straight;
}
