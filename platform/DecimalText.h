// Decimal text of one amount that is written again and again while only its low digits
// change (gold of 100,000 digits paid a price of a few thousand): the text is kept and only
// its low part is made again. Full text of a long number costs milliseconds; the low part a
// few microseconds.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "platform/BigInteger.h"

class DecimalText {
public:
    // The same text as v.toString(). The result stays valid until the next call.
    const std::string& of(const BigInteger& v);

private:
    void remake(const BigInteger& v, std::size_t changedDigits);

    bool kept_ = false;
    mpz_class value_;      // what text_ is the text of
    std::string text_;     // its text, no sign (kept only for positive values)
    std::size_t low_ = 0;  // the last low_ digits are remade; 0: none kept apart
    mpz_class lowValue_;   // value_ mod 10^low_
    mpz_class lowBound_;   // 10^low_
    mpz_class change_;     // scratch: the step from value_
    std::string digits_;   // scratch: the low part's digits
};

// Several amounts' texts for one record, made on whichever thread writes it (one at a time).
template <std::size_t N>
class DecimalTexts {
public:
    // Calls f(text of v) under the lock; the text is valid during f only.
    template <class F>
    void with(std::size_t i, const BigInteger& v, F&& f) {
        std::lock_guard lk(m_);
        f(texts_[i].of(v));
    }

private:
    std::mutex m_;
    DecimalText texts_[N];
};
