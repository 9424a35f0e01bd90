/*
 * Collects the balance changes of one action and the records it touches, then asks each record to
 * save once when the payment ends. The first payment opened on a wallet owns the group; payments
 * begun before it commits hand it the records they touch. Balances change in memory at once, while
 * the save requests wait for commit.
 */
#include "core/Wallet.h"

#include <algorithm>

#include "save/CollectionRecords.h"
#include "save/Saturating.h"
#include "save/UserData.h"

// The payment is built directly in the caller's variable. Its constructor may store its own
// address in open_, so the object must not move afterwards.
Wallet::Payment Wallet::begin(PayKind kind) { return Payment(this, kind); }

Wallet::Payment::Payment(Wallet* wallet, PayKind kind) : wallet_(wallet), kind_(kind) {
    if (wallet_->open_) {
        into_ = wallet_->open_;
        if (kind_ != PayKind::Idle) into_->soonerJoined_ = true;
        return;
    }
    wallet_->open_ = this;
    // The kind is the store's for every write asked while the action runs, also those the
    // records make on their own (a defeat list that grows with the stage).
    if (kind_ == PayKind::Idle) idle_.emplace(wallet_->store_);
    if (kind_ == PayKind::Purchase) purchase_.emplace(wallet_->store_);
}

bool Wallet::Payment::canSpendGold(const BigInteger& amount) const {
    return wallet_->user_ && amount >= BigInteger(0) && amount <= wallet_->user_->gold;
}
bool Wallet::Payment::canSpendBP(int amount) const {
    return wallet_->user_ && amount >= 0 && amount <= wallet_->user_->bp;
}
bool Wallet::Payment::canSpendTickets(int amount) const {
    return wallet_->user_ && amount >= 0 && amount <= wallet_->user_->ChestNum;
}

bool Wallet::Payment::spendGold(const BigInteger& amount) {
    // Tested before user() is called, so a refused spend neither changes the record nor registers
    // it for saving.
    if (!canSpendGold(amount)) return false;
    user().gold -= amount;
    return true;
}
bool Wallet::Payment::spendBP(int amount) {
    if (!canSpendBP(amount)) return false;
    user().bp -= amount;
    return true;
}
bool Wallet::Payment::spendTickets(int amount) {
    if (!canSpendTickets(amount)) return false;
    user().ChestNum -= amount;
    return true;
}

void Wallet::Payment::creditGold(const BigInteger& amount) {
    if (!wallet_->user_) return;
    UserData& u = user();
    u.gold += amount;
    u.totalGold += amount;
}
void Wallet::Payment::creditBP(int amount) {
    if (!wallet_->user_) return;
    UserData& u = user();
    u.bp = saturating::add(u.bp, amount);
}
void Wallet::Payment::creditTickets(int amount) {
    if (!wallet_->user_) return;
    UserData& u = user();
    u.ChestNum = saturating::add(u.ChestNum, amount);
}

UserData& Wallet::Payment::user() {
    UserData* u = wallet_->user_;
    // Needs a player record; the spend and credit methods test for one first. Registering comes
    // before the caller's change, but the save itself runs only at commit.
    touched(u, [u] { u->SaveUserData(); });
    return *u;
}

void Wallet::Payment::touch(AchievmentData& r) {
    touched(&r, [&r] { r.SaveAchievment(); });
}
void Wallet::Payment::touch(DiceData& r) {
    touched(&r, [&r] { r.SaveDiceData(r); });
}
void Wallet::Payment::touch(EquipData& r) {
    touched(&r, [&r] { r.SaveEquips(r); });
}
void Wallet::Payment::touch(StoryData& r) {
    touched(&r, [&r] { r.SaveStoryRead(); });
}
void Wallet::Payment::touch(DestroyMonster& r) {
    touched(&r, [&r] { r.SaveDestroyList(); });
}

void Wallet::Payment::touched(const void* record, std::function<void()> save) {
    if (into_) return into_->touched(record, std::move(save));
    if (!record || done_) return;
    // Records are told apart by address: a gold credit and a BP credit in one payment leave a
    // single entry.
    for (const Save& s : saves_)
        if (s.record == record) return;
    saves_.push_back({record, std::move(save)});
}

bool Wallet::Payment::commit() {
    if (done_) return onDisk_;
    // Set before the saves run: a touch made from inside one then returns early and cannot grow
    // saves_ during the loop.
    done_ = true;
    if (into_) return onDisk_;
    // Asked while the kind's scope still holds, all in this frame: one group. A reward that
    // joined an idle payment is written at the end of the frame, and the group with it.
    if (soonerJoined_) idle_.reset();
    for (const Save& s : saves_) s.save();
    saves_.clear();
    idle_.reset();
    purchase_.reset();
    if (wallet_->open_ == this) wallet_->open_ = nullptr;
    if (kind_ == PayKind::Store) onDisk_ = wallet_->store_ && wallet_->store_->flush();
    return onDisk_;
}
