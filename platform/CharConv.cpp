/*
 * Writes floats and doubles as decimal text and reads them back. The portable half builds on
 * printf, strtof and strtod: shortest gets digits and a decimal exponent from shortestDigits, lays
 * them out in plain and exponent form and keeps the shorter, while parse screens the text first
 * and then lets the C function read it. The public overloads after it pass straight to the
 * standard library or to the portable half, as the library's feature macro decides at compile
 * time.
 */
#include "platform/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace charconv {

namespace portable {

namespace {

// The shortest round-tripping decimal digits of a finite non-zero |v| and the exponent of the
// first digit. printf rounds correctly, so the first precision that reads back is the one.
template <typename F>
void shortestDigits(F v, std::string* digits, int* exponent) {
    // Nine significant digits tell any two floats apart and seventeen any two doubles, so the last
    // round can stop without a match.
    constexpr int kMaxDigits = sizeof(F) == 4 ? 9 : 17;
    char buf[64];
    for (int p = 1; p <= kMaxDigits; ++p) {
        // The precision counts digits after the point, hence p - 1. For 0.25 one digit gives
        // 2e-01, which reads back as another value; two give 2.5e-01, so the digits are "25" and
        // the exponent -1.
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        F back;
        if constexpr (sizeof(F) == 4) {
            back = std::strtof(buf, nullptr);
        } else {
            back = std::strtod(buf, nullptr);
        }
        if (back == v || p == kMaxDigits) break;
    }
    // buf is "d.ddde+XX" or "de+XX".
    const char* e = std::strchr(buf, 'e');
    digits->clear();
    for (const char* c = buf; c < e; ++c)
        if (*c != '.') *digits += *c;
    while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
    *exponent = std::atoi(e + 1);
}

template <typename F>
std::to_chars_result shortest(char* first, char* last, F v) {
    std::string out;
    // The sign bit is tested rather than v < 0 so that negative zero comes out as "-0". What
    // follows works on the magnitude.
    if (std::signbit(v)) out += '-';
    if (std::isnan(v)) {
        out += "nan";
    } else if (std::isinf(v)) {
        out += "inf";
    } else if (v == 0) {
        out += '0';
    } else {
        std::string d;
        int e = 0;
        shortestDigits(std::fabs(v), &d, &e);
        const int n = static_cast<int>(d.size());

        std::string sci = d.substr(0, 1);
        if (n > 1) sci += '.' + d.substr(1);
        char exp[16];
        // The exponent has a sign and at least two digits, as in 1e+05 or 1e+100; this width
        // counts when the two forms are compared.
        std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        sci += exp;

        std::string fixed;
        if (e >= 0) {
            // No digits are left for after the point. The float 1073741824 has the shortest digits
            // 10737418, and zero padding would give 1073741800. The largest double has 309 digits,
            // which fits the buffer.
            if (n <= e + 1) {
                // A whole number is written with its exact digits, not padded with zeros.
                char whole[400];
                std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
                fixed = whole;
            } else {
                fixed = d.substr(0, static_cast<std::size_t>(e + 1)) + '.' +
                        d.substr(static_cast<std::size_t>(e + 1));
            }
        } else {
            // For 0.001 the digits are "1" and e is -3, so two zeros go between the point and the
            // 1.
            fixed = "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + d;
        }
        // A tie goes to the plain form: 0.001 and 1e-03 are both five characters, so 0.001 is
        // written, but 0.0001 becomes 1e-04.
        out += fixed.size() <= sci.size() ? fixed : sci;
    }
    // Checked before copying, so a buffer that is too small is left untouched. No terminating null
    // is written; the returned pointer marks the end.
    if (static_cast<std::size_t>(last - first) < out.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

template <typename F>
std::from_chars_result parse(const char* first, const char* last, F& v) {
    // The same text std::from_chars takes: [-]digits[.digits][e[+-]digits], inf, nan.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // strtof and strtod would skip leading blanks and take a '+', so the first character is
    // checked here.
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                       *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // from_chars reads the "0" and stops; so do we.
        v = *first == '-' ? F(-0.0) : F(0);
        return {p + 1, std::errc()};
    }
    // The range need not end in a null, which the C functions require, so they read a copy; the
    // offset reached in it is carried back to first.
    const std::string text(first, last);
    char* end = nullptr;
    // The C functions set errno on a range error but do not clear it on success, so an older value
    // would look like a failure.
    errno = 0;
    F r;
    if constexpr (sizeof(F) == 4) {
        r = std::strtof(text.c_str(), &end);
    } else {
        r = std::strtod(text.c_str(), &end);
    }
    // Text such as "nope" or "." passes the first check but holds no number.
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // v keeps its old value on an error, and stop still tells how far the number reached.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    v = r;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double v) { return shortest(first, last, v); }
// Floats need their own instance: 0.1f is written as 0.1, where the same value as a double needs
// 0.10000000149011612.
std::to_chars_result toChars(char* first, char* last, float v) { return shortest(first, last, v); }
std::from_chars_result fromChars(const char* first, const char* last, double& v) {
    return parse(first, last, v);
}
std::from_chars_result fromChars(const char* first, const char* last, float& v) {
    return parse(first, last, v);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
std::to_chars_result toChars(char* first, char* last, double v) {
    return std::to_chars(first, last, v);
}
std::to_chars_result toChars(char* first, char* last, float v) {
    return std::to_chars(first, last, v);
}
std::from_chars_result fromChars(const char* first, const char* last, double& v) {
    return std::from_chars(first, last, v);
}
std::from_chars_result fromChars(const char* first, const char* last, float& v) {
    return std::from_chars(first, last, v);
}
#else
std::to_chars_result toChars(char* first, char* last, double v) {
    return portable::toChars(first, last, v);
}
std::to_chars_result toChars(char* first, char* last, float v) {
    return portable::toChars(first, last, v);
}
std::from_chars_result fromChars(const char* first, const char* last, double& v) {
    return portable::fromChars(first, last, v);
}
std::from_chars_result fromChars(const char* first, const char* last, float& v) {
    return portable::fromChars(first, last, v);
}
#endif

}  // namespace charconv
