// The equipment slots, saved as "Equips" with every slot packed into one text field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "save/RecordCheck.h"

class SaveStore;

struct Equip {
    Equip() = default;
    Equip(int s, int n) : status(s), num(n) {}
    int status = 0;
    int num = 0;
};

class EquipData {
public:
    static constexpr int kSlots = 48;
    explicit EquipData(SaveStore* store = nullptr) : store_(store) {}
    std::vector<Equip> Equips;
    std::string equip_json;

    void NewEquipData();
    void DimengeonReset();
    void SaveEquips(EquipData& equipData);
    void LoadEquips();
    void OnBeforeSerialize();
    std::string toJson();
    // Damage: not the wrapper, fewer than 48 or absurdly many pieces, a piece that is not two
    // numbers. A status outside 0..2 falls back to 0 (not owned).
    RecordCheck fromFileText(std::string_view text);
    // Slot owned (status >= 1); out-of-range slots are not owned.
    bool owned(int slot) const {
        return slot >= 0 && slot < static_cast<int>(Equips.size()) && Equips[slot].status >= 1;
    }
    void setStore(SaveStore* s) { store_ = s; }

private:
    SaveStore* store_ = nullptr;
};
