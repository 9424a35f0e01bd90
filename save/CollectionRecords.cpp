/*
 * Turns the collection records into text and back, and loads them through the save store. Dice and
 * equipment are packed into a single string field, with ':' between pieces and ',' between their
 * values; the other records are JSON arrays. Each load first writes defaults if the record does
 * not exist, then reads it through the record's own parser, and resets to saved defaults if the
 * read fails. The parsers start from the values in memory, which is how a bad field keeps its
 * earlier value.
 */
#include "save/CollectionRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "save/JsonText.h"
#include "save/SaveStore.h"

// Damage policy shared by the five records: a file that cannot be split at all (not our
// wrapper, not a JSON object) is damaged and goes to the store's recovery; within a usable
// file a bad field (missing piece field, not a number, not True/False, wrong type or length,
// out of range) keeps the value it had before the load.

namespace {

constexpr std::string_view kClose = "\"}";
constexpr std::string_view kDiceOpen = "{\"_dices_json\":\"";
constexpr std::string_view kEquipOpen = "{\"equip_json\":\"";
constexpr int kStoryCount = 12;

// Returns at least one piece: empty text gives one empty piece, and "1,2," gives three, the last
// one empty. The pieces are views into s, so the source text must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string_view::npos ? p : p - start));
        if (p == std::string_view::npos) return out;
        start = p + 1;
    }
}

void eraseAll(std::string& s, std::string_view what) {
    // The search restarts from the beginning after each removal, so a match formed by joining the
    // two sides is removed too. The text to remove must not be empty, or the loop would not end.
    for (std::size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
}

// The wrapped packed text, or nullopt when the text is not our one-field wrapper.
std::optional<std::string> unwrap(std::string_view text, std::string_view open) {
    // The length is tested first so that the opening and the closing cannot share characters in a
    // very short text.
    if (text.size() < open.size() + kClose.size() || !text.starts_with(open) ||
        !text.ends_with(kClose)) {
        return std::nullopt;
    }
    std::string packed(text);
    // The wrapper texts are removed wherever they occur, not just at the two ends.
    eraseAll(packed, open);
    eraseAll(packed, kClose);
    // A wrapper around nothing is refused, so the text of an empty list does not load.
    if (packed.empty()) return std::nullopt;
    return packed;
}

// A piece with too few values yields empty text here, which readFlag ignores and the number
// readers are left to reject, so the caller's value stays.
std::string_view field(const std::vector<std::string_view>& f, std::size_t i) {
    return i < f.size() ? f[i] : std::string_view{};
}

void readInt(std::string_view text, int& out) {
    if (auto v = jsontext::parseInt32(text)) out = *v;
}

// Accepts "True" and "False" in any letter case; other text leaves the flag as it was.
void readFlag(std::string_view text, bool& out) {
    auto eq = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Only the text is lowered, so the words passed in must be lower case. The cast is
            // needed because tolower is undefined for negative char values.
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        }
        return true;
    };
    if (eq("true")) out = true;
    if (eq("false")) out = false;
}

// The body goes in unescaped, so it must already be valid JSON.
std::string wrapper(std::string_view key, const std::string& body) {
    std::string out = "{";
    jsontext::appendKey(out, key, true);
    out += body;
    out += '}';
    return out;
}

void appendIntArray(std::string& out, const std::vector<int>& v) {
    out += '[';
    // The longest 32-bit number, -2147483648, takes 11 characters. to_chars writes no terminator,
    // so the returned pointer marks the end of the digits.
    char buf[16];
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v[i]).ptr);
    }
    out += ']';
}

}  // namespace

// ---- DiceData -------------------------------------------------------------------------------

void DiceData::CreateDiceData(DiceData& d) {
    d.dices.clear();
    // Eight dice are made, and only the first starts at level 1 and enabled. The list filled is
    // that of d, which need not be this object.
    for (int i = 0; i < 8; ++i) d.dices.push_back(Dice{i, i == 0 ? 1 : 0, 1, i == 0});
    SaveDiceData(d);
}

void DiceData::SaveDiceData(DiceData& diceData) {
    // This object's own store wins; the argument's store serves only when this one has none, and
    // with neither nothing is written.
    SaveStore* s = store_ ? store_ : diceData.store_;
    if (s) s->write("dices", diceData.toJson());
}

// Rebuilds the packed text from the list. The first two default dice give
// "0,1,1,True:1,0,1,False", the order that fromFileText reads back.
void DiceData::OnBeforeSerialize() {
    _dices_json.clear();
    for (std::size_t i = 0; i < dices.size(); ++i) {
        const Dice& d = dices[i];
        if (i) _dices_json += ':';
        _dices_json += std::to_string(d.id) + ',' + std::to_string(d.lv) + ',' +
                       std::to_string(d.LevolutionLv) + ',' + (d.enable ? "True" : "False");
    }
}

