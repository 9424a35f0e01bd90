#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/web/LineBreakRules.h"
#if !defined(DICEBATTLE_NO_ICU)
#include <unicode/ubrk.h>
#include <unicode/utext.h>
#endif

namespace {

#if defined(DICEBATTLE_NO_ICU)
// Without ICU one rule set serves for phrases and for the finer split.
using UBreakIterator = void;
UBreakIterator* phraseBreaker() { return nullptr; }
UBreakIterator* strictBreaker() { return nullptr; }
std::vector<std::string_view> segments(std::string_view line, UBreakIterator*) {
    return linebreak::segments(line, utf8SequenceLength);
}
#else

struct BreakIteratorClose {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
};
struct UTextClose {
    void operator()(UText* t) const { utext_close(t); }
};

UBreakIterator* openBreaker(std::initializer_list<const char*> locales) {
    for (const char* locale : locales) {
        UErrorCode st = U_ZERO_ERROR;
        UBreakIterator* b = ubrk_open(UBRK_LINE, locale, nullptr, 0, &st);
        if (U_SUCCESS(st) && b) return b;
        if (b) ubrk_close(b);
    }
    return nullptr;
}

using BreakerPtr = std::unique_ptr<UBreakIterator, BreakIteratorClose>;

// Line breakers for the thread, null when ICU has no data. Phrase rules keep Japanese words
// and their endings together ("伸びます。" never breaks before "す"); the strict rules break
// between any two characters but never before small kana or closing marks, for a phrase that
// is wider than a whole line.
UBreakIterator* phraseBreaker() {
    thread_local BreakerPtr it(openBreaker({"ja@lw=phrase", "ja", ""}));
    return it.get();
}
UBreakIterator* strictBreaker() {
    thread_local BreakerPtr it(openBreaker({"ja@lb=strict", "ja", ""}));
    return it.get();
}

// The pieces of a line between two break opportunities; each keeps its trailing spaces.
std::vector<std::string_view> segments(std::string_view line, UBreakIterator* bi) {
    std::vector<std::string_view> out;
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextClose> text(
        utext_openUTF8(nullptr, line.data(), static_cast<int64_t>(line.size()), &st));
    if (bi && U_SUCCESS(st)) ubrk_setUText(bi, text.get(), &st);
    if (!bi || U_FAILURE(st)) {  // no break data: any character boundary will do
        for (std::size_t i = 0; i < line.size(); i += utf8SequenceLength(line, i))
            out.push_back(line.substr(i, utf8SequenceLength(line, i)));
        return out;
    }
    std::size_t prev = 0;
    for (int32_t p = ubrk_next(bi); p != UBRK_DONE; p = ubrk_next(bi)) {
        const auto end = std::min(static_cast<std::size_t>(p), line.size());
        if (end > prev) out.push_back(line.substr(prev, end - prev));
        prev = end;
    }
    if (prev < line.size()) out.push_back(line.substr(prev));
    return out;
}
#endif

bool isSpaceByte(char c) { return c == ' ' || c == '\t'; }

// Spaces (ASCII and the ideographic one) at the end of a line are not drawn.
std::string_view trimEnd(std::string_view s) {
    while (true) {
        if (!s.empty() && isSpaceByte(s.back())) {
            s.remove_suffix(1);
        } else if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000") {
            s.remove_suffix(3);
        } else {
            return s;
        }
    }
}

// Greedy filling of lines from pieces; `finer` splits a piece wider than a whole line.
class LineFiller {
public:
    LineFiller(float maxWidth, const MeasureFn& measure, std::vector<std::string>& lines)
        : maxWidth_(maxWidth), measure_(measure), lines_(lines) {}

    void add(std::string_view piece, int depth) {
        std::string candidate = cur_ + std::string(piece);
        if (measure_(trimEnd(candidate)) <= maxWidth_) {
            cur_ = std::move(candidate);
            return;
        }
        if (!cur_.empty()) flush();
        if (depth == 2 || measure_(trimEnd(piece)) <= maxWidth_) {  // a lone character always fits
            cur_ = std::string(piece);
            return;
        }
        if (depth == 0) {
            for (std::string_view sub : segments(piece, strictBreaker())) add(sub, 1);
            return;
        }
        for (std::size_t i = 0; i < piece.size();) {  // last resort: by character
            const std::size_t n = utf8SequenceLength(piece, i);
            add(piece.substr(i, n), 2);
            i += n;
        }
    }
    void finish() { lines_.emplace_back(trimEnd(cur_)); }

private:
    void flush() {
        lines_.emplace_back(trimEnd(cur_));
        cur_.clear();
    }
    float maxWidth_;
    const MeasureFn& measure_;
    std::vector<std::string>& lines_;
    std::string cur_;
};

void wrapLine(std::string_view line, float maxWidth, const MeasureFn& measure,
              std::vector<std::string>& lines) {
    LineFiller filler(maxWidth, measure, lines);
    // ICU's phrase rules are not in every ICU build: the game's own phrase rule decides.
    for (std::string_view seg :
         linebreak::phrases(segments(line, phraseBreaker()), utf8SequenceLength))
        filler.add(seg, 0);
    filler.finish();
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
