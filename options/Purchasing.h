// The purchase panel: the four BP packs of the store's catalogue, a notice until the player
// dismisses it, and the credit of each completed purchase. Each store transaction is credited
// once: its identifier joins the record's ledger in the same save as the BP, and the store is
// told to forget it only after that save is on disk.
#pragma once

#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "ui/Panel.h"

class GameMain;
class Node;
class StoreService;
struct StoreTransaction;

class Purchasing : public Panel {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Node* message = nullptr;
    const std::vector<int> nums{10, 25, 50, 100};

    void start() override;
    void onDestroy() override;
    void OpenPurchase();
    void ClosePurchase();
    void HideMessage();
    // The product bought, by the store's identifier; credits its pack. Returns whether it did.
    bool onPurchaseComplete(const std::string& id);
    // A completed purchase as the store reports it (possibly again).
    void onPurchaseComplete(const StoreTransaction& t);
    void Buy(int position);  // a pack's buy control

    static constexpr std::size_t kLedgerSize = 200;  // transactions remembered

private:
    bool credit(const std::string& id, const std::string& transactionId);
    StoreService* store_ = nullptr;
};

// The ledger is a comma-separated list; these read and extend it (oldest dropped first).
bool ledgerHas(const std::string& ledger, const std::string& transactionId);
std::string ledgerAdd(const std::string& ledger, const std::string& transactionId,
                      std::size_t keep);
