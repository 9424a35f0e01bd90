/*
 * Writes JSON by appending to a caller's string, and reads single values back out of parsed JSON
 * or plain text. The writers add no surrounding structure beyond their own piece, so the caller
 * sets the braces and the order of keys. The readers answer nullopt for a value of the wrong kind
 * or range, which lets a record decide whether that is damage.
 */
#include "save/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/CharConv.h"

namespace jsontext {

void appendString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;  // UTF-8 passes through unchanged
        }
    }
    out += '"';
}

namespace {

template <typename T>
void appendShortest(std::string& out, T v) {
    // JSON has no form for infinity or NaN, so this has to come before the conversion.
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto [end, ec] = charconv::toChars(buf, buf + sizeof buf, v);
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    // "3" becomes "3.0", while "0.5" and "1e+30" already read as fractions and stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

void appendDouble(std::string& out, double v) { appendShortest(out, v); }
void appendFloat(std::string& out, float v) { appendShortest(out, v); }

void appendBoolArray(std::string& out, const std::vector<bool>& v) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out += v[i] ? "true" : "false";
    }
    out += ']';
}

// Pass first as true right after an opening brace; otherwise a comma is put before the key.
void appendKey(std::string& out, std::string_view key, bool first) {
    if (!first) out += ',';
    appendString(out, key);
    out += ':';
}

std::optional<nlohmann::json> parseObject(std::string_view text) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value, tested
    // below.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::optional<int> toInt32(const nlohmann::json& j) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // This test must come first, because is_number_integer is also true for unsigned values. Read
    // as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(hi) ? std::optional<int>(static_cast<int>(u))
                                                   : std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        return v >= lo && v <= hi ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
    }
    if (j.is_number_float()) {  // 3.0 is still the integer 3
        const double d = j.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi) {
            return static_cast<int>(d);
        }
    }
    return std::nullopt;
}

// Has no range limit, unlike toInt32: 5000000000 is an integer here but gives nullopt there.
bool isInteger(const nlohmann::json& j) {
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}

std::optional<bool> toBool(const nlohmann::json& j) {
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}

std::optional<double> toDouble(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// One element that is not a boolean rejects the whole list; an empty list is valid and gives an
// empty vector, not nullopt.
std::optional<std::vector<bool>> toBoolArray(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<bool> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        if (!e.is_boolean()) return std::nullopt;
        out.push_back(e.get<bool>());
    }
    return out;
}

std::optional<std::vector<int>> toInt32Array(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<int> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        std::optional<int> v = toInt32(e);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

std::optional<int> parseInt32(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Requiring p to reach the end refuses "12x" and "1 ", and from_chars itself takes no leading
    // space or plus sign.
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}

}  // namespace jsontext
