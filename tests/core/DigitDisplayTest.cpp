// getDigit: both unit styles, fixed-point input, and huge amounts against the step-by-step rule.
#include <gtest/gtest.h>

#include <random>

#include "FormulaFixture.h"

namespace {

BigInteger big(const std::string& text) { return BigInteger::Parse(text); }
BigInteger tenTo(int e) { return BigInteger::Pow(10, e); }

struct Row {
    BigInteger amount;
    const char* english;
    const char* japanese;
};

TEST(Digit, EveryRowInBothStyles) {
    const Row rows[] = {
        {0, "0", "0"},
        {5, "5", "5"},
        {999, "999", "999"},
        {1000, "1K", "1000"},
        {1234, "1.23K", "1234"},
        {1500, "1.5K", "1500"},
        {12345, "12.34K", "1.23万"},
        {123456, "123.45K", "12.34万"},
        {999999, "999.99K", "99.99万"},
        {1000000, "1M", "100万"},
        {1234567, "1.23M", "123.45万"},
        {12345678, "12.34M", "1234.56万"},
        {123456789, "123.45M", "1.23億"},
        {big("987654321012"), "987.65G", "9876.54億"},
        {BigInteger(2) * tenTo(12), "2T", "2兆"},
        {tenTo(24), "1Y", "1禾予"},
        {tenTo(27), "1a", "1000禾予"},
        {tenTo(30), "1Ka", "100穣"},
        {tenTo(54), "1b", "100恒河沙"},
        {tenTo(72), "1Eb", "1a"},
        {tenTo(76), "10Zb", "1万a"},
        {1239999, "1.23M", "123.99万"},
        {-1234, "-1.23K", "-1234"},
        {-12345, "-12.34K", "-1.23万"},
    };
    FormulaGame g;
    for (const auto& r : rows) {
        g.user.DigitTypeJpn = false;
        EXPECT_EQ(g.f.getDigit(r.amount, 0), r.english) << r.amount.toString();
        g.user.DigitTypeJpn = true;
        EXPECT_EQ(g.f.getDigit(r.amount, 0), r.japanese) << r.amount.toString();
    }
}

TEST(Digit, FixedPointInput) {
    FormulaGame g;
    struct Case {
        long long amount;
        int digit;
        bool jpn;
        const char* text;
    };
    const Case cases[] = {
        {123456, 3, false, "123.45"}, {123456, 3, true, "123.45"}, {1234567, 2, false, "12.34K"},
        {1234567, 2, true, "1.23万"}, {999, 3, false, "999"},      {123405, 3, true, "123.40"},
        {1234, 6, true, "0.12"},  // more places than digits: the whole number
    };
    for (const auto& c : cases) {
        g.user.DigitTypeJpn = c.jpn;
        EXPECT_EQ(g.f.getDigit(c.amount, c.digit), c.text) << c.amount << " digit " << c.digit;
    }
}

TEST(Digit, NullRecordUsesTheJapaneseStyle) {
    BattleFormulas f;
    EXPECT_EQ(f.getDigit(12345678, 0), "1234.56万");
}

// The rule as the game states it: divide while the text is too long, count units and laps.
std::string stepByStep(const BattleFormulas& f, BigInteger n, bool jpn) {
    if (n.isZero()) return "0";
    const int L = jpn ? 4 : 3;
    const int unitCount = jpn ? 18 : 9;
    const BigInteger group = jpn ? 10000 : 1000;
    if (n.toString().size() <= static_cast<std::size_t>(L)) return n.toString();
    int u = 1;
    int w = 0;
    while (n.toString().size() > static_cast<std::size_t>(2 * L)) {
        n /= group;
        if (u >= unitCount - 1) {
            u = 0;
            ++w;
        } else {
            ++u;
        }
    }
    const std::string padded = n.format(jpn ? "{0:00000000}" : "{0:000000}");
    const int a = std::stoi(padded.substr(0, static_cast<std::size_t>(L) + 2));
    std::string out = std::to_string(a / 100);
    if (a % 100 != 0) {
        out += '.';
        out += std::to_string(a % 100 + 100).substr(1);
        if (out.back() == '0') out.pop_back();
    }
    out += jpn ? f.tl_jp[u] : f.tl_en[u];
    // The lap letter, code point 96 + w, in UTF-8 (two bytes from 128 on).
    if (const int cp = 96 + w; w >= 1 && cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (w >= 1) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

TEST(Digit, LongNumbersMatchTheStepByStepRule) {
    FormulaGame g;
    std::mt19937 rng(7);
    std::vector<BigInteger> amounts;
    // Every length up to 140, then lengths whose unit steps divide by powers of ten of more
    // than 512 bits (the quotient from the top limbs).
    std::vector<int> lengths;
    for (int len = 1; len <= 140; ++len) lengths.push_back(len);
    for (int len : {160, 161, 162, 163, 400, 1001, 1002, 1003, 1438, 2000, 7190})
        lengths.push_back(len);
    for (int len : lengths) {
        amounts.push_back(tenTo(len - 1));  // 1000...0
        amounts.push_back(tenTo(len) - 1);  // 999...9
        std::string digits(static_cast<std::size_t>(len), '0');
        for (auto& d : digits) d = static_cast<char>('0' + rng() % 10);
        digits[0] = static_cast<char>('1' + rng() % 9);
        amounts.push_back(big(digits));
        // Quotients that land on or just below a whole number of the shown digits.
        if (len > 8) {
            amounts.push_back(big("12345678") * tenTo(len - 8));
            amounts.push_back(big("12345678") * tenTo(len - 8) - 1);
            amounts.push_back(big("99990000") * tenTo(len - 8) - 1);
            amounts.push_back(tenTo(len - 1) * 7 + 1);  // a whole number of units, and one over
        }
    }
    for (const auto& n : amounts) {
        for (bool jpn : {false, true}) {
            g.user.DigitTypeJpn = jpn;
            ASSERT_EQ(g.f.getDigit(n, 0), stepByStep(g.f, n, jpn)) << n.toString() << " " << jpn;
        }
    }
}

TEST(Digit, TenThousandDigits) {
    FormulaGame g;
    g.user.DigitTypeJpn = false;
    // 10^9999 needs 3332 unit steps: 1 + 3332 = 370 laps of 9 units and 3 over (G).
    std::string expected = "1G";
    expected += "\xC7\x92";  // the lap letter, code 96 + 370
    EXPECT_EQ(g.f.getDigit(tenTo(9999), 0), expected);
}

}  // namespace
