#include "app/AutoPlayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "rewards/DimensionReset.h"
#include "rewards/LoginBonus.h"
#include "story/Story.h"
#include "story/ending.h"
#include "story/title.h"
#include "story/tutorial.h"
#include "upgrades/BPShop.h"
#include "upgrades/ComboUpgrade.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/EquipUpgrade.h"
#include "upgrades/comboUpgradeObjectController.h"
#include "upgrades/itemDrop.h"

namespace {

void logAt(Engine& e, const std::string& what) {
    e.log().line("autoplay: " + what + " at " + std::to_string(static_cast<long long>(e.time())) +
                 " s");
}

// log10 of a positive amount, exact enough for comparing prices of any size; read from the
// binary mantissa and exponent, since decimal text of a long amount costs far more.
double log10Big(const BigInteger& x) {
    const mpz_srcptr z = x.raw().get_mpz_t();
    if (mpz_sgn(z) <= 0) return -1e300;
    const std::size_t bits = mpz_sizeinbase(z, 2);
    const std::size_t drop = bits > 64 ? bits - 64 : 0;
    // The top (at most) 64 bits, read from the limbs in place.
    std::uint64_t top = 0;
    for (std::size_t got = 0; got < bits - drop;) {
        const std::size_t bit = drop + got;
        const std::size_t off = bit % GMP_NUMB_BITS;
        const std::size_t take = std::min<std::size_t>(GMP_NUMB_BITS - off, bits - drop - got);
        std::uint64_t w = static_cast<std::uint64_t>(
                              mpz_getlimbn(z, static_cast<mp_size_t>(bit / GMP_NUMB_BITS))) >>
                          off;
        if (take < 64) w &= (std::uint64_t{1} << take) - 1;
        top |= w << got;
        got += take;
    }
    // As a double the way GMP makes one, truncated to 53 bits.
    const int width = std::bit_width(top);
    if (width > 53) top &= ~((std::uint64_t{1} << (width - 53)) - 1);
    return std::log10(static_cast<double>(top)) + static_cast<double>(drop) * std::log10(2.0);
}

// Chance of each hand among n unlocked face dice (pairs counted as the judge counts them).
const std::array<double, 8>& handOdds(int n) {
    static std::array<std::array<double, 8>, 6> table{};
    static std::array<bool, 6> done{};
    if (n < 1) n = 1;
    if (n > 5) n = 5;
    if (!done[n]) {
        std::array<double, 8> p{};
        int total = 1;
        for (int i = 0; i < n; ++i) total *= 6;
        for (int code = 0; code < total; ++code) {
            int v[5] = {0, 0, 0, 0, 0}, c = code;
            for (int i = 0; i < n; ++i) {
                v[i] = c % 6 + 1;
                c /= 6;
            }
            int pairs = 0;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j) pairs += v[i] == v[j];
            int h = pairs == 1    ? 1
                    : pairs == 2  ? 2
                    : pairs == 3  ? 3
                    : pairs == 4  ? 4
                    : pairs == 6  ? 5
                    : pairs == 10 ? 6
                                  : 0;
            p[h] += 1.0 / total;
        }
        table[n] = p;
        done[n] = true;
    }
    return table[n];
}

struct Candidate {
    double score = -1e300;              // log10(gain / price)
    const BigInteger* price = nullptr;  // kept by spendGold's price table
    double logPrice = 0;                // log10 of *price
    int kind = 0;                       // 1 die levels, 2 hand level
    int index = 0;
    int presses = 1;
};

}  // namespace

void AutoStart::update(float dt) {
    waited_ += dt;
    if (pressed_ || waited_ < 1.0f) return;
    if (auto* t = node().getComponent<title>()) {
        pressed_ = true;
        t->PressStartButton();
    }
}

void AutoPlayer::start() {
    main_ = node().getComponent<GameMain>();
    dimension_ = node().getComponent<DimensionReset>();
    if (main_ && main_->records().data) {
        main_->records().data->AutoNextStage = true;
        main_->MultiButton = 0;
        lastStageMax_ = main_->records().data->stageMax;
    }
    if (main_ && main_->records().achievmentData)
        achievmentsSeen_ = main_->records().achievmentData->AchievmentList;
    lastProgressTime_ = engine().time();
    runStart_ = engine().time();
}

