/*
 * Holds the equipment slots as a list and as packed text of the form status,num:status,num. Saving
 * packs the slots on the spot and passes the finished text to the store. Loading checks the text
 * piece by piece and replaces the slots only at the end; without a usable file, 48 empty slots are
 * made and saved.
 */
#include "save/EquipData.h"

#include "save/JsonText.h"
#include "save/RecordText.h"
#include "save/SaveLimits.h"
#include "save/SaveStore.h"

namespace {
constexpr std::string_view kKey = "Equips";
constexpr std::string_view kOpen = "{\"equip_json\":\"";
}  // namespace

void EquipData::NewEquipData() { Equips.assign(kSlots, Equip(0, 0)); }

// Status 1 drops to 0 while status 2 stays, so a slot at 2 still counts as owned afterwards.
void EquipData::DimengeonReset() {
    for (Equip& e : Equips) {
        if (e.status == 1) e.status = 0;
    }
}

void EquipData::SaveEquips(EquipData& equipData) {
    // This object's store wins over the one in equipData; with neither, nothing is packed or
    // written.
    SaveStore* s = store_ ? store_ : equipData.store_;
    if (s) s->write(kKey, equipData.toJson());
}

void EquipData::OnBeforeSerialize() {
    equip_json.clear();
    for (std::size_t i = 0; i < Equips.size(); ++i) {
        if (i) equip_json += ':';
        equip_json += std::to_string(Equips[i].status) + ',' + std::to_string(Equips[i].num);
    }
}

std::string EquipData::toJson() {
    OnBeforeSerialize();
    return std::string(kOpen) + equip_json + std::string(recordtext::kClose);
}

RecordCheck EquipData::fromFileText(std::string_view text) {
    std::optional<std::string> packed = recordtext::unwrap(text, kOpen);
    if (!packed) return RecordCheck::damaged("is not the equipment record");
    const auto pieces = recordtext::split(*packed, ':', savelimits::kMaxEquips);
    if (pieces.size() < static_cast<std::size_t>(kSlots) || pieces.size() > savelimits::kMaxEquips)
        return RecordCheck::damaged("holds " + std::to_string(pieces.size()) + " slots");
    RecordCheck check;
    std::vector<Equip> out;
    out.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string name = "slot " + std::to_string(i);
        // The limit of 2 still lets a third piece through, so "1,2,3" gives three pieces and is
        // refused instead of being cut short.
        const auto f = recordtext::split(pieces[i], ',', 2);
        const auto status = f.size() == 2 ? jsontext::parseInt32(f[0]) : std::nullopt;
        const auto num = f.size() == 2 ? jsontext::parseInt32(f[1]) : std::nullopt;
        if (!status || !num) return RecordCheck::damaged(name + " is not two numbers");
        Equip e(*status, *num);
        // A slot read as 3,7 becomes 0,7: only the status falls back, and num is kept.
        if (e.status < 0 || e.status > 2) {
            e.status = 0;
            check.fellBack(name + " status");
        }
        out.push_back(e);
    }
    // Reached only when no slot was damaged; until here the old slots are untouched.
    Equips = std::move(out);
    equip_json = std::move(*packed);
    return check;
}

void EquipData::LoadEquips() {
    if (!store_) return;
    if (!store_->exists(kKey)) {
        EquipData fresh(store_);
        fresh.NewEquipData();
        fresh.SaveEquips(fresh);
    }
    if (!store_->read(kKey, [this](std::string_view t) { return fromFileText(t); })) {
        NewEquipData();
        SaveEquips(*this);
    }
}
