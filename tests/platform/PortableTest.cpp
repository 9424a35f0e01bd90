// The pieces that make the game behave the same on every platform: 64-bit GMP conversions
// that do not rely on a 64-bit long, our own uniform distribution, and float text
// conversions that stand in where the C++ library lacks them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/BigInteger.h"
#include "platform/CharConv.h"
#include "platform/Mpz64.h"
#include "platform/UniformRandom.h"

namespace {

// Where long has 32 bits, GMP's own long conversions can't carry a 64-bit value. The values sit on
// both sides of 2^31, 2^32 and 2^63, so a form that drops or sign-extends the upper half shows up.
// The words forms are called by name so that they are tested also where long has 64 bits.
TEST(Mpz64, WordFormsMatchAcrossTheLongBoundaries) {
    const std::uint64_t values[] = {0,
                                    1,
                                    0x7fffffffu,
                                    0x80000000u,
                                    0xffffffffu,
                                    1ull << 32,
                                    (1ull << 32) + 1,
                                    (1ull << 53) + 1,
                                    (1ull << 63) - 1,
                                    1ull << 63,
                                    ~0ull};
    for (std::uint64_t v : values) {
        mpz_class a, b;
        mpz64::setU64(a, v);
        mpz64::words::setU64(b, v);
        EXPECT_EQ(a, b) << v;
        // The decimal text checks the value independently of both setters, which could otherwise
        // agree on the same wrong number.
        EXPECT_EQ(a.get_str(), std::to_string(v));
        EXPECT_EQ(mpz64::words::lowU64(a), v);
        EXPECT_EQ(mpz64::lowU64(a), v);
    }
    // Past 2^64 only the low 64 bits are kept, of the magnitude.
    mpz_class big("18446744073709551621");  // 2^64 + 5
    EXPECT_EQ(mpz64::words::lowU64(big), 5u);
    EXPECT_EQ(mpz64::lowU64(big), 5u);
    EXPECT_EQ(mpz64::words::lowU64(mpz_class(-7)), 7u);
}

TEST(Mpz64, SignedValuesAndSaturation) {
    // The magnitude of INT64_MIN is 2^63, which does not fit in a signed 64-bit integer, so
    // negating the input as signed would overflow.
    EXPECT_EQ(mpz64::fromI64(INT64_MIN).get_str(), "-9223372036854775808");
    EXPECT_EQ(mpz64::fromI64(-(1ll << 40) - 3).get_str(), "-1099511627779");
    EXPECT_EQ(BigInteger(static_cast<long long>(1ll << 40) + 1).toString(), "1099511627777");
    // The rows at each limit come in pairs: the limit itself, which must convert exactly, and the
    // number one past it, which must stop at the limit instead of wrapping round.
    const struct {
        const char* text;
        long long expected;
    } rows[] = {
        {"4294967296", 4294967296ll},
        {"-4294967297", -4294967297ll},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-9223372036854775809", INT64_MIN},
        {"100000000000000000000000", INT64_MAX},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(BigInteger::Parse(r.text).toInt64Saturated(), r.expected) << r.text;
    }
}

TEST(UniformRandom, MultiplyHighIsExact) {
    const std::uint64_t xs[] = {0, 1, 0xffffffffu, 1ull << 32, 0x123456789abcdefull, ~0ull};
    for (std::uint64_t a : xs) {
        for (std::uint64_t b : xs) {
            std::uint64_t low = 0;
            const std::uint64_t high = uniform::mulHigh(a, b, &low);
            __extension__ using U128 = unsigned __int128;
            // The compiler's 128-bit product is the reference for both halves. The largest case,
            // ~0 times ~0, is 2^128 - 2^65 + 1, so high is 2^64 - 2 and low is 1; it needs the
            // carries between partial products to be right.
            const U128 p = static_cast<U128>(a) * b;
            EXPECT_EQ(high, static_cast<std::uint64_t>(p >> 64));
            EXPECT_EQ(low, static_cast<std::uint64_t>(p));
        }
    }
}

TEST(UniformRandom, SameSeedSameNumbersEverywhere) {
    // Pinned: these must not change on any platform, or a seed plays a different game.
    std::mt19937_64 g(1);
    int got[8];
    for (int& v : got) v = uniform::inclusive(g, 0, 5);
    const int expected[8] = {0, 0, 2, 0, 2, 5, 2, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], expected[i]) << i;
    EXPECT_EQ(uniform::inclusive(g, 7, 7), 7);
    // This range holds 2^32 - 1 values, more than an int can count, so its width has to be worked
    // out in unsigned arithmetic. Only the upper bound is checked, since no int is below
    // INT32_MIN.
    for (int i = 0; i < 1000; ++i) {
        const int v = uniform::inclusive(g, INT32_MIN, INT32_MAX - 1);
        ASSERT_LT(v, INT32_MAX);
    }
}

