// Die levels, saved as "dices" with every die packed into one text field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/RecordCheck.h"
#include "save/SaveStore.h"

struct Dice {
    int id = 0;
    std::int64_t lv = 0;
    int LevolutionLv = 1;
    bool enable = false;
};

class DiceData {
public:
    explicit DiceData(SaveStore* store = nullptr) : store_(store) {}
    DiceData(const DiceData&) = default;
    DiceData& operator=(const DiceData&) = default;
    ~DiceData();  // a save still waiting for its snapshot takes it now
    std::vector<Dice> dices;
    std::string _dices_json;

    void CreateDiceData(DiceData& d);
    void SaveDiceData(DiceData& diceData);
    void LoadDiceData();
    void OnBeforeSerialize();
    std::string toJson();  // {"_dices_json":"..."}
    // Reads the packed text over the record. Damage (not the wrapper, fewer than 8 or absurdly
    // many pieces, a piece without exactly four fields, a field that is not a number or not
    // True/False) leaves the record as it was. A level outside 0..2147483647 falls back to 0.
    RecordCheck fromFileText(std::string_view text);
    void setStore(SaveStore* s) { store_ = s; }
    // The file's text of these dice, as toJson makes it.
    static std::string fileText(const std::vector<Dice>& dices);

private:
    static std::string packed(const std::vector<Dice>& dices);

    SaveStore* store_ = nullptr;
    SaveStore* pendingIn_ = nullptr;  // the store a save of this record last went to
    SaveStore::PendingSnapshot pending_;
};
