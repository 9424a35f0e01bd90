#include "platform/sdl/TextLayout.h"

#include <cstdint>

namespace {

std::uint32_t decode(std::string_view s) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i]));
    };
    if (s.empty()) return 0;
    std::uint32_t c = b(0);
    if (c < 0x80 || s.size() == 1) return c;
    if ((c & 0xE0) == 0xC0) return ((c & 0x1F) << 6) | (b(1) & 0x3F);
    if ((c & 0xF0) == 0xE0 && s.size() >= 3)
        return ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    if (s.size() >= 4)
        return ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    return c;
}

bool isSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Letters, digits and punctuation of Latin text: a run of them is one unbreakable word.
bool isWordChar(std::uint32_t c) { return c > ' ' && c < 0x7F; }
// Must not begin a line.
bool isClosing(std::uint32_t c) {
    static constexpr char32_t kClosing[] =
        U"、。，．・：；？！ー…‥）」』】〕〉》”’ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ〜～!?.,:;)"
        U"]}%";
    for (char32_t k : kClosing)
        if (k != 0 && k == c) return true;
    return false;
}
// Must not end a line.
bool isOpening(std::uint32_t c) {
    static constexpr char32_t kOpening[] = U"（「『【〔〈《“‘([{";
    for (char32_t k : kOpening)
        if (k != 0 && k == c) return true;
    return false;
}

struct Token {
    std::string text;
    bool space = false;
};

// Pieces that are never split by wrapping (except over-long words).
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    bool glueNext = false;  // the previous character was an opening bracket
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = utf8SequenceLength(line, i);
        std::string_view ch = line.substr(i, n);
        std::uint32_t c = decode(ch);
        bool prevWord = !out.empty() && !out.back().space && !out.back().text.empty() &&
                        isWordChar(decode(
                            std::string_view(out.back().text).substr(out.back().text.size() - 1)));
        if (isSpace(c)) {
            out.push_back({std::string(ch), true});
            glueNext = false;
        } else if (glueNext || (isClosing(c) && !out.empty() && !out.back().space) ||
                   (isWordChar(c) && prevWord)) {
            out.back().text += ch;
            glueNext = isOpening(c);
        } else {
            out.push_back({std::string(ch), false});
            glueNext = isOpening(c);
        }
        i += n;
    }
    return out;
}

void wrapLine(std::string_view line, float maxWidth, const MeasureFn& measure,
              std::vector<std::string>& lines) {
    std::string cur;
    std::string pendingSpace;  // spaces between words, dropped at a break
    auto flush = [&] {
        lines.push_back(cur);
        cur.clear();
        pendingSpace.clear();
    };
    for (const Token& t : tokenize(line)) {
        if (t.space) {
            if (!cur.empty()) pendingSpace += t.text;
            continue;
        }
        std::string candidate = cur + pendingSpace + t.text;
        if (cur.empty() || measure(candidate) <= maxWidth) {
            if (!cur.empty() || measure(t.text) <= maxWidth) {
                cur = std::move(candidate);
                pendingSpace.clear();
                continue;
            }
        } else {
            flush();
            if (measure(t.text) <= maxWidth) {
                cur = t.text;
                continue;
            }
        }
        // Wider than a whole line: split by character.
        for (std::size_t i = 0; i < t.text.size();) {
            std::size_t n = utf8SequenceLength(t.text, i);
            std::string next = cur + t.text.substr(i, n);
            if (!cur.empty() && measure(next) > maxWidth) {
                flush();
                next = t.text.substr(i, n);
            }
            cur = std::move(next);
            i += n;
        }
    }
    lines.push_back(cur);
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 1;
    if (i + n > s.size()) n = s.size() - i;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return k;
    return n;
}

std::vector<std::string> breakLines(std::string_view utf8, bool wrap, float maxWidth,
                                    const MeasureFn& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = utf8.find('\n', start);
        std::string_view line = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (wrap && maxWidth > 0)
            wrapLine(line, maxWidth, measure, lines);
        else
            lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}