void AutoPlayer::logAchievments() {
    if (!main_->records().achievmentData || !main_->records().achievment_master) return;
    const auto& list = main_->records().achievment_master->achievments;
    // Looked at again only when a flag changed (the flags compare a word at a time).
    const std::vector<bool>& heldNow = main_->records().achievmentData->AchievmentList;
    if (achievmentsSeen_.size() == list.size() && heldNow == heldBefore_) return;
    heldBefore_ = heldNow;
    achievmentsSeen_.resize(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (achievmentsSeen_[i] || !main_->records().achievmentData->held(static_cast<int>(i)))
            continue;
        achievmentsSeen_[i] = true;
        engine().log().line("autoplay: achievement " + std::to_string(i) + " at " +
                            std::to_string(static_cast<long long>(engine().time())) + " s bp " +
                            std::to_string(list[i].bp));
    }
}

void AutoPlayer::closeOverlays() {
    // The game opens each overlay (tutorial, story, ending) as a top-level canvas of its own
    // with its component on that canvas, so only the top-level nodes are looked at, not the
    // battle screen's thousands of nodes under them.
    for (Node* r : engine().roots()) {
        if (r->isDestroyed()) continue;
        if (tutorial* t = r->getComponent<tutorial>(); t && r->activeInHierarchy()) t->btnClose();
        // A quick reader: taps once a message has typed out, skips a picture that waits
        // for the skip control, and holds a finger on the ending's credits.
        if (Story* s = r->getComponent<Story>(); s && s->acceptsInput()) {
            if (s->holding() || !s->eventmessage)
                s->skip();
            else if (!s->eventmessage->isShowMsg)
                s->eventmessage->ShowMsgNest();
        }
        if (ending* e = r->getComponent<ending>()) e->pointerDown();
        // The login panel does not hold the battle, but a player takes the day's BP and
        // closes it; left open it would keep every reward pop-up waiting.
        if (r->name == "UICanvas")
            if (Node* panel = r->child("LoginBonus"))
                if (auto* lb = panel->getComponent<LoginBonus>(); lb && lb->isOpen())
                    lb->CloseLoginBonus();
    }
}

void AutoPlayer::update(float dt) {
    if (!main_ || !main_->records().data) return;
    overlayTimer_ += dt;
    if (overlayTimer_ >= 0.5f) {
        overlayTimer_ = 0;
        closeOverlays();
    }
    logAchievments();
    if (main_->isEvent()) return;
    UserData& d = *main_->records().data;
    static constexpr int kMilestones[] = {13, 32, 53, 100, 182};
    if (d.stageMax > lastStageMax_) {
        for (int m : kMilestones)
            if (lastStageMax_ < m && d.stageMax >= m && m % 10 != 0)
                engine().log().line("autoplay: stage " + std::to_string(m) + " at " +
                                    std::to_string(static_cast<long long>(engine().time())) + " s");
        // Every tenth stage too, for the shape of the curve.
        for (int m = (lastStageMax_ / 10 + 1) * 10; m <= d.stageMax; m += 10)
            engine().log().line("autoplay: stage " + std::to_string(m) + " at " +
                                std::to_string(static_cast<long long>(engine().time())) + " s");
        lastStageMax_ = d.stageMax;
        lastProgressTime_ = engine().time();
    }
    int enabled = 0;
    for (const Dice& x : main_->records().dice->dices) enabled += x.enable ? 1 : 0;
    if (enabled > diceSeen_ && d.dimengeon == 0) {
        for (int k = diceSeen_ + 1; k <= enabled; ++k)
            if (k >= 2)
                engine().log().line("autoplay: die " + std::to_string(k) + " at " +
                                    std::to_string(static_cast<long long>(engine().time())) + " s");
        diceSeen_ = enabled;
    }
    for (int lv = lastChestLv_; lv < d.ChestLv; ++lv)
        logAt(engine(), "chest " + std::to_string(lv));
    lastChestLv_ = d.ChestLv;
    tapTimer_ += dt;
    if (tapTimer_ >= tapInterval && !main_->isRollStart) {
        tapTimer_ = 0;
        main_->PushRollDice();
    }
    manageStages(dt);
    thinkTimer_ += dt;
    if (thinkTimer_ >= 0.5f) {
        thinkTimer_ = 0;
        spendGold();
    }
    equipTimer_ += dt;
    if (equipTimer_ >= 2.0f) {
        equipTimer_ = 0;
        useChestsAndBp();
    }
    // A stall with a full dimension meter: move on to the next dimension. Ten minutes
    // without a new highest stage, or five once the run is half an hour old and the new
    // stages only trickle in.
    const double stall = engine().time() - lastProgressTime_;
    Node* next = dimension_ ? dimension_->NextDimengeonButton : nullptr;
    if (next && next->activeSelf() &&
        (stall > 600 || (engine().time() - runStart_ > 1800 && stall > 300))) {
        engine().log().line("autoplay: dimension reset at " +
                            std::to_string(static_cast<long long>(engine().time())) + " s");
        lastProgressTime_ = engine().time();
        main_->DimengeonReset();
    }
}

