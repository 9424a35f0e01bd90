// Line breaking of UTF-8 text for the renderer, independent of any font library.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Width of a piece of text in the caller's units.
using MeasureFn = std::function<float(std::string_view)>;

// Splits text into lines. '\n' always breaks. With wrap, lines are filled greedily up to
// maxWidth at the break opportunities of ICU's line breaker with Japanese phrase rules (a
// phrase such as "伸びます。" stays whole, closing punctuation never starts a line, ASCII
// words stay together); a piece wider than the line is split by character and spaces at a
// break are dropped.
std::vector<std::string> breakLines(std::string_view utf8, bool wrap, float maxWidth,
                                    const MeasureFn& measure);

// Byte length of the UTF-8 sequence starting at s[i] (1 for stray bytes), never past the end.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);
