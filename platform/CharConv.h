// Floating-point text conversions with the results of std::to_chars / std::from_chars: the
// shortest text that reads back as the same value, in the shorter of the plain and the
// exponent form. Older C++ libraries (the browser build's among them) have these for integers
// only; there the portable versions below stand in, so saved numbers are the same bytes on
// every platform.
#pragma once

#include <charconv>

namespace charconv {

std::to_chars_result toChars(char* first, char* last, double v);
std::to_chars_result toChars(char* first, char* last, float v);
// Decimal text only (no leading blanks or '+', no hex), like std::from_chars.
std::from_chars_result fromChars(const char* first, const char* last, double& v);
std::from_chars_result fromChars(const char* first, const char* last, float& v);

// The portable versions, built everywhere so they can be checked against the library.
namespace portable {
std::to_chars_result toChars(char* first, char* last, double v);
std::to_chars_result toChars(char* first, char* last, float v);
std::from_chars_result fromChars(const char* first, const char* last, double& v);
std::from_chars_result fromChars(const char* first, const char* last, float& v);
}  // namespace portable

}  // namespace charconv
