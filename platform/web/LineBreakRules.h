// Break opportunities of Japanese text without ICU (the browser build has no break data):
// between any two characters, except before closing brackets and punctuation, small kana,
// the long vowel mark and iteration marks, after opening brackets, and inside a run of ASCII
// letters and digits (a word stays whole). Spaces stay with the piece before them.
// On top of these, phrases() keeps each Japanese phrase whole (a word with its endings and
// particles: 「おかしくなっちゃったプル」 never breaks inside 「なっちゃった」); both the
// desktop (after ICU) and the browser use it, so a line breaks the same on both.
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

enum class Script { Space, Hiragana, Katakana, Kanji, Ascii, Mark, Other };

inline Script scriptOf(std::uint32_t c) {
    if (space(c)) return Script::Space;
    if (noBreakAfter(c)) return Script::Other;
    if ((c >= 0x3041 && c <= 0x309F) && c != 0x309B && c != 0x309C) return Script::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
        (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005 ||
        c == 0x3006 || c == 0x3007 || (c >= 0xF900 && c <= 0xFAFF))
        return Script::Kanji;
    if (wordChar(c)) return Script::Ascii;
    // Sentence and clause ends: a new phrase begins after them.
    static constexpr std::u32string_view kEnds = U"、。，．！？!?）］｝〕〉》」』】〙〗〟’”｠»…‥♪";
    if (kEnds.find(static_cast<char32_t>(c)) != std::u32string_view::npos) return Script::Mark;
    return Script::Other;
}

// Whether a new phrase may begin at `next` after `prev`, where the character rules above
// already allow a break. A phrase is a content word (kanji, katakana or Latin) with the kana
// that follow it; a break comes after spaces and closing marks, before opening brackets, where
// kana give way to a new word, and where Latin meets kanji or katakana.
inline bool phraseBoundary(std::uint32_t prev, std::uint32_t next) {
    const Script a = scriptOf(prev), b = scriptOf(next);
    if (a == Script::Space || a == Script::Mark) return true;
    if (noBreakAfter(next)) return true;  // an opening bracket starts a phrase
    if (a == Script::Hiragana) return b != Script::Hiragana;
    if (a == Script::Ascii) return b == Script::Kanji || b == Script::Katakana;
    if (a == Script::Kanji || a == Script::Katakana) return b == Script::Ascii;
    return false;
}

// The pieces of segments() joined into whole phrases.
template <class Length>
std::vector<std::string_view> phrases(const std::vector<std::string_view>& pieces, Length length) {
    std::vector<std::string_view> out;
    std::uint32_t last = 0;  // last character of the piece before
    for (std::string_view p : pieces) {
        if (p.empty()) continue;
        const std::uint32_t first = decode(p, 0, length(p, 0));
        if (!out.empty() && !phraseBoundary(last, first)) {
            // Pieces are consecutive views of one line: widen the last to take this one.
            out.back() = std::string_view(out.back().data(), out.back().size() + p.size());
        } else {
            out.push_back(p);
        }
        std::size_t i = p.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80) --i;
        last = decode(p, i, length(p, i));
    }
    return out;
}

}  // namespace linebreak
