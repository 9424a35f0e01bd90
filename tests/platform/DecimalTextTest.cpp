// DecimalText: the kept text of an amount written again and again equals its full text
// whatever the step: low digits only, a carry or borrow into the kept digits, a change of
// length, a step larger than the low part, a value that turns short, zero or negative.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/BigInteger.h"
#include "platform/DecimalText.h"

namespace {

BigInteger tenTo(int n) { return BigInteger::Pow(10, n); }

TEST(DecimalText, EveryStepGivesTheFullText) {
    const BigInteger gold = tenTo(20000) * 3;
    const BigInteger price = tenTo(1400) * 7 + 123456789;
    // The steps of a far-end game (prices paid, rewards) and the edges of the kept digits.
    const BigInteger steps[] = {
        0,                  // unchanged
        -price,             // a purchase: low digits only
        -price,             //
        tenTo(1000) + 1,    // a reward
        -price * 5,         //
        tenTo(3000),        // larger than the low part so far: the low part grows
        -tenTo(2900),       //
        -tenTo(19999),      // high digits change
        tenTo(20000) * 7,   // one digit longer
        -tenTo(20000) * 9,  // shorter again
        1,
    };
    DecimalText text;
    BigInteger v = gold;
    EXPECT_EQ(text.of(v), v.toString());
    for (const BigInteger& s : steps) {
        v += s;
        EXPECT_EQ(text.of(v), v.toString()) << v.decimalLength();
    }
}

TEST(DecimalText, CarriesAndBorrowsIntoTheKeptDigits) {
    DecimalText text;
    // 2999...9 followed by a low part: a step over the nines carries through all of them.
    BigInteger v = tenTo(5000) * 3 - 1;
    EXPECT_EQ(text.of(v), v.toString());
    v -= tenTo(200);  // sets the low part at about 400 digits
    EXPECT_EQ(text.of(v), v.toString());
    for (int i = 0; i < 3; ++i) {
        v += tenTo(200) + 12345;  // carries out of the low part into the nines
        EXPECT_EQ(text.of(v), v.toString());
        v -= tenTo(200) * 2 + 777;  // borrows back
        EXPECT_EQ(text.of(v), v.toString());
    }
    // A low part that must be padded with zeros, and one that becomes zero.
    v = tenTo(5000) * 4 + 5;
    EXPECT_EQ(text.of(v), v.toString());
    v -= 5;
    EXPECT_EQ(text.of(v), v.toString());
}

TEST(DecimalText, RandomStepsMatchTheFullText) {
    std::mt19937_64 rng(7);
    DecimalText text;
    BigInteger v = tenTo(3000) * 2 + 99;
    for (int i = 0; i < 400; ++i) {
        const int digits = static_cast<int>(rng() % 900);
        BigInteger step =
            tenTo(digits) * static_cast<long>(rng() % 1000) + static_cast<long>(rng() % 100000);
        if (rng() % 2) step = -step;
        if (rng() % 50 == 0) step = -v + static_cast<long>(rng() % 1000) - 500;  // short, or < 0
        if (rng() % 50 == 0) step = tenTo(3000) * 2;
        v += step;
        ASSERT_EQ(text.of(v), v.toString()) << i;
    }
}

}  // namespace