void AutoPlayer::manageStages(float dt) {
    Monster* mon = main_->mon_object;
    if (!mon) return;
    UserData& d = *main_->records().data;
    if (d.stage != lastStage_) {
        lastStage_ = d.stage;
        fightTime_ = 0;
    }
    fightTime_ += dt;
    if (farmTime_ >= 0) {
        farmTime_ += dt;
        if (farmTime_ >= farmSeconds && !mon->isDamage && !main_->isRollStart) {
            farmTime_ = -1;
            d.AutoNextStage = true;
            mon->PressStageMoveButton(1);
        }
        return;
    }
    if (fightTime_ > stuckSeconds && d.stage > 1 && !mon->isDamage && !main_->isRollStart) {
        d.AutoNextStage = false;
        farmTime_ = 0;
        mon->PressStageMoveButton(-1);
    }
}

// The player asks for the same few levels (each die's and the next) round after round, and at
// high levels the factor is a power of ten of a thousand digits: the last ones are kept.
double AutoPlayer::strength(int die, std::int64_t lv) const {
    if (lv <= 0) return 0;
    KeptStrength& k = strengths_[static_cast<std::size_t>(lv * 8 + (die & 7)) % strengths_.size()];
    if (k.die != die || k.lv != lv) k = {die, lv, main_->strengthAt(die, lv).toDouble()};
    return k.value;
}

