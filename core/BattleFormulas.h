// The battle rules: damage, prices, rewards, roll timing, hand judgement and number display.
//
// GameMain holds one and delegates to it. Everything here is a pure computation over the
// records the hub points at and the inputs passed in (the screen state, such as the running
// rush or the selected multi-buy step, stays with the hub), apart from Dice_Multi (the die strength
// last drawn by a row) and a memo of the die price. A null record reads as "nothing held or owned":
// level 0 dice, no equipment, no achievements, the player record's defaults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/FormulaCache.h"
#include "core/Hand.h"
#include "core/MasterData.h"
#include "platform/BigInteger.h"
#include "save/CollectionRecords.h"
#include "save/UserData.h"

class Log;

class BattleFormulas {
public:
    // Prices past these levels are too large to compute within a frame and lie beyond any
    // play; they are unaffordable. A die's strength stops growing at the same level.
    static constexpr std::int64_t kMaxPricedDieLevel = 100000;
    static constexpr int kMaxPricedHandLevel = 10000;
    // The price of what cannot be bought: more than any gold a save file can hold. getDigit
    // shows it (and anything above) as "---".
    static const BigInteger& unaffordable();
    static bool isUnaffordable(const BigInteger& price) { return price >= unaffordable(); }
    // Where the first price past the limits is logged (once).
    Log* limitLog = nullptr;

    // Records and masters of the running game (owned by the hub).
    UserData* data = nullptr;
    DiceData* dice = nullptr;
    EquipData* equip = nullptr;
    AchievmentData* achievmentData = nullptr;
    const Achievment_Master* achievment_master = nullptr;
    const ItemDataBase* itemData = nullptr;
    const MonsterData* monster = nullptr;

    // Tuning tables.
    std::array<int, 4> UpgradeMulti{1, 10, 100, 9999};
    std::array<int, 10> AddDiceMulti{2, 4, 6, 8, 10, 12, 18, 20, 50, 100};
    std::array<BigInteger, 8> HundMultiBase{100, 120, 160, 480, 900, 3600, 12000, 8600};
    std::array<int, 8> DiceMultiNumPlus{1, 2, 4, 8, 16, 1, 1, 1};
    float DefaultWeight = 4.0f;
    std::array<std::string, 9> tl_en{"", "K", "M", "G", "T", "P", "E", "Z", "Y"};
    std::array<std::string, 18> tl_jp{"",     "万",     "億",     "兆",     "京",       "垓",
                                      "禾予", "穣",     "溝",     "澗",     "正",       "載",
                                      "極",   "恒河沙", "阿僧祇", "那由他", "不可思議", "無量大数"};
    // Strength factor of each die as last computed by getMulti; the damage reads it.
    std::array<BigInteger, 8> Dice_Multi{1, 1, 1, 1, 1, 1, 1, 1};

    // Strength factor of a die from its level; also stored in Dice_Multi[diceID].
    BigInteger getMulti(int diceID);
    // Strength factor die diceID would have at level lv (what getMulti draws for its level).
    BigInteger strengthAt(int diceID, std::int64_t lv) const;
    // Damage of face die i (0-4) showing face dmg.
    BigInteger getDamage(const BigInteger& dmg, int i) const;
    // Factor of multiplier die i (5-7) showing value dmg.
    BigInteger getDamageMulti(const BigInteger& dmg, int i) const;
    // Damage of a roll from the eight per-die values (locked dice hold 0 and 1), under the
    // chest rush chestBonusType (1 and 2 multiply the damage).
    BigInteger getTotalDamage(const std::array<BigInteger, 8>& dmg, Hand hand,
                              int chestBonusType) const;
    // Hand multiplier in percent (100 = x1).
    BigInteger getHandMulti(int role) const;
    // Price of raising a hand from level lv; role does not enter it.
    BigInteger getHandPrise(int role, int lv) const;
    // Price of raising die diceID from level lv. The reference stays valid until this die's
    // next price of a level not among its last sixteen, or with other discounts.
    const BigInteger& getDicePrise(int diceID, int lv) const;
    // Total price of levels from .. to - 1 of die diceID: what getDicePrise gives for each,
    // added up. A multiplier die's run to its next tenth (the automatic player's candidate, a
    // purchase the gold pays whole) costs a few operations on numbers of the price's size for
    // the run instead of a few for each level. The reference stays valid until this die's
    // next run not among its last six.
    const BigInteger& getDicePriseRun(int diceID, std::int64_t from, std::int64_t to) const;
    // Price of the next press in multi-buy step multiButton (an index into UpgradeMulti);
    // isOverEnable does not enter it.
    BigInteger getDicePriseMulti(int diceID, bool isOverEnable, int multiButton) const;
    // Whether getDicePriseMulti can give this price at once. The maximum step sums up to 9999
    // levels from running totals kept for the whole game (the same for every die); the first
    // time far up, those totals take a while to build, which fillDicePrices does in slices.
    bool dicePriseReady(int diceID, int multiButton) const;
    // Builds the running totals on towards every price found not ready, one slice of about
    // 3 ms. True when nothing is left to build.
    bool fillDicePrices() const;
    // HP and base gold of monster index id; past the table they keep growing by 3 % a stage.
    BigInteger getMonsterHP(int id) const;
    BigInteger getMonsterGold(int id) const;
    // Gold of a defeated monster before any gold rush: equipment, BP shop, dimension bonus and
    // the achievement bonus applied to its base gold.
    BigInteger getKillReward(const BigInteger& baseGold) const;
    // The gold rush of chest rush chestBonusType (3 and 4) applied to a kill reward.
    static BigInteger applyGoldRush(const BigInteger& gold, int chestBonusType);

