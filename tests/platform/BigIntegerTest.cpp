// BigInteger: strict decimal text, truncating arithmetic, exact float conversion, padding.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/BigInteger.h"

namespace {

// Builds values too long for an integer literal. Parse turns malformed text into zero without
// complaint, so a mistyped digit here would show up only as a wrong expectation.
BigInteger big(const char* text) { return BigInteger::Parse(text); }

// The one sign accepted is a single leading minus; a plus, spaces, a fraction or trailing letters
// reject the whole text. Accepted text is normalised: "007" prints as "7" and "-0" as "0".
TEST(BigIntegerText, ParsesOnlyPlainDecimal) {
    const struct {
        const char* text;
        const char* parsed;  // nullptr: rejected
    } rows[] = {
        {"0", "0"},
        {"-0", "0"},
        {"007", "7"},
        {"-45", "-45"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"", nullptr},
        {"-", nullptr},
        {"+1", nullptr},
        {" 1", nullptr},
        {"1 ", nullptr},
        {"1a", nullptr},
        {"1.0", nullptr},
        {"--1", nullptr},
    };
    for (const auto& r : rows) {
        std::optional<BigInteger> v = BigInteger::tryParse(r.text);
        if (r.parsed == nullptr) {
            EXPECT_FALSE(v) << r.text;
            // Parse gives zero for rejected text, so a caller that must tell a bad text from a
            // real "0" needs tryParse.
            EXPECT_TRUE(BigInteger::Parse(r.text).isZero()) << r.text;
        } else {
            ASSERT_TRUE(v) << r.text;
            EXPECT_EQ(v->toString(), r.parsed);
        }
    }
}

TEST(BigIntegerMath, TruncatesAndStaysExactFarBeyond64Bits) {
    // Quotients drop the fraction towards zero, -3.5 to -3, and the remainder takes the dividend's
    // sign, so -3 * 2 + -1 gives -7 back. Dividing by zero yields 0 for both operators instead of
    // trapping.
    EXPECT_EQ(BigInteger(-7) / 2, -3);
    EXPECT_EQ(BigInteger(7) / -2, -3);
    EXPECT_EQ(BigInteger(-7) % 2, -1);
    EXPECT_EQ(BigInteger(5) / 0, 0);
    EXPECT_EQ(BigInteger(5) % 0, 0);
    const BigInteger p = BigInteger::Pow(10, 40) + 7;
    EXPECT_EQ(p.toString(), "10000000000000000000000000000000000000007");
    // The product has 81 digits, so dividing it back exercises long division by a divisor of
    // several limbs.
    EXPECT_EQ((p * p / p).toString(), p.toString());
    EXPECT_EQ(BigInteger::Pow(2, 100).toString(), "1267650600228229401496703205376");
    EXPECT_EQ(BigInteger::Pow(7, 0), 1);
    EXPECT_LT(BigInteger::Pow(10, 30), BigInteger::Pow(10, 31));
    EXPECT_GT(BigInteger(-1), -BigInteger::Pow(10, 30));
    // The magnitude 2^63 does not fit a signed 64-bit integer, so negating the argument as a long
    // long would overflow.
    EXPECT_EQ(BigInteger(LLONG_MIN).toString(), "-9223372036854775808");
}

TEST(BigIntegerFloat, FromFloatTruncatesExactly) {
    const struct {
        float f;
        const char* expected;
    } rows[] = {
        {1.9f, "1"},
        {-1.9f, "-1"},
        {0.999f, "0"},
        {16777217.0f, "16777216"},  // nearest float
        {1e30f, "1000000015047466219876688855040"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
        {-std::numeric_limits<float>::infinity(), "0"},
    };
    // The expected digits are the float's exact binary value, not the decimal literal: 1e30f is
    // really 1000000015047466219876688855040. NaN and both infinities have no integer value and
    // become 0.
    for (const auto& r : rows) EXPECT_EQ(BigInteger::fromFloat(r.f).toString(), r.expected) << r.f;
}

TEST(BigIntegerFloat, ToFloatAndSaturation) {
    EXPECT_EQ(BigInteger(123).toFloat(), 123.0f);
    EXPECT_EQ(BigInteger::Pow(10, 30).toDouble(), 1e30);
    // 10^40 is above the largest float, about 3.4e38, and 10^400 above the largest double, about
    // 1.8e308; both become infinity with the sign kept, while the 64-bit conversion clamps to its
    // nearest limit.
    EXPECT_TRUE(std::isinf(BigInteger::Pow(10, 40).toFloat()));
    EXPECT_TRUE(std::isinf(BigInteger::Pow(10, 400).toDouble()));
    EXPECT_LT(-BigInteger::Pow(10, 400).toDouble(), 0);
    EXPECT_EQ(BigInteger::Pow(2, 70).toInt64Saturated(), LLONG_MAX);
    EXPECT_EQ((-BigInteger::Pow(2, 70)).toInt64Saturated(), LLONG_MIN);
    EXPECT_EQ(BigInteger(-5).toInt64Saturated(), -5);
}

// Rounding to nearest, ties to even, with the bits below the top 64 spread over several
// limbs (the sticky bit comes from the lowest limb or from inside the cut one).
TEST(BigIntegerFloat, ToDoubleRoundsLikeTheHardware) {
    const BigInteger one = 1;
    const BigInteger top = BigInteger::Pow(2, 300);
    // A double keeps 53 significant bits, so at 2^300 neighbours lie 2^248 apart and half a step
    // is 2^247. The top 64 bits end at bit 237, which makes 2^236 the first bit that only the
    // sticky bit can report.
    const BigInteger half = BigInteger::Pow(2, 300 - 53);  // half a unit of the last place
    const double unit = std::ldexp(1.0, 300 - 52);
    const struct {
        BigInteger v;
        double expected;
    } rows[] = {
        {top, std::ldexp(1.0, 300)},
        {top + half, std::ldexp(1.0, 300)},               // a tie: to the even one
        {top + half + one, std::ldexp(1.0, 300) + unit},  // sticky in the lowest limb
        {top + half + BigInteger::Pow(2, 180), std::ldexp(1.0, 300) + unit},  // in a middle one
        {top + half + BigInteger::Pow(2, 236), std::ldexp(1.0, 300) + unit},  // in the cut limb
        {top + half * 3, std::ldexp(1.0, 300) + 2 * unit},  // a tie up to the even one
        {top + half - one, std::ldexp(1.0, 300)},
        {-(top + half + one), -(std::ldexp(1.0, 300) + unit)},
        {BigInteger::Pow(2, 64) - 1, 18446744073709551616.0},
        {BigInteger::Pow(2, 64) + 1, 18446744073709551616.0},
    };
    // Three halves is a tie between one and two steps, and two is even. 2^64 - 1 rounds up and
    // carries into the next power of two; 2^64 + 1 falls back to it.
    for (const auto& r : rows) EXPECT_EQ(r.v.toDouble(), r.expected) << r.v.toString();
    EXPECT_EQ((top + half + one).toFloat(), std::numeric_limits<float>::infinity());
    // A float keeps 24 bits, so the step at 2^100 is 2^77 and 2^76 is exactly half of it; the even
    // neighbour is 2^100 itself.
    EXPECT_EQ((BigInteger::Pow(2, 100) + BigInteger::Pow(2, 76)).toFloat(),
              std::ldexp(1.0f, 100));  // a float's tie
}

TEST(BigIntegerFormat, PadsToTheZeroCount) {
    const struct {
        const char* pattern;
        BigInteger v;
        const char* expected;
    } rows[] = {
        {"{0:000000}", 42, "000042"},
        {"{0:000000}", 0, "000000"},
        {"{0:000000}", 1234567, "1234567"},
        {"{0:000000}", -5, "-000005"},
        {"{0:00}", big("123456789012345678901234567890"), "123456789012345678901234567890"},
        {"{0}", 7, "7"},
        {"x{0:000}y", 5, "x005y"},
        {"0000", 3, "0003"},
    };
    // The zeros set a minimum width for the digits alone: longer numbers are never cut, and the
    // minus sign is extra, so -5 with six zeros takes seven characters. Text around the braces is
    // kept, and a bare "0000" works as a pattern too.
    for (const auto& r : rows) EXPECT_EQ(r.v.format(r.pattern), r.expected) << r.pattern;
}

TEST(BigIntegerDigits, DecimalLengthIsExactAtEveryPowerOfTen) {
    EXPECT_EQ(BigInteger(0).decimalLength(), 1u);
    // Digit counts change exactly here: for k = 3, 999 has 3 digits and 1000 has 4. A length
    // merely estimated from the bit count could be one off at these borders. The sign is not
    // counted.
    for (int k = 1; k <= 120; ++k) {
        const BigInteger p = BigInteger::Pow(10, k);
        EXPECT_EQ((p - 1).decimalLength(), static_cast<std::size_t>(k)) << k;
        EXPECT_EQ(p.decimalLength(), static_cast<std::size_t>(k + 1)) << k;
        EXPECT_EQ((-p).decimalLength(), static_cast<std::size_t>(k + 1)) << k;
    }
}

}  // namespace

TEST(BigIntegerMath, EqualityComparesSignSizeAndEveryLimb) {
    const BigInteger big = BigInteger::Pow(10, 2000) * 3;
    EXPECT_TRUE(big == BigInteger::Parse("3" + std::string(2000, '0')));
    EXPECT_FALSE(big == big + 1);                                   // the lowest limb
    EXPECT_FALSE(big == big + BigInteger::Pow(2, 6600));            // a high limb
    // big * 2 - big equals big again, so the added 2^7000 is the whole difference; big itself has
    // fewer than 6,700 bits.
    EXPECT_FALSE(big == big * 2 - big + BigInteger::Pow(2, 7000));  // one limb longer
    EXPECT_FALSE(big == -big);
    // A zero reached by subtraction must equal a constructed one, with no leftover sign or limb to
    // tell them apart.
    EXPECT_TRUE(BigInteger(0) == BigInteger(5) - BigInteger(5));
    EXPECT_FALSE(BigInteger(0) == BigInteger(-1));
    EXPECT_TRUE(BigInteger(-7) == BigInteger(0) - 7);
}
