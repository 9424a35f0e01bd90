// The battle's outcomes as published on GameMain's event hub, each once by the code that
// settles it.
#pragma once

#include "core/Wallet.h"
#include "platform/BigInteger.h"

// A monster's kill reward was paid. Published inside the defeat's payment: a subscriber that
// changes records for it (the dimension meter) does so through `payment`, so its changes are
// saved with the defeat's.
struct DefeatPaid {
    int monster;      // index of the defeated stage (stage - 1)
    BigInteger gold;  // the reward paid, rush included
    Wallet::Payment& payment;
};

// Levels were bought: a die's (once a press), its evolution, a hand's or a BP boost's.
// Published inside the purchase's payment, so what a subscriber changes for it (the chest
// meter fills at an evolution) is saved with the purchase.
struct LevelBought {
    enum class What { Die, Evolution, Hand, Boost };
    What what;
    int id;  // the die, hand or boost
    Wallet::Payment& payment;
};

// A story event was read to its end (its flag already saved).
struct StoryRead {
    int story;
};

// An item became the player's: dropped with a ticket or bought with BP (after its payment).
struct ItemTaken {
    int slot;
    bool bought;
};
