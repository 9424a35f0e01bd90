// Break opportunities of Japanese text without ICU (the browser build has no break data):
// between any two characters, except before closing brackets and punctuation, small kana,
// the long vowel mark and iteration marks, after opening brackets, and inside a run of ASCII
// letters and digits (a word stays whole). Spaces stay with the piece before them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace linebreak {

inline std::uint32_t decode(std::string_view s, std::size_t i, std::size_t n) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (n == 1) return b(0);
    if (n == 2) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (n == 3) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

inline bool noBreakBefore(std::uint32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝〕〉》」』】〙〗〟’”｠»ぁぃぅぇぉっゃゅょゎゕゖァ"
        U"ィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ…‥〜～,.:;?!)]}%";
    return kClosing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

inline bool noBreakAfter(std::uint32_t c) {
    static constexpr std::u32string_view kOpening = U"（［｛〔〈《「『【〘〖〝‘“｟«([{";
    return kOpening.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

inline bool wordChar(std::uint32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c == '\'' || c == '-' || c == '+' || c == '#' || c == '$' || c == '/' || c == '_' ||
           c == '.' || c == ',' || c == '%';
}

inline bool space(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// `length(s, i)` gives the byte length of the UTF-8 sequence at i.
template <class Length>
std::vector<std::string_view> segments(std::string_view line, Length length) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    std::uint32_t prev = 0;
    bool first = true;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n = length(line, i);
        const std::uint32_t c = decode(line, i, n);
        const bool breakHere = !first && !space(c) && !noBreakBefore(c) && !noBreakAfter(prev) &&
                               !(wordChar(prev) && wordChar(c));
        if (breakHere) {
            out.push_back(line.substr(start, i - start));
            start = i;
        }
        prev = c;
        first = false;
        i += n;
    }
    if (start < line.size()) out.push_back(line.substr(start));
    return out;
}

}  // namespace linebreak
