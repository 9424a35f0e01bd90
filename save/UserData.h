// The player record: progress, currencies, counters and settings, saved as "UserData".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/BigInteger.h"
#include "platform/DateTime.h"
#include "platform/DecimalText.h"
#include "save/RecordCheck.h"
#include "save/SaveStore.h"

class UserData {
public:
    explicit UserData(SaveStore* store = nullptr) : store_(store) {}
    UserData(const UserData&) = default;
    UserData& operator=(const UserData&) = default;
    ~UserData();  // a save still waiting for its snapshot takes it now

    bool first = true;
    BigInteger gold = 0;
    BigInteger thisGameGold = 0;
    std::string _gold;
    std::string _thisGameGold;
    int stage = 1;
    BigInteger dim_xp = 100;
    std::string _dim_xp;
    BigInteger dim_val = 0;
    std::string _dim_val;
    int ChestMeter = 0;
    int ChestNum = 0;
    int ChestLv = 1;
    std::array<int, 8> HandLv{1, 1, 1, 1, 1, 1, 1, 1};
    int showTutorial = 0;
    int showTutorial2 = 0;
    int showTutorial3 = 0;
    int showTutorial4 = 0;
    int showTutorial5 = 0;
    int bp = 0;
    BigInteger totalGold = 0;
    std::string _totalGold;
    int dimengeon = 0;
    BigInteger dim_bonus = 0;
    std::string _dim_bonus;
    int stageMax = 1;
    int HandRoll = 0;
    int totalItemNum = 0;
    int totalDestroyMonster = 0;
    int DestroyMonsterNum = 0;
    double GamePlayTime = 0;
    DateTime GameStartTime;
    std::string _GameStartTime;
    std::array<int, 8> BPShopLv{0, 0, 0, 0, 0, 0, 0, 0};
    DateTime LastLoginDate;
    std::string _LastLoginDate;
    int TotalLogin = 0;
    int ContinueLogin = 0;
    bool PlayBgm = true;
    float BgmVolume = 1.0f;
    bool PlaySe = true;
    float SeVolume = 1.0f;
    bool DigitTypeJpn = true;
    bool AutoNextStage = false;
    bool HidePurchasingMessage = false;
    bool isShowEnding = false;
    int multibutton = 0;
    // Store transactions already credited, comma-separated, newest last (bounded). Written
    // only when not empty, so a record that never bought anything keeps the 39 keys.
    std::string PurchaseLedger;
    // When the login bonus last paid a day, kept apart from LastLoginDate (which quitting,
    // pausing and the return bonus move) so a day reached by a quit is still paid. Written only
    // once set; the earliest date (a record from before it) means LastLoginDate, which then
    // meant both.
    DateTime LoginBonusDate;
    std::string _LoginBonusDate;

    void SaveUserData();
    void LoadUserData();
    // Has the store read and parse the record ahead, off the game's thread; the next
    // LoadUserData takes that when the file has not been written since.
    static void Prefetch(SaveStore* store);
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    // Compact JSON of the 39 keys in file order (runs OnBeforeSerialize first).
    std::string toJson();
    // Reads the record's keys over this record. Damage (not an object, a key of the 39
    // missing, a value of the wrong type or an array not of 8) changes nothing; a value
    // outside what its field may hold takes the field's default.
    RecordCheck fromJson(std::string_view json);

    // Holds gold, the totals and the dimension values within what a file may hold (saturating
    // at the largest, negatives at 0); true when one was held. Saving does this first.
    bool holdAmounts();

    void setStore(SaveStore* store);
    SaveStore* store() const { return store_; }

private:
    // The six amounts' texts as last written: a save of gold that changed in its low digits
    // remakes only those. The record's save copies share them; any other copy starts its own.
    using AmountTexts = DecimalTexts<6>;
    struct KeptTexts {
        KeptTexts() = default;
        KeptTexts(const KeptTexts&) {}
        KeptTexts& operator=(const KeptTexts&) { return *this; }
        AmountTexts& get();
        std::shared_ptr<AmountTexts> p;  // made at the first toJson
    };
    void holdAndSay();
    // A copy for the writer thread: the amounts without their text mirrors, which toJson
    // makes again (a mirror read from the file is as long as the amount).
    std::shared_ptr<UserData> saveCopy();
    void fillMirrors(AmountTexts* texts);

    KeptTexts texts_;

    SaveStore* store_ = nullptr;
    SaveStore::PendingSnapshot pending_;
    bool amountsHeldSaid_ = false;
};
