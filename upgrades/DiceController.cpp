#include "upgrades/DiceController.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/common.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "ui/Panel.h"
#include "ui/Pulse.h"
#include "upgrades/DiceControllerMaster.h"

namespace {

constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalf = 0.8f;  // seconds for each half of the pulse

void setText(Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

// prefix + text, built by appending: GCC 12 warns falsely (-Wrestrict) on "x" + string.
std::string joined(const char* prefix, const std::string& text) {
    std::string s(prefix);
    s += text;
    return s;
}

int selectedStep(const GameMain& m) {
    return std::clamp(m.MultiButton, 0, static_cast<int>(m.formulas.UpgradeMulti.size()) - 1);
}

}  // namespace

void DiceController::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

// Letters of a level caption: below 26 one letter (1 is "a"); from 26 two characters, the
// count of 26s and the rest, each as the letter code after the grave accent, so 26 is "a`",
// 27 "aa" and 52 "b`". That holds while both are printable (below 806, whose first character
// would pass "~"); from there the count goes on in letter strings of three and more, "aaa",
// "aab", ..., "zzz", "aaaa", which no earlier caption uses.
std::string DiceController::ToAscii(std::int64_t i) {
    constexpr std::int64_t kLastPrintable = 805;
    if (i <= kLastPrintable) {
        const std::int64_t q = i / 26;
        std::string s;
        if (q >= 1) s.push_back(static_cast<char>(q + 96));
        s.push_back(static_cast<char>(i - 26 * q + 96));
        return s;
    }
    std::int64_t j = i - (kLastPrintable + 1);
    int length = 3;
    for (std::int64_t block = 26 * 26 * 26; j >= block; block *= 26, ++length) j -= block;
    std::string s(static_cast<std::size_t>(length), 'a');
    for (int k = length - 1; k >= 0 && j > 0; --k, j /= 26)
        s[static_cast<std::size_t>(k)] += static_cast<char>(j % 26);
    return s;
}

void DiceController::start() {
    if (!main) main = GameMain::find(engine());
    for (const Node* n = node().parent(); n && !panel_; n = n->parent()) panel_ = Panel::on(n);
    SetView();
    isAnim = false;
    seq = Sequence();
}

void DiceController::update(float) {
    if (!records.data) return;
    if (unseen()) {
        if (isAnim) stopPulse();
        return;
    }
    if (stale_) SetView();  // the panel has opened since the row last changed
    if (pending) {
        // One slice of the price sums a frame, whichever row waits; each waiting row redraws
        // once its own price is there.
        static std::uint64_t lastSlice = 0;
        if (engine().frameCount() != lastSlice) {
            lastSlice = engine().frameCount();
            main->fillDicePrices();
        }
        if (main->dicePriseReady(DiceID)) SetView();
    }
    const bool affordable = prise <= records.data->gold;
    if (affordable && !isAnim) {
        startPulse();
    } else if (!affordable && isAnim) {
        stopPulse();
    }
}

void DiceController::startPulse() {
    seq = ::startPulse(engine(), node(), kPulseScale, kPulseHalf);
    // Stopped from outside (closing a tutorial stops every tween): the row comes to rest, so
    // the pulse starts again instead of staying half grown.
    seq.onKill([this] {
        node().localScale = {1, 1, 1};
        isAnim = false;
    });
    isAnim = true;
}

void DiceController::stopPulse() {
    node().localScale = {1, 1, 1};
    seq.kill();
    isAnim = false;
}

bool DiceController::unseen() const { return panel_ && !panel_->isOpen(); }

std::int64_t DiceController::level() const { return records.dice->dices[DiceID].lv; }

void DiceController::setShown(bool shown) {
    if (Dice_Image) Dice_Image->setActive(shown);
    node().setActive(shown);
    if (info) info->setActive(shown);
}

bool DiceController::isEvolutionLevel(std::int64_t lv) const {
    if (DiceID <= 4) return lv % 100 == 0;
    return lv >= 11 && lv % 10 == 1;
}

std::string DiceController::levelCaption(std::int64_t lv) const {
    if (DiceID <= 4) {
        if (lv < 100) return "Lv." + std::to_string(lv);
        const std::int64_t q = lv / 100;
        return "Lv." + std::to_string(lv % 100) + ToAscii(q) + std::to_string(q);
    }
    if (lv <= 10) return "Lv." + std::to_string(lv);
    const std::int64_t q = (lv - 1) / 10;
    return "Lv." + std::to_string(lv % 10) + ToAscii(q) + std::to_string(q);
}

void DiceController::SetView() {
    if (!records.data || !records.dice) return;
    const auto& dices = records.dice->dices;
    if (DiceID < 0 || DiceID >= static_cast<int>(dices.size())) return;
    const Dice& d = dices[DiceID];

    pending = false;
    if (!d.enable && !buy) {
        setShown(false);
        // A die becomes buyable once the one before it has ten levels in its current hundred.
        if (DiceID >= 1) {
            const Dice& prev = dices[DiceID - 1];
            if (prev.enable && prev.lv % 100 >= 10) {
                setShown(true);
                buy = true;
                SetView();
            }
        }
        return;
    }
    if (evolution) {
        if (records.data->showTutorial2 == 0) {
            main->ShowTutorial(TutorialScreen::DiceEvolution);
            // Saved with the press that reached the evolution, when there is one.
            Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
            pay.user().showTutorial2 = 1;
        }
        setText(LvText, "");
        setText(UpgradeText, "進化");
        setText(MultiText, "");
        return;
    }
    setShown(true);
    if (buy) {
        const BigInteger& base = common::dice_base_prise[DiceID];
        setText(LvText, "Lv.0");
        setText(UpgradeText, "Buy\n" + main->getDigit(base, 0));
        prise = base;
        setText(MultiText, "");
        return;
    }
    multi = main->getMulti(DiceID);  // the damage reads the strength drawn here
    stale_ = unseen();  // the texts and the price caption would go unread until it opens
    if (stale_) return;
    setText(LvText, levelCaption(d.lv));
    pending = !main->dicePriseReady(DiceID) || waitsItsTurn(d.lv, main->MultiButton);
    if (pending) {
        // Never affordable while unknown; a press prices each level it buys on its own.
        prise = BattleFormulas::unaffordable();
        setText(UpgradeText, "Upgrade\n...");
    } else {
        prise = main->getDicePriseMulti(DiceID, false);
        setText(UpgradeText, "Upgrade\n" + main->getDigit(prise, 0));
        if (main->MultiButton >= 0 && main->MultiButton < 32)
            pricedSteps_ |= 1u << main->MultiButton;
    }
    if (DiceID <= 4) {
        setText(MultiText, joined("x", main->getDigit(multi, 0)));
    } else {
        const auto top = static_cast<std::size_t>(((d.lv - 1) % 10 + 10) % 10);
        setText(MultiText, joined("1-", std::to_string(main->formulas.AddDiceMulti[top])));
    }
}

bool DiceController::waitsItsTurn(std::int64_t lv, int step) {
    const bool priced = step >= 0 && step < 32 && (pricedSteps_ >> step & 1u);
    if (priced || lv < kSlowFirstPriceLevel || !master) return false;
    const std::uint64_t frame = engine().frameCount();
    if (master->slowFirstPriceFrame == frame) return true;
    master->slowFirstPriceFrame = frame;
    return false;
}

void DiceController::playSE(const char* name) { AudioManager::Play(engine(), name); }

void DiceController::unlockNextDie(std::int64_t lv) {
    const int next = DiceID + 1;
    const auto& dices = records.dice->dices;
    if (lv < 10 || next >= static_cast<int>(dices.size()) || dices[next].enable) return;
    if (!master || next >= static_cast<int>(master->diceControllers.size())) return;
    DiceController* row = master->diceControllers[next];
    if (!row) return;
    row->buy = true;
    row->prise = common::dice_base_prise[next];
    row->SetView();
}

void DiceController::PushLvUp() {
    if (!main) return;
    buyLevels(main->formulas.UpgradeMulti[static_cast<std::size_t>(selectedStep(*main))]);
}

void DiceController::buyLevels(int count) {
    if (!records.data || !records.dice) return;
    auto& dices = records.dice->dices;
    if (DiceID < 0 || DiceID >= static_cast<int>(dices.size())) return;
    Dice& d = dices[DiceID];
    EnableSe = false;
    // One press is one purchase, however many levels it buys: the gold paid is saved with the
    // levels it bought (as one group), so a killed process cannot keep the levels and get the
    // gold back.
    Wallet::Payment pay = main->wallet().begin(PayKind::Purchase);

    if (evolution) {
        if (DiceID <= 4) d.lv += 1;
        evolution = false;
        EnableSe = true;
        pay.touch(*records.dice);
        main->events().publish(LevelBought{LevelBought::What::Evolution, DiceID, pay});
        SetView();
        playSE(AUDIO::SE_LVUP);
        return;
    }

    // Every purchase is followed by a redraw of this row. The redraw reads only the records and
    // nothing between two purchases looks at the captions, so the redraws of one press are
    // folded into one, made wherever the press ends: without this, the buy-as-many mode would
    // re-add its whole price run after each of thousands of levels.
    bool redraw = false;
    const auto settle = [&] {
        if (!redraw) return;
        pay.touch(*records.dice);
        main->events().publish(LevelBought{LevelBought::What::Die, DiceID, pay});
        SetView();
    };
    // A level paid; true when it reaches an evolution, which ends the press.
    const auto levelUp = [&] {
        EnableSe = true;
        d.lv += 1;
        buy = false;
        unlockNextDie(d.lv);
        if (!isEvolutionLevel(d.lv)) return false;
        evolution = true;
        pay.touch(*records.dice);
        main->events().publish(LevelBought{LevelBought::What::Die, DiceID, pay});
        SetView();
        playSE(AUDIO::SE_LVUP);
        return true;
    };
    // The levels this press buys when the gold pays them all (up to the count or the next
    // evolution) are paid at once: their total is exactly the prices added level by level, so
    // gold and levels come out the same, for a few operations on numbers of the price's size
    // instead of a few a level. A die still to buy, and gold for only part of the run, go level
    // by level below.
    if (!buy && count > 0) {
        std::int64_t to = d.lv + 1;
        while (to - d.lv < count && !isEvolutionLevel(to)) ++to;
        if (pay.spendGold(main->formulas.getDicePriseRun(DiceID, d.lv, to))) {
            while (d.lv < to)
                if (levelUp()) return;
            redraw = true;
            settle();
            playSE(AUDIO::SE_LVUP);
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (buy) {
            if (!pay.spendGold(common::dice_base_prise[DiceID])) return settle();
            EnableSe = true;
            buy = false;
            d.enable = true;
            d.lv = 1;
        } else {
            // Prices are looked up with the level as a 32-bit value.
            if (!pay.spendGold(main->getDicePrise(DiceID, static_cast<int>(d.lv)))) return settle();
            if (levelUp()) return;
        }
        redraw = true;
    }
    settle();
    if (EnableSe) playSE(AUDIO::SE_LVUP);
}
