#include "core/BattleFormulas.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/common.h"
#include "platform/Log.h"
#include "save/SaveLimits.h"

namespace {

constexpr int kFaceDice = 5;

bool inRange(int i, std::size_t size) { return i >= 0 && static_cast<std::size_t>(i) < size; }

// Integer part of a single-precision value, truncated toward zero.
int truncate(float f) { return static_cast<int>(f); }

BigInteger pow10(int e) { return BigInteger::Pow(10, e); }

}  // namespace

const BigInteger& BattleFormulas::unaffordable() {
    static const BigInteger v = BigInteger::Pow(10, static_cast<int>(savelimits::kMaxAmountDigits));
    return v;
}

void BattleFormulas::noteLimit(const char* what, std::int64_t lv) const {
    if (limitLogged_) return;
    limitLogged_ = true;
    if (limitLog)
        limitLog->line(std::string(what) + " level " + std::to_string(lv) +
                       " is past the levels prices are computed for; shown as unaffordable");
}

// ---- record access (null records hold nothing) ----

std::int64_t BattleFormulas::diceLevel(int diceID) const {
    if (!dice || !inRange(diceID, dice->dices.size())) return 0;
    return dice->dices[static_cast<std::size_t>(diceID)].lv;
}

bool BattleFormulas::owned(int slot) const { return equip && equip->owned(slot); }

const AchievmentMaster* BattleFormulas::heldAchievment(int n) const {
    if (!achievmentData || !achievment_master || !achievmentData->held(n)) return nullptr;
    if (!inRange(n, achievment_master->achievments.size())) return nullptr;
    return &achievment_master->achievments[static_cast<std::size_t>(n)];
}

int BattleFormulas::bpShopLv(int item) const {
    return data ? data->BPShopLv[static_cast<std::size_t>(item)] : 0;
}

// ---- damage ----

BigInteger BattleFormulas::getMulti(int diceID) {
    if (!inRange(diceID, Dice_Multi.size())) return 0;
    BigInteger factor = strengthAt(diceID, diceLevel(diceID));
    Dice_Multi[static_cast<std::size_t>(diceID)] = factor;
    return factor;
}

BigInteger BattleFormulas::strengthAt(int diceID, std::int64_t level) const {
    if (!inRange(diceID, Dice_Multi.size())) return 0;
    // Past the priced levels the strength stays at the last priced level's.
    const std::int64_t L = std::min(level, kMaxPricedDieLevel);
    BigInteger factor;
    if (diceID < kFaceDice) {
        const std::int64_t P = DiceMultiNumPlus[static_cast<std::size_t>(diceID)];
        const std::int64_t q = L / 100;
        const std::int64_t r = L % 100;
        if (q < 1) {
            factor = BigInteger(static_cast<long long>(P * L));
        } else {
            // q * 10^q * (10 P) + P * 10^q * r, taken as P * (10 q + r) * 10^q: one power.
            const int e = static_cast<int>(std::min<std::int64_t>(q, INT_MAX));
            factor = pow10(e) * BigInteger(static_cast<long long>(P * (10 * q + r)));
        }
    } else {
        const std::int64_t t = L / 10;
        const BigInteger T(static_cast<long long>(t));
        if (t < 1) {
            factor = diceID == 5 ? 1 : 2 * (diceID - 5);
        } else if (diceID == 5) {
            factor = BigInteger(10) * T;
        } else {
            factor = BigInteger(20) * T * BigInteger(diceID - 5);
        }
    }
    return factor;
}

BigInteger BattleFormulas::getDamage(const BigInteger& dmg, int i) const {
    if (!inRange(i, Dice_Multi.size())) return 0;
    BigInteger v = dmg * Dice_Multi[static_cast<std::size_t>(i)];
    if (const int bp = bpShopLv(0); bp >= 1) v = v * BigInteger(100 + 2 * bp) / 100;
    for (int slot : {i, i + 12, i + 24, i + 36}) {
        if (owned(slot)) v *= 4;
    }
    for (int slot : {6, 18, 30, 42}) {
        if (owned(slot)) v = v * 15 / 10;
    }
    return v;
}

BigInteger BattleFormulas::getDamageMulti(const BigInteger& dmg, int i) const {
    if (!inRange(i, Dice_Multi.size())) return 0;
    BigInteger v = dmg * Dice_Multi[static_cast<std::size_t>(i)];
    for (int slot : {5, 17, 29, 41}) {
        if (owned(slot)) v *= 3;
    }
    return v;
}

BigInteger BattleFormulas::getTotalDamage(const std::array<BigInteger, 8>& dmg, Hand hand,
                                          int chestBonusType) const {
    BigInteger s = dmg[0] + dmg[1] + dmg[2] + dmg[3] + dmg[4];
    s = s * dmg[5] * dmg[6] * dmg[7];
    // Summed in single precision in index order: one achievement of 5 gives 104, not 105.
    float x = 1.0f;
    for (int n = 11; n <= 16; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n)) x += static_cast<float>(a->arg) * 0.01f;
    }
    const float percent = x * 100.0f;
    s = s * BigInteger(truncate(percent)) / 100;
    s = s * getHandMulti(static_cast<int>(hand)) / 100;
    if (const int bp = bpShopLv(6); bp >= 1) s = s * BigInteger(100 + 5 * bp) / 100;
    s = s * (data ? data->dim_xp : BigInteger(100)) / 100;
    if (chestBonusType == 1) s *= 10;
    if (chestBonusType == 2) s *= 5;
    return s;
}