void AutoPlayer::spendGold() {
    // The panels live as long as the scene, and this player with them: found once.
    if (!master_) {
        master_ = node().getComponentInChildren<DiceControllerMaster>();
        combo_ = node().getComponentInChildren<ComboUpgrade>();
    }
    DiceControllerMaster* master = master_;
    ComboUpgrade* combo = combo_;
    if (!master) return;
    // Candidate prices by die, kept through this call: a purchase changes one die's level, and
    // nothing else a die price reads (items, achievements) changes until the next frame.
    // A die's price is the one the rules keep (not copied; its mark tells whether it still
    // holds that value), a hand's is kept here.
    struct Priced {
        std::int64_t lv = -1;
        const BigInteger* price = nullptr;
        std::uint64_t mark = 0;
        BigInteger own;
        double logPrice = 0;  // log10Big(*price), weighed once per price
        bool holds(std::int64_t level) const {
            return lv == level && price && price->mark() == mark;
        }
    };
    const auto remember = [](Priced& known, std::int64_t lv, const BigInteger& price) {
        known.lv = lv;
        known.price = &price;
        known.mark = price.mark();
        known.logPrice = log10Big(price);
    };
    const auto rememberOwn = [&remember](Priced& known, std::int64_t lv, BigInteger price) {
        known.own = std::move(price);
        remember(known, lv, known.own);
    };
    std::array<Priced, 8> priced;
    std::array<Priced, 8> handPriced;
    std::array<double, 8> handBase{};  // the hands' base multipliers, fixed through the call
    for (std::size_t h = 0; h < handBase.size(); ++h)
        handBase[h] = main_->formulas.HundMultiBase[h].toDouble();
    double handAvg = 0;
    int handAvgFaces = -1;  // the face count handAvg was weighed for (-1: weigh again)
    for (int round = 0; round < 40; ++round) {
        DiceData& dice = *main_->records().dice;
        UserData& d = *main_->records().data;
        // Free evolutions first, then new dice as soon as they are affordable.
        bool acted = false;
        for (DiceController* row : master->diceControllers) {
            if (!row) continue;
            if (row->evolution) {
                row->PushLvUp();
                acted = true;
            } else if (row->buy && d.gold >= row->prise) {
                row->PushLvUp();
                acted = true;
            }
        }
        if (acted) continue;

        // Expected face total of a roll; multiplier dice are weighed on their own below.
        double face = 0;
        int faces = 0;
        for (int i = 0; i < 5 && i < static_cast<int>(dice.dices.size()); ++i) {
            if (!dice.dices[i].enable) continue;
            face += 3.5 * strength(i, dice.dices[i].lv);
            ++faces;
        }
        const auto& odds = handOdds(faces);
        // The hand multipliers change only with a hand level bought in this call.
        if (handAvgFaces != faces) {
            handAvgFaces = faces;
            handAvg = 0;
            for (int h = 0; h < 8; ++h) handAvg += odds[h] * main_->getHandMulti(h).toDouble();
        }

        Candidate best;
        auto consider = [&](Candidate c, double gain) {
            if (gain <= 0) return;
            c.score = std::log10(gain) - c.logPrice;
            if (c.score > best.score) best = c;
        };
        for (int i = 0; i < 8; ++i) {
            if (i >= static_cast<int>(dice.dices.size()) || !dice.dices[i].enable) continue;
            DiceController* row = master->diceControllers[i];
            if (!row || row->evolution || row->buy) continue;
            std::int64_t lv = dice.dices[i].lv;
            Priced& known = priced[static_cast<std::size_t>(i)];
            if (i <= 4) {
                if (!known.holds(lv))
                    remember(known, lv, main_->getDicePrise(i, static_cast<int>(lv)));
                Candidate c{0, known.price, known.logPrice, 1, i, 1};
                consider(c, 3.5 * (strength(i, lv + 1) - strength(i, lv)) / std::max(face, 1.0));
            } else {
                // The face range restarts after each tenth level: buy up to the next tenth.
                std::int64_t target = (lv / 10 + 1) * 10;
                if (!known.holds(lv))
                    remember(known, lv, main_->formulas.getDicePriseRun(i, lv, target));
                auto value = [&](std::int64_t l) {
                    int top = main_->formulas.AddDiceMulti[static_cast<std::size_t>((l - 1) % 10)];
                    return (1 + top) / 2.0 * strength(i, l);
                };
                Candidate c{0, known.price, known.logPrice, 1, i, static_cast<int>(target - lv)};
                consider(c, value(target) / value(lv) - 1);
            }
        }
        if (combo) {
            for (int h = 1; h <= 7; ++h) {
                int L = d.HandLv[h];
                // A hand past the priced levels cannot be bought (its price is a number of
                // the save's largest size, not worth copying each round).
                if (L > BattleFormulas::kMaxPricedHandLevel) continue;
                const double base = handBase[static_cast<std::size_t>(h)];
                Priced& known = handPriced[static_cast<std::size_t>(h)];
                if (!known.holds(L)) rememberOwn(known, L, main_->getHandPrise(h, L));
                Candidate c{0, known.price, known.logPrice, 2, h, 1};
                consider(c, odds[h] * (base / 10.0) / std::max(handAvg, 1.0));
            }
        }
        if (best.kind == 0 || d.gold < *best.price) return;
        if (best.kind == 1) {
            DiceController* row = master->diceControllers[best.index];
            int saved = main_->MultiButton;
            main_->MultiButton = 0;
            // The gold pays the whole run (its price was checked above), so every level of it
            // is affordable; the row's caption, which may show another step's price or wait
            // for its totals, does not enter the choice. The run is one purchase, as a press
            // of a multi-buy step makes it: one save and one redraw, not one a level.
            if (!row->evolution) row->buyLevels(best.presses);
            main_->MultiButton = saved;
        } else if (best.kind == 2 && combo) {
            combo->MultiButton = 0;
            combo->ViewInfo(best.index - 1);
            combo->ComboLvUp(best.index);
            handAvgFaces = -1;
        }
    }
}

double AutoPlayer::itemValue(int slot) const {
    const EquipData& eq = *main_->records().equip;
    // An item taken from a drop already works until the next dimension: buying it only keeps it.
    if (slot >= 0 && slot < static_cast<int>(eq.Equips.size()) && eq.Equips[slot].status == 1)
        return 1.0 + (valueOfEffect(slot) - 1.0) * 0.25;
    return valueOfEffect(slot);
}