std::string DiceData::toJson() {
    // The packed text must be refreshed first, or the list's latest changes would be missing from
    // the output. It holds only numbers, separators and True or False, so it needs no JSON
    // escaping.
    OnBeforeSerialize();
    return std::string(kDiceOpen) + _dices_json + std::string(kClose);
}

// The number of dice is the number of pieces in the file.
bool DiceData::fromFileText(std::string_view text) {
    std::optional<std::string> packed = unwrap(text, kDiceOpen);
    if (!packed) return false;
    std::vector<Dice> out;
    const std::vector<std::string_view> pieces = split(*packed, ':');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The die already at this position supplies the values for unreadable fields; positions
        // beyond the current list start as a disabled die of level 0.
        Dice d = i < dices.size() ? dices[i] : Dice{static_cast<int>(i), 0, 1, false};
        const std::vector<std::string_view> f = split(pieces[i], ',');
        readInt(field(f, 0), d.id);
        if (auto lv = jsontext::parseInt32(field(f, 1))) d.lv = *lv;  // 32-bit in the file
        readInt(field(f, 2), d.LevolutionLv);
        readFlag(field(f, 3), d.enable);
        out.push_back(d);
    }
    // The list is replaced only after every piece is read, because the old dice serve as fallbacks
    // during the loop.
    dices = std::move(out);
    _dices_json = std::move(*packed);
    return true;
}

void DiceData::LoadDiceData() {
    if (!store_) return;
    if (!store_->exists("dices")) {
        // The defaults are written from a separate object, so the dice held here stay unchanged
        // until the read below.
        DiceData fresh(store_);
        fresh.CreateDiceData(fresh);
        fresh.SaveDiceData(fresh);
    }
    if (!store_->read("dices", [this](std::string_view t) { return fromFileText(t); })) {
        CreateDiceData(*this);
    }
}

// ---- EquipData ------------------------------------------------------------------------------

void EquipData::NewEquipData() { Equips.assign(kSlots, Equip(0, 0)); }

// Entries of status 1 go back to 0; other statuses and all num values stay. Nothing is saved here,
// so a caller that wants the reset kept must save afterwards.
void EquipData::DimengeonReset() {
    for (Equip& e : Equips) {
        if (e.status == 1) e.status = 0;
    }
}

void EquipData::SaveEquips(EquipData& equipData) {
    SaveStore* s = store_ ? store_ : equipData.store_;
    if (s) s->write("Equips", equipData.toJson());
}

// Each entry becomes "status,num", so two entries may read "1,3:0,0".
void EquipData::OnBeforeSerialize() {
    equip_json.clear();
    for (std::size_t i = 0; i < Equips.size(); ++i) {
        if (i) equip_json += ':';
        equip_json += std::to_string(Equips[i].status) + ',' + std::to_string(Equips[i].num);
    }
}

std::string EquipData::toJson() {
    OnBeforeSerialize();
    return std::string(kEquipOpen) + equip_json + std::string(kClose);
}

bool EquipData::fromFileText(std::string_view text) {
    std::optional<std::string> packed = unwrap(text, kEquipOpen);
    if (!packed) return false;
    std::vector<Equip> out;
    const std::vector<std::string_view> pieces = split(*packed, ':');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // An existing slot lends its values to unreadable fields, while extra pieces start at 0,0.
        // The resulting list has as many entries as the file has pieces, which may differ from
        // kSlots.
        Equip e = i < Equips.size() ? Equips[i] : Equip(0, 0);
        const std::vector<std::string_view> f = split(pieces[i], ',');
        readInt(field(f, 0), e.status);
        readInt(field(f, 1), e.num);
        out.push_back(e);
    }
    Equips = std::move(out);
    equip_json = std::move(*packed);
    return true;
}

void EquipData::LoadEquips() {
    if (!store_) return;
    if (!store_->exists("Equips")) {
        // As with the dice, a separate object writes the defaults so that the slots held here are
        // not cleared before the read.
        EquipData fresh(store_);
        fresh.NewEquipData();
        fresh.SaveEquips(fresh);
    }
    if (!store_->read("Equips", [this](std::string_view t) { return fromFileText(t); })) {
        NewEquipData();
        SaveEquips(*this);
    }
}

// ---- AchievmentData -------------------------------------------------------------------------

void AchievmentData::CreateAchievmentList() {
    AchievmentList.assign(static_cast<std::size_t>(std::max(masterCount_, 0)), false);
}

void AchievmentData::SaveAchievment() {
    if (store_) store_->write("AchievmentList", toJson());
}

std::string AchievmentData::toJson() const {
    std::string body;
    jsontext::appendBoolArray(body, AchievmentList);
    return wrapper("AchievmentList", body);
}