BigInteger BattleFormulas::getHandMulti(int role) const {
    if (!inRange(role, HundMultiBase.size())) return 0;
    const auto r = static_cast<std::size_t>(role);
    const BigInteger& b = HundMultiBase[r];
    const int handLv = data ? data->HandLv[r] : 1;
    BigInteger m = b + (b / 10) * BigInteger(handLv - 1);
    for (int n = 25; n <= 29; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n)) {
            const float add = static_cast<float>(a->arg) * 0.01f;
            m += truncate(add);
        }
    }
    for (int slot : {9, 21, 33, 45}) {
        if (owned(slot)) m *= 5;
    }
    if (const int bp = bpShopLv(1); bp >= 1) m = m * BigInteger(100 + 2 * bp) / 100;
    return m;
}

// ---- prices ----

BigInteger BattleFormulas::getHandPrise(int role, int lv) const {
    if (lv > kMaxPricedHandLevel) {
        noteLimit("hand", lv);
        return unaffordable();
    }
    return BigInteger(handPrise_.get(std::max(lv, 0)));
}

std::array<int, 2> BattleFormulas::dicePriseDiscounts() const {
    std::array<int, 2> n{0, 0};
    if (itemData) {
        for (std::size_t i = 0; i < itemData->items.size(); ++i) {
            if (itemData->items[i].id == 12 && owned(static_cast<int>(i))) ++n[0];
        }
    }
    if (achievment_master) {
        for (std::size_t i = 0; i < achievment_master->achievments.size(); ++i) {
            if (achievment_master->achievments[i].type == 6 && heldAchievment(static_cast<int>(i)))
                ++n[1];
        }
    }
    return n;
}

void BattleFormulas::dicePrise(mpz_class& out, int diceID, std::int64_t lv,
                               const std::array<int, 2>& discounts) const {
    // Written into a reused number: a multi-buy sums up to 9999 of these per caption.
    static const std::array<mpz_class, 8> tenth = [] {
        std::array<mpz_class, 8> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = common::dice_base_prise[i].raw() / 10;
        return t;
    }();
    const auto die = static_cast<std::size_t>(diceID);
    const mpz_class& base = common::dice_base_prise[die].raw();
    if (lv >= 2) {
        mpz_mul(out.get_mpz_t(), levelPart_.get(lv).raw().get_mpz_t(), tenth[die].get_mpz_t());
        mpz_add(out.get_mpz_t(), out.get_mpz_t(), base.get_mpz_t());
    } else {
        out = base;
    }
    for (int i = 0; i < discounts[0]; ++i) {
        mpz_mul_ui(out.get_mpz_t(), out.get_mpz_t(), 90);
        mpz_tdiv_q_ui(out.get_mpz_t(), out.get_mpz_t(), 100);
    }
    for (int i = 0; i < discounts[1]; ++i) {
        mpz_mul_ui(out.get_mpz_t(), out.get_mpz_t(), 95);
        mpz_tdiv_q_ui(out.get_mpz_t(), out.get_mpz_t(), 100);
    }
}

BigInteger BattleFormulas::getDicePrise(int diceID, int lv) const {
    if (!inRange(diceID, common::dice_base_prise.size())) return 0;
    if (lv > kMaxPricedDieLevel) {
        noteLimit("die", lv);
        return unaffordable();
    }
    mpz_class price;
    dicePrise(price, diceID, lv, dicePriseDiscounts());
    return BigInteger(price);
}

BigInteger BattleFormulas::getDicePriseMulti(int diceID, bool /*isOverEnable*/,
                                             int multiButton) const {
    if (!inRange(diceID, common::dice_base_prise.size())) return 0;
    const int mode = inRange(multiButton, UpgradeMulti.size()) ? multiButton : 0;
    const int count = UpgradeMulti[static_cast<std::size_t>(mode)];
    const std::int64_t L = diceLevel(diceID);
    const std::array<int, 2> discounts = dicePriseDiscounts();
    const mpz_class gold = data ? data->gold.raw() : mpz_class(0);
    mpz_class sum = 0;
    mpz_class p;
    mpz_class next;
    for (int step = 0; step < count; ++step) {
        if (L + step > kMaxPricedDieLevel) {
            noteLimit("die", L + step);
            return unaffordable();
        }
        dicePrise(p, diceID, L + step, discounts);
        mpz_add(sum.get_mpz_t(), sum.get_mpz_t(), p.get_mpz_t());
        // The maximum mode keeps the first level that, added once more, would pass the gold.
        if (mode == 3) {
            mpz_add(next.get_mpz_t(), sum.get_mpz_t(), p.get_mpz_t());
            if (next > gold) break;
        }
    }
    return BigInteger(sum);
}