double AutoPlayer::valueOfEffect(int slot) const {
    const EquipData& eq = *main_->records().equip;
    const DiceData& dice = *main_->records().dice;
    if (slot < 0 || slot >= static_cast<int>(eq.Equips.size()) || eq.Equips[slot].status == 2)
        return 1.0;
    const int kind = slot % 12;
    auto enabled = [&](int i) {
        return i < static_cast<int>(dice.dices.size()) && dice.dices[i].enable;
    };
    if (kind <= 4) {
        // x4 on one die: worth its share of the face total.
        double all = 0, mine = 0;
        for (int i = 0; i < 5; ++i) {
            if (!enabled(i)) continue;
            double s = strength(i, dice.dices[i].lv);
            for (int t = 0; t < 4; ++t)
                if (eq.owned(i + 12 * t)) s *= 4;
            all += s;
            if (i == kind) mine = s;
        }
        return all > 0 ? 1.0 + 3.0 * mine / all : 1.0;
    }
    switch (kind) {
        case 5: {
            int extra = 0;
            for (int i = 5; i < 8; ++i) extra += enabled(i) ? 1 : 0;
            return std::pow(3.0, extra);
        }
        case 6:
            return 1.5;
        case 7:
            for (int t = 0; t < 4; ++t)
                if (eq.owned(7 + 12 * t)) return 1.0;
            return 1.2;
        case 8:
            return 1.02;  // the player taps faster than the gauge fills
        case 9:
            return 5.0;
        case 10:
            return 1.1;
        default:
            return 1.1;  // cheaper die levels
    }
}

void AutoPlayer::useChestsAndBp() {
    // Built with the scene, like the dice panel: found once.
    if (!shopsFound_) {
        shopsFound_ = true;
        drop_ = node().getComponentInChildren<itemDrop>();
        shop_ = node().getComponentInChildren<equip_buyItem>();
        boosts_ = node().getComponentInChildren<BPShop>();
    }
    UserData& d = *main_->records().data;
    if (auto* drop = drop_; drop && d.ChestNum > 0) {
        drop->CheckDrop();  // as opening the drop tab does
        int best = -1;
        for (std::size_t i = 0; i < drop->dropList.size() && i < 3; ++i) {
            const int slot = drop->dropList[i];
            if (best < 0 || itemValue(slot) > itemValue(best)) best = slot;
        }
        if (best >= 0) {
            logAt(engine(), "item " + std::to_string(best) + " taken");
            drop->getItem(best);
        }
    }
    if (d.bp <= 0) return;
    // BP goes where it multiplies the damage most per BP: the item of the shop worth most
    // against the next shop level of each boost. When the best of them is out of reach the
    // player saves for it rather than spending on something weaker.
    auto* shop = shop_;
    auto* boosts = boosts_;
    if (!shop || !boosts) return;
    int bestItem = -1;
    for (int slot = 0; slot < EquipData::kSlots; ++slot)
        if (itemValue(slot) > (bestItem < 0 ? 1.0 : itemValue(bestItem))) bestItem = slot;
    const int price = shop->price();
    double bestScore = bestItem >= 0 ? std::log(itemValue(bestItem)) / price : 0;
    int bestBoost = -1;
    for (int b = 0; b < 8; ++b) {
        const int lv = d.BPShopLv[b];
        if (lv >= static_cast<int>(boosts->prise.size())) continue;
        // The factor the next level adds: damage boosts by their own percentages, gold by
        // what it buys in die levels (about a seventh in damage), the timers a little.
        double gain = b == 6   ? (105.0 + 5 * lv) / (100.0 + 5 * lv)
                      : b <= 1 ? (102.0 + 2 * lv) / (100.0 + 2 * lv)
                      : b == 2 ? std::pow((105.0 + 5 * lv) / (100.0 + 5 * lv), 0.15)
                      : b == 4 ? 1.0  // starting gold of a new record only
                               : 1.01;
        double score = std::log(gain) / boosts->prise[lv];
        if (score > bestScore) {
            bestScore = score;
            bestBoost = b;
        }
    }
    if (bestBoost >= 0) {
        if (d.bp < boosts->prise[d.BPShopLv[bestBoost]]) return;
        logAt(engine(), "boost " + std::to_string(bestBoost) + " level " +
                            std::to_string(d.BPShopLv[bestBoost] + 1));
        boosts->BuyBPItem(bestBoost);
    } else if (bestItem >= 0 && d.bp >= price) {
        logAt(engine(), "item " + std::to_string(bestItem) + " bought");
        shop->BuyItem_ShowDesc(bestItem);
        shop->BuyItem();
    }
}
