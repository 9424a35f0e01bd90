/*
 * Turns JSON text into the monster, achievement and item tables. Each loader parses the text,
 * finds its list with listOf, then fills one row per element through the typed readers, starting
 * from the row's defaults. The readers report failure by returning false, and the first failing
 * row makes the loader return nullopt, so a caller gets a whole table or none.
 */
#include "core/MasterData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/BigInteger.h"

namespace {

using nlohmann::json;

// Each reader leaves `out` alone when the key is missing and fails on a wrong type.
bool readString(const json& o, const char* key, std::string& out) {
    const auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

template <typename Int>
bool readInt(const json& o, const char* key, Int& out) {
    const auto it = o.find(key);
    if (it == o.end()) return true;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, so ordinary values come this way.
        // For an int field 2147483647 is accepted, while 2147483648 fails instead of wrapping.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(v);
        return true;
    }
    // Negative integers pass this test; a number written as 1.0 is a float and fails.
    if (!it->is_number_integer()) return false;
    const auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(v);
    return true;
}

// A non-negative amount given as decimal text or as a JSON integer, kept as decimal text.
bool readAmount(const json& o, const char* key, std::string& out) {
    const auto it = o.find(key);
    if (it == o.end()) return true;
    // A negative JSON integer is neither unsigned nor a string, so it fails below. Integers beyond
    // 64 bits are parsed as floats and fail too; such amounts must be given as text.
    if (it->is_number_unsigned()) {
        out = std::to_string(it->get<std::uint64_t>());
        return true;
    }
    if (!it->is_string()) return false;
    const auto& text = it->get_ref<const std::string&>();
    // Parsing only checks the text; the field keeps the original spelling.
    const auto v = BigInteger::tryParse(text);
    if (!v || v->sign() < 0) return false;
    out = text;
    return true;
}

// The array under `key` of a top-level object, each element an object.
const json* listOf(const json& doc, const char* key) {
    if (!doc.is_object()) return nullptr;
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return nullptr;
    for (const json& e : *it) {
        if (!e.is_object()) return nullptr;
    }
    // The pointer leads into the caller's document, which must outlive it. An empty array is
    // accepted and gives an empty table.
    return &*it;
}

json parse(std::string_view text) {
    // With exceptions off, a syntax error yields a discarded value; it is not an object, so listOf
    // answers nullptr for it.
    return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace

std::optional<MonsterData> MonsterData::fromJson(std::string_view text) {
    const json doc = parse(text);
    const json* list = listOf(doc, "monsters");
    if (!list) return std::nullopt;
    MonsterData out;
    for (const json& e : *list) {
        MonsterEntry m;
        const bool ok = readInt(e, "id", m.id) && readString(e, "monName", m.monName) &&
                        readInt(e, "bgID", m.bgID) && readString(e, "info", m.info) &&
                        readString(e, "sprite", m.sprite) &&
                        readString(e, "bg_sprite", m.bg_sprite) && readAmount(e, "hp", m.hp) &&
                        readAmount(e, "gold", m.gold);
        // A row without bgID keeps 0 and passes; 28 is the last index accepted.
        if (!ok || m.bgID < 0 || m.bgID > 28) return std::nullopt;
        out.monsters.push_back(std::move(m));
    }
    return out;
}

std::optional<Achievment_Master> Achievment_Master::fromJson(std::string_view text) {
    const json doc = parse(text);
    const json* list = listOf(doc, "achievments");
    if (!list) return std::nullopt;
    Achievment_Master out;
    for (const json& e : *list) {
        AchievmentMaster a;
        const bool ok = readInt(e, "id", a.id) && readString(e, "title", a.title) &&
                        readString(e, "info", a.info) && readInt(e, "type", a.type) &&
                        readInt(e, "arg", a.arg) && readInt(e, "num", a.num) &&
                        readInt(e, "bp", a.bp);
        // A type outside 1-7 is kept: the achievement screen lists it as a row without a goal.
        if (!ok) return std::nullopt;
        out.achievments.push_back(std::move(a));
    }
    return out;
}

std::optional<ItemDataBase> ItemDataBase::fromJson(std::string_view text) {
    const json doc = parse(text);
    const json* list = listOf(doc, "items");
    if (!list) return std::nullopt;
    ItemDataBase out;
    for (const json& e : *list) {
        item i;
        const bool ok = readString(e, "itemname", i.itemname) &&
                        readString(e, "sprite", i.sprite) && readInt(e, "Field", i.Field) &&
                        readInt(e, "id", i.id) && readString(e, "type", i.type) &&
                        readString(e, "description", i.description);
        if (!ok) return std::nullopt;
        out.items.push_back(std::move(i));
    }
    return out;
}