    // Interval of the automatic roll in seconds: the value of RollWeight, which getRollWeight
    // also shows on the roll slider.
    float computeRollWeight() const;
    // Length of the dice bounce in seconds.
    float bounceDuration() const;
    // Hand of a roll: entries 0-4 faces (0 when locked), 5-7 multiplier values (1 when locked).
    Hand judge(const std::array<int, 8>& dices) const;

    // Amount as short text in the player's unit style ("1.23K", "1234.56万"); digit >= 2 reads
    // the last digit decimal places of number as a fraction.
    std::string getDigit(const BigInteger& number, int digit) const;

private:
    std::int64_t diceLevel(int diceID) const;
    bool owned(int slot) const;
    // The master entry of achievement n when the player holds it, else null.
    const AchievmentMaster* heldAchievment(int n) const;
    int bpShopLv(int item) const;
    // How many x90/100 item discounts and x95/100 achievement discounts the die price takes.
    std::array<int, 2> dicePriseDiscounts() const;
    // The price of one level of a valid die into out.
    void dicePrise(mpz_class& out, int diceID, std::int64_t lv,
                   const std::array<int, 2>& discounts) const;
    // The price of one level of a valid die, kept for the last levels asked for: a purchase
    // prices its level once for whoever asks (the automatic player, the press, the caption of
    // the next level), instead of once for each.
    const BigInteger& oneLevelPrise(int diceID, std::int64_t lv) const;
    // The kept one-level price of a die at lv under these discounts, else null.
    const BigInteger* keptPrise(int diceID, std::int64_t lv,
                                const std::array<int, 2>& discounts) const;
    // Keeps the total of a run for the next asks, overwriting the oldest kept one.
    const BigInteger& keepRun(int diceID, std::int64_t from, std::int64_t to,
                              const std::array<int, 2>& discounts, const mpz_class& sum) const;
    // sum += the prices of levels from .. from + levels - 1 (2 <= from, from + levels - 1 at
    // most kMaxPricedDieLevel, levels <= QuotientRun::kMaxLevels), from this die's run
    // steppers moved to `from`; level by level where a floor is uncertain or the discounts
    // are too many for the passes at once.
    // With first, also the price of level `from` alone into *first, made with the run's.
    void addRunPrise(mpz_class& sum, int diceID, std::int64_t from, int levels,
                     const std::array<int, 2>& discounts, mpz_class* first = nullptr) const;
    // The rest of a multi-buy sum from level L >= 2 on, count levels (or up to the gold), added
    // to sum: the same value as pricing each level, at the cost of a few operations on numbers
    // of the price's size plus machine arithmetic per level. 1 when sum is the price, 0 when
    // the run passes the priced levels, -1 when the discounts are too many for it.
    int fastPriseMulti(mpz_class& sum, int diceID, std::int64_t L, int count, bool upToGold,
                       const std::array<int, 2>& discounts, const mpz_class& gold) const;
    BigInteger monsterValue(int id, bool hp) const;

    // The highest level a price not yet ready waits for (see fillDicePrices).
    mutable std::int64_t wantedLevel_ = 0;
    // Per die, running sums over consecutive levels of the price's residue r = x mod 100^n and
    // of the discount passes applied to it (see fastPriseMulti), for the discounts they were
    // made with: a redraw after a purchase reuses them.
    struct ResidueRun {
        std::array<int, 2> discounts{-1, -1};
        std::int64_t from = 0;                                 // level of the first entry
        std::vector<DiceLevelLedger::u128> low{0}, passed{0};  // sums below from + i
        std::int64_t end() const { return from + static_cast<std::int64_t>(low.size()) - 1; }
    };
    mutable std::array<ResidueRun, 8> residueRuns_;
    struct KeptPrise {
        std::int64_t lv = -1;
        std::array<int, 2> discounts{-1, -1};
        BigInteger value;
    };
    static constexpr std::size_t kKeptPrises = 16;  // a multiplier die's run to its tenth
    struct KeptPrises {
        std::array<KeptPrise, kKeptPrises> levels;
        std::size_t next = 0;  // the slot the next new level takes
    };
    mutable std::array<KeptPrises, 8> onePrise_;
    struct KeptRun {
        std::int64_t from = -1, to = -1;
        std::array<int, 2> discounts{-1, -1};
        BigInteger value;
    };
    // The player prices each die's run again at each look until it buys it, and the run after
    // an evolution comes from two before it: the last few.
    static constexpr std::size_t kKeptRuns = 6;
    struct KeptRuns {
        std::array<KeptRun, kKeptRuns> runs;
        std::size_t next = 0;
    };
    mutable std::array<KeptRuns, 8> runPrise_;
    mutable mpz_class runSum_, runFirst_;  // a run's total and first level while it is made
    // Per die, the total of the level parts below the level of its last multi-buy sum.
    struct KeptTotal {
        std::int64_t lv = -1;
        mpz_class total;
    };
    mutable std::array<KeptTotal, 8> totalBelow_;
    // The item slots (master id 12) and achievements (type 6) that discount die prices, for the
    // masters they were found in.
    struct DiscountSlots {
        const ItemDataBase* items = nullptr;
        std::size_t itemCount = 0;
        const Achievment_Master* master = nullptr;
        std::size_t achievmentCount = 0;
        std::vector<int> itemSlots, achievments;
    };
    mutable DiscountSlots discountSlots_;
    mutable bool limitLogged_ = false;
    // Logs once that a level is past what prices are computed for.
    void noteLimit(const char* what, std::int64_t lv) const;
    // 50 * 24^lv / 10^lv = floor(50 * (12/5)^lv): hand rows ask for runs of nearby levels.
    mutable SteppedPowers handPrise_{mpz_class(50), 12, 5};
};
