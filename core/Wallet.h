// The one way the game pays and is paid. An action opens a payment on the player record: it
// spends (refused, touching nothing, when the record cannot cover it) and credits gold, BP and
// tickets, names every other record it changes, and when it ends every record it touched is
// asked to save in the same frame under the action's write kind, so the save store writes
// them as one group (a kill leaves all of them old or all of them new).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/BigInteger.h"
#include "save/SaveStore.h"

class UserData;
class AchievmentData;
class DiceData;
class EquipData;
class StoryData;
class DestroyMonster;

// How soon an action's records reach the disk (the save store's write kinds).
enum class PayKind {
    Plain,     // with this frame's group, the records as they are when the payment ends
    Purchase,  // an in-game purchase: this frame's group, long records copied as it closes
    Idle,      // a defeat: may wait for the group the 2-second rule lets close
    Store,     // a store purchase: on disk (or known not to be) when the payment ends
};

class Wallet {
public:
    class Payment;

    Wallet() = default;
    Wallet(UserData* user, SaveStore* store) : user_(user), store_(store) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    // The records paid from and the store they save to (a new battle's records).
    void point(UserData* user, SaveStore* store) {
        user_ = user;
        store_ = store;
    }
    UserData* user() const { return user_; }

    // Opens one action's payment. A payment begun while another is open joins it: what it
    // pays and touches is that action's, saved with it, and an action that must reach the
    // disk sooner than a defeat's (a reward a defeat earned) takes the defeat's records along.
    [[nodiscard]] Payment begin(PayKind kind);
    bool paying() const { return open_ != nullptr; }

private:
    UserData* user_ = nullptr;
    SaveStore* store_ = nullptr;
    Payment* open_ = nullptr;
};

class Wallet::Payment {
public:
    Payment(const Payment&) = delete;
    Payment& operator=(const Payment&) = delete;
    ~Payment() { commit(); }

    // Whether the player record holds the amount (false without a record).
    bool canSpendGold(const BigInteger& amount) const;
    bool canSpendBP(int amount) const;
    bool canSpendTickets(int amount) const;
    // Spends the amount when the record holds it; otherwise changes nothing and says false.
    bool spendGold(const BigInteger& amount);
    bool spendBP(int amount);
    bool spendTickets(int amount);
    // Gold earned counts toward the lifetime total as well; BP and tickets saturate.
    void creditGold(const BigInteger& amount);
    void creditBP(int amount);
    void creditTickets(int amount);

    // The player record, for the action's other changes (levels, flags); saved with it.
    UserData& user();
    // A record the action changes besides the player record; saved with it.
    void touch(AchievmentData& r);
    void touch(DiceData& r);
    void touch(EquipData& r);
    void touch(StoryData& r);
    void touch(DestroyMonster& r);

    // Ends the payment: asks the save of every record touched (once each) under its kind. A
    // store purchase then waits until everything is on disk: false when it could not be
    // written. A payment that joined another leaves that to the outer one. Later calls (and
    // the destructor) do nothing more and repeat the answer.
    bool commit();

private:
    friend class Wallet;
    Payment(Wallet* wallet, PayKind kind);
    void touched(const void* record, std::function<void()> save);

    Wallet* wallet_;
    PayKind kind_;
    Payment* into_ = nullptr;  // the open payment this one joined
    bool done_ = false;
    bool onDisk_ = true;
    bool soonerJoined_ = false;  // a payment that may not wait joined this idle one
    struct Save {
        const void* record;
        std::function<void()> save;
    };
    std::vector<Save> saves_;
    std::optional<SaveStore::IdleWrites> idle_;
    std::optional<SaveStore::PurchaseWrites> purchase_;
};
