/*
 * Cuts packed record text out of its wrapper and into pieces, and builds the JSON wrapper and
 * number lists for other records. The pieces from split are views, so the text they came from must
 * outlive them.
 */
#include "save/RecordText.h"

#include <cctype>
#include <charconv>

#include "save/JsonText.h"

namespace recordtext {

// Empty pieces are kept: "a::b" gives three, and empty text gives one empty piece. Stopping one
// past maxPieces lets the caller see that there were too many without cutting up the rest.
std::vector<std::string_view> split(std::string_view s, char sep, std::size_t maxPieces) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string_view::npos ? p : p - start));
        if (p == std::string_view::npos || out.size() > maxPieces) return out;
        start = p + 1;
    }
}

namespace {
// Works in one pass, so a match formed by joining the text around a removal stays. The text in
// what must not be empty, or i would never advance.
void eraseAll(std::string& s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, what.size(), what) == 0) {
            i += what.size();
        } else {
            out += s[i++];
        }
    }
    s = std::move(out);
}
}  // namespace

std::optional<std::string> unwrap(std::string_view text, std::string_view open) {
    if (text.size() < open.size() + kClose.size() || !text.starts_with(open) ||
        !text.ends_with(kClose)) {
        return std::nullopt;
    }
    std::string packed(text);
    eraseAll(packed, open);
    eraseAll(packed, kClose);
    if (packed.empty()) return std::nullopt;
    return packed;
}

std::optional<bool> parseFlag(std::string_view text) {
    auto eq = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Only the input is lowered, so the word compared against must already be in lower
            // case.
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        }
        return true;
    };
    if (eq("true")) return true;
    if (eq("false")) return false;
    return std::nullopt;
}

std::string wrapper(std::string_view key, const std::string& body) {
    std::string out = "{";
    jsontext::appendKey(out, key, true);
    out += body;
    out += '}';
    return out;
}

void appendIntArray(std::string& out, const std::vector<int>& v) {
    out += '[';
    // The longest int, -2147483648, takes 11 characters, so to_chars always has room.
    char buf[16];
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v[i]).ptr);
    }
    out += ']';
}

}  // namespace recordtext