#if defined(__GLIBCXX__)
TEST(UniformRandom, DesktopStreamIsUnchanged) {
    // On the desktop's C++ library the numbers are those of std::uniform_int_distribution,
    // so seeds and balance runs from before keep playing the same game.
    const std::pair<int, int> ranges[] = {{0, 5},  {1, 100},    {0, 0},
                                          {-3, 3}, {0, 999999}, {0, INT32_MAX - 1}};
    for (auto [lo, hi] : ranges) {
        // Two engines with one seed run side by side. If one side took an extra number from its
        // engine, the later draws would shift and differ, so the test also pins how many numbers
        // each draw uses.
        std::mt19937_64 a(42), b(42);
        std::uniform_int_distribution<int> d(lo, hi);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(uniform::inclusive(a, lo, hi), d(b)) << lo << ".." << hi;
    }
    std::mt19937 a(9), b(9);
    std::uniform_real_distribution<float> d(-2.5f, 7.0f);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(uniform::realIn(a, -2.5f, 7.0f), d(b));
}
#endif

template <typename F>
std::string text(F v, bool portable) {
    char buf[64];
    auto r = portable ? charconv::portable::toChars(buf, buf + sizeof buf, v)
                      : charconv::toChars(buf, buf + sizeof buf, v);
    // The conversion writes no closing zero; r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

TEST(CharConv, PortableShortestTextMatchesTheLibrary) {
    // Includes the sign of -0.0, the smallest subnormal, the largest finite double and sizes near
    // the switch between plain and exponent notation.
    const double doubles[] = {0.0,     -0.0,     1.0,    100.0,
                              0.1,     1e21,     1e22,   123456789012345680.0,
                              1e-7,    0.000123, 5e-324, 1.7976931348623157e308,
                              3.14159, 1234.5,   1e16,   -2.5e-5,
                              120000.0};
    for (double v : doubles) EXPECT_EQ(text(v, true), text(v, false)) << v;
    const float floats[] = {0.0f,          1.0f,   0.1f, 16777216.0f, 1e10f,
                            3.4028235e38f, 1e-45f, 0.3f, 2.5e-5f};
    for (float v : floats) EXPECT_EQ(text(v, true), text(v, false)) << v;
    // Random bit patterns cover every exponent.
    std::mt19937_64 g(5);
    for (int i = 0; i < 20000; ++i) {
        // One draw serves both types: all 64 bits make the double, the upper 32 make the float.
        // Patterns that are infinite or not a number are skipped.
        const std::uint64_t bits = g();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        float f;
        const auto b32 = static_cast<std::uint32_t>(bits >> 32);
        std::memcpy(&f, &b32, sizeof f);
        if (std::isfinite(d)) {
            ASSERT_EQ(text(d, true), text(d, false)) << d;
        }
        if (std::isfinite(f)) {
            ASSERT_EQ(text(f, true), text(f, false)) << f;
        }
        // Numbers of the size a save holds (frame times, volumes, rates).
        const double small = static_cast<double>(bits % 100000) / 1000.0;
        // The remainder divided by 1000 runs from 0 to 99.999 in steps of 0.001.
        ASSERT_EQ(text(small, true), text(small, false)) << small;
    }
}

TEST(CharConv, PortableParsingTakesWhatTheLibraryTakes) {
    const char* texts[] = {"1.5", "-0.25", "1e3", "2", ".5",    "+1",  " 1",
                           "abc", "1.5x",  "",    "-", "1e400", "0x10"};
    for (const char* t : texts) {
        double a = -1, b = -1;
        auto ra = charconv::portable::fromChars(t, t + std::strlen(t), a);
        auto rb = std::from_chars(t, t + std::strlen(t), b);
        // The stopping place must agree as well as the error: "1.5x" gives 1.5 and stops at the x,
        // "0x10" gives 0 and stops at its x, while "+1" and " 1" are refused at the start.
        EXPECT_EQ(ra.ec, rb.ec) << t;
        EXPECT_EQ(ra.ptr, rb.ptr) << t;
        // On an error std::from_chars leaves b as it was, so the values are compared only after a
        // success.
        if (rb.ec == std::errc()) {
            EXPECT_EQ(a, b) << t;
        }
    }
}

}  // namespace