// The file's array replaces ours whatever its length; a shorter one is padded with false so
// every index of the master list stays valid.
bool AchievmentData::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return false;
    if (auto it = doc->find("AchievmentList"); it != doc->end()) {
        if (auto flags = jsontext::toBoolArray(*it)) AchievmentList = std::move(*flags);
    }
    // This runs even when the array was missing or bad, so a kept list is padded too. With a
    // master count of 40, a list of 30 gains ten false flags, while a list of 50 keeps its length.
    if (static_cast<int>(AchievmentList.size()) < masterCount_) {
        AchievmentList.resize(static_cast<std::size_t>(masterCount_), false);
    }
    return true;
}

void AchievmentData::LoadAchievment() {
    if (!store_) return;
    if (!store_->exists("AchievmentList")) {
        CreateAchievmentList();
        SaveAchievment();
    }
    if (!store_->read("AchievmentList", [this](std::string_view t) { return fromJson(t); })) {
        CreateAchievmentList();
        SaveAchievment();
    }
}

// ---- StoryData ------------------------------------------------------------------------------

void StoryData::SaveStoryRead() {
    if (store_) store_->write("StoryRead", toJson());
}

std::string StoryData::toJson() const {
    std::string body;
    jsontext::appendBoolArray(body, story_reads);
    return wrapper("story_reads", body);
}

// There are exactly 12 story events; an array of another length is a bad field.
bool StoryData::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return false;
    if (auto it = doc->find("story_reads"); it != doc->end()) {
        auto flags = jsontext::toBoolArray(*it);
        // A null result is tested before its size is used. A list of 11 flags is ignored and the
        // load still succeeds with the flags held before.
        if (flags && flags->size() == kStoryCount) story_reads = std::move(*flags);
    }
    return true;
}

void StoryData::LoadStoryRead() {
    if (!store_) return;
    if (!store_->exists("StoryRead")) {
        story_reads.assign(kStoryCount, false);
        SaveStoryRead();
    }
    if (!store_->read("StoryRead", [this](std::string_view t) { return fromJson(t); })) {
        story_reads.assign(kStoryCount, false);
        SaveStoryRead();
    }
}

// ---- DestroyMonster -------------------------------------------------------------------------

void DestroyMonster::setDestroyList() {
    // A negative monster count gives an empty list instead of a huge unsigned size.
    DestroyList.assign(static_cast<std::size_t>(std::max(monsterCount_, 0)), 0);
}

void DestroyMonster::SaveDestroyList() {
    if (store_) store_->write("DestroyMonster", toJson());
}

// _DestroyList is the copy that goes through the file and DestroyList the one in use. These two
// hooks copy between them, one before writing and one after a successful read.
void DestroyMonster::OnBeforeSerialize() { _DestroyList = DestroyList; }
void DestroyMonster::OnAfterDeserialize() { DestroyList = _DestroyList; }

std::string DestroyMonster::toJson() {
    OnBeforeSerialize();
    std::string out = "{";
    // The list is written twice, and each number takes at most 11 characters and a comma, hence 24
    // per entry; the two extra entries leave room for the keys and brackets.
    out.reserve(24 * (DestroyList.size() + 2));
    jsontext::appendKey(out, "_DestroyList", true);
    appendIntArray(out, _DestroyList);
    jsontext::appendKey(out, "DestroyList");
    appendIntArray(out, DestroyList);
    out += '}';
    return out;
}

// Only "_DestroyList" matters: the after-read hook rebuilds the list from it. Counts are never
// negative; a negative or non-integer entry makes the whole array a bad field. A missing or
// bad array keeps the current list.
bool DestroyMonster::fromJson(std::string_view json) {
    std::optional<nlohmann::json> doc = jsontext::parseObject(json);
    if (!doc) return false;
    // Starting from the current list makes the later copy back harmless when the array is missing
    // or rejected.
    _DestroyList = DestroyList;
    if (auto it = doc->find("_DestroyList"); it != doc->end()) {
        auto counts = jsontext::toInt32Array(*it);
        bool ok = counts.has_value();
        // An absent result is replaced by an empty list, so the loop does nothing and ok stays
        // false. A single negative count, as in 4,-1,7, rejects all three.
        for (int c : counts.value_or(std::vector<int>{})) ok = ok && c >= 0;
        if (ok) _DestroyList = std::move(*counts);
    }
    return true;
}

void DestroyMonster::LoadDestroyList() {
    if (!store_) return;
    if (!store_->exists("DestroyMonster")) {
        setDestroyList();
        SaveDestroyList();
    }
    // The copy back belongs to acceptance: text that fails to parse returns before DestroyList is
    // touched.
    auto accept = [this](std::string_view t) {
        if (!fromJson(t)) return false;
        OnAfterDeserialize();
        return true;
    };
    if (!store_->read("DestroyMonster", accept)) {
        setDestroyList();
        SaveDestroyList();
    }
}