// ---- monsters and rewards ----

BigInteger BattleFormulas::monsterValue(int id, bool hp) const {
    if (!monster || monster->monsters.empty() || id < 0) return 0;
    const auto& table = monster->monsters;
    const auto text = [&](std::size_t n) -> const std::string& {
        return hp ? table[n].hp : table[n].gold;
    };
    const auto N = static_cast<std::int64_t>(table.size());
    if (id < N) return BigInteger::Parse(text(static_cast<std::size_t>(id)));
    // Past the table: id N is one step up, N + 1 the last entry itself, then one step a stage.
    const auto e = static_cast<int>(std::llabs(static_cast<std::int64_t>(id) - N - 1));
    const std::string& lastText = text(table.size() - 1);
    MonsterValueStep& s = monsterStep_[hp ? 0 : 1];
    if (!s.value || s.table != monster || s.last != lastText) {
        const BigInteger last = BigInteger::Parse(lastText);
        if (last.sign() <= 0) return last * BigInteger::Pow(103, e) / BigInteger::Pow(100, e);
        s.table = monster;
        s.last = lastText;
        s.value.emplace(last.raw(), 103, 100);
        s.value->reset(e);
    } else if (s.value->level() + 1 == e) {
        s.value->step();
    } else if (s.value->level() - 1 == e) {
        s.value->stepDown();
    } else if (s.value->level() != e) {
        s.value->reset(e);
    }
    return BigInteger(s.value->quotient());
}

BigInteger BattleFormulas::getMonsterHP(int id) const { return monsterValue(id, true); }

BigInteger BattleFormulas::getMonsterGold(int id) const { return monsterValue(id, false); }

BigInteger BattleFormulas::getKillReward(const BigInteger& baseGold) const {
    BigInteger g = baseGold;
    if (owned(7) || owned(19) || owned(31) || owned(43)) g = g * 12 / 10;
    if (const int bp = bpShopLv(2); bp >= 1) g = g * BigInteger(100 + 5 * bp) / 100;
    // Plain truncation: a remainder of the division by 100 never adds a gold.
    g = g * (data ? data->dim_xp : BigInteger(100)) / 100;
    BigInteger bonus = 0;
    bool anyHeld = false;
    for (int n = 5; n <= 10; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n)) {
            anyHeld = true;
            const float c = 1.0f - static_cast<float>(a->arg) * 0.01f;
            bonus += g * BigInteger(truncate(c));
        }
    }
    if (anyHeld && bonus <= 0) bonus = 1;
    return g + bonus;
}

BigInteger BattleFormulas::applyGoldRush(const BigInteger& gold, int chestBonusType) {
    if (chestBonusType == 3) return gold * 10;
    if (chestBonusType == 4) return gold * 5;
    return gold;
}

// ---- roll timing and judgement ----

float BattleFormulas::computeRollWeight() const {
    float w = DefaultWeight;
    for (int n = 37; n <= 43; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n))
            w = w * (1.0f - static_cast<float>(a->arg) * 0.01f);
    }
    for (int slot : {8, 20, 32, 44}) {
        if (owned(slot)) w = w * 0.8f;
    }
    for (int i = 0; i < bpShopLv(3); ++i) w = w * 0.95f;
    return w;
}

float BattleFormulas::bounceDuration() const {
    float d = 1.0f;
    for (int n = 17; n <= 24; ++n) {
        if (const AchievmentMaster* a = heldAchievment(n))
            d = d * (1.0f - static_cast<float>(a->arg) * 0.01f);
    }
    for (int slot : {10, 22, 34, 46}) {
        if (owned(slot)) d = d * 0.8f;
    }
    // The power is taken in double from the single-precision factor, then narrowed.
    if (const int n = bpShopLv(5); n >= 1) d = d * static_cast<float>(std::pow(double{0.95f}, n));
    return d;
}

Hand BattleFormulas::judge(const std::array<int, 8>& dices) const {
    std::array<int, 8> v = dices;
    int pairs = 0;
    for (int i = 0; i <= 3; ++i) {
        // The unlock flag of die i + 1 gates the comparisons of die i, so zeros of locked dice
        // (unlocked in order) are never paired.
        const auto next = static_cast<std::size_t>(i + 1);
        if (!dice || next >= dice->dices.size() || !dice->dices[next].enable) continue;
        for (int j = i + 1; j <= 4; ++j) {
            if (v[static_cast<std::size_t>(i)] == v[static_cast<std::size_t>(j)]) ++pairs;
        }
    }
    switch (pairs) {
        case 1:
            return Hand::OnePair;
        case 2:
            return Hand::TwoPair;
        case 3:
            return Hand::ThreeCard;
        case 4:
            return Hand::FullHouse;
        case 6:
            return Hand::FourCard;
        case 10:
            return Hand::FiveCard;
        default:
            break;
    }
    std::sort(v.begin(), v.end());
    for (std::size_t k = 1; k < 5; ++k) {
        if (v[k] != v[k - 1] + 1) return Hand::none;
    }
    return Hand::Straight;
}
