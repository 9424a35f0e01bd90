/*
 * Keeps the dice both as a list and as one packed text field, and carries them to and from the
 * save store. A save gives the store a function that copies the levels later, so the record and
 * its waiting save stay tied through pending_ and pendingIn_. A load parses into a separate list
 * and takes it over only when each piece was readable. When there is no usable file, the eight
 * starting dice are made and saved.
 */
#include "save/DiceData.h"

#include <charconv>
#include <cstdint>

#include "save/JsonText.h"
#include "save/RecordText.h"
#include "save/SaveLimits.h"
#include "save/SaveStore.h"

namespace {
constexpr std::string_view kKey = "dices";
constexpr std::string_view kOpen = "{\"_dices_json\":\"";
// The number of dice a new record gets and also the fewest a file may hold; a file with more, up
// to kMaxDice, is kept whole.
constexpr std::size_t kDiceCount = 8;

// A decimal number that fits 64 bits (the level may be out of range, which is a fallback,
// not damage).
std::optional<std::int64_t> parseInt64(std::string_view t) {
    std::int64_t v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    // from_chars stops at the first character that does not belong to the number, so p != end
    // turns away "12x"; a number too large for 64 bits fails through ec.
    if (t.empty() || p != end || ec != std::errc()) return std::nullopt;
    return v;
}
}  // namespace

// Fills d, not this record, with ids 0 to 7; only die 0 starts enabled and at level 1. Packed,
// that begins 0,1,1,True:1,0,1,False.
void DiceData::CreateDiceData(DiceData& d) {
    d.dices.clear();
    for (int i = 0; i < static_cast<int>(kDiceCount); ++i)
        d.dices.push_back(Dice{i, i == 0 ? 1 : 0, 1, i == 0});
    SaveDiceData(d);
}

void DiceData::SaveDiceData(DiceData& diceData) {
    SaveStore* s = store_ ? store_ : diceData.store_;
    if (!s) return;
    // A snapshot still due in another store is settled there first, because pending_ is about to
    // serve the new one.
    if (diceData.pendingIn_ != s) diceData.pending_.settle(diceData.pendingIn_);
    diceData.pendingIn_ = s;
    // The levels copied when the group closes (at once for a write that may not wait), their
    // text and cipher made on the writer thread: a burst of purchases copies them once.
    s->writeAtClose(kKey, diceData.pending_, [&diceData]() -> std::function<std::string()> {
        return [levels = diceData.dices] { return fileText(levels); };
    });
}

// The waiting save refers to this record, so it has to be settled while dices still exists.
DiceData::~DiceData() { pending_.settle(pendingIn_); }

void DiceData::OnBeforeSerialize() { _dices_json = packed(dices); }

std::string DiceData::packed(const std::vector<Dice>& dices) {
    std::string out;
    out.reserve(dices.size() * 24);
    char num[24];
    const auto put = [&](std::int64_t v) {
        const auto r = std::to_chars(num, num + sizeof num, v);
        out.append(num, r.ptr);
    };
    for (std::size_t i = 0; i < dices.size(); ++i) {
        const Dice& d = dices[i];
        if (i) out += ':';
        put(d.id);
        out += ',';
        put(d.lv);
        out += ',';
        put(d.LevolutionLv);
        out += d.enable ? ",True" : ",False";
    }
    return out;
}

std::string DiceData::fileText(const std::vector<Dice>& dices) {
    return std::string(kOpen) + packed(dices) + std::string(recordtext::kClose);
}

std::string DiceData::toJson() {
    OnBeforeSerialize();
    return std::string(kOpen) + _dices_json + std::string(recordtext::kClose);
}

// The number of dice is the number of pieces in the file.
RecordCheck DiceData::fromFileText(std::string_view text) {
    std::optional<std::string> packed = recordtext::unwrap(text, kOpen);
    if (!packed) return RecordCheck::damaged("is not the dice record");
    const auto pieces = recordtext::split(*packed, ':', savelimits::kMaxDice);
    if (pieces.size() < kDiceCount || pieces.size() > savelimits::kMaxDice)
        return RecordCheck::damaged("holds " + std::to_string(pieces.size()) + " dice");
    RecordCheck check;
    std::vector<Dice> out;
    out.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string name = "dice " + std::to_string(i);
        const auto f = recordtext::split(pieces[i], ',', 4);
        if (f.size() != 4) return RecordCheck::damaged(name + " does not have four fields");
        const auto id = jsontext::parseInt32(f[0]);
        const auto lv = parseInt64(f[1]);
        const auto evo = jsontext::parseInt32(f[2]);
        const auto enable = recordtext::parseFlag(f[3]);
        if (!id || !lv || !evo || !enable) return RecordCheck::damaged(name + " is not readable");
        Dice d{*id, *lv, *evo, *enable};
        // The level is a 32-bit number in the file and never negative.
        if (d.lv < 0 || d.lv > INT32_MAX) {
            // Level -5 or 2147483648 becomes 0 and is reported by name; a level too long for 64
            // bits was already damage above.
            d.lv = 0;
            check.fellBack(name + " level");
        }
        out.push_back(d);
    }
    // Nothing in the record changes before this point, so damage leaves it as it was. The pieces
    // are views into packed, which is why that text is moved away only after the loop.
    dices = std::move(out);
    _dices_json = std::move(*packed);
    return check;
}

void DiceData::LoadDiceData() {
    if (!store_) return;
    if (!store_->exists(kKey)) {
        // A missing file is written from a separate record first, then read back below like an
        // existing one.
        DiceData fresh(store_);
        fresh.CreateDiceData(fresh);
        fresh.SaveDiceData(fresh);
    }
    if (!store_->read(kKey, [this](std::string_view t) { return fromFileText(t); })) {
        CreateDiceData(*this);
    }
}
