#include "options/Purchasing.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "services/StoreService.h"

bool ledgerHas(const std::string& ledger, const std::string& transactionId) {
    if (transactionId.empty()) return false;
    std::size_t start = 0;
    while (start <= ledger.size()) {
        std::size_t end = ledger.find(',', start);
        if (end == std::string::npos) end = ledger.size();
        if (ledger.compare(start, end - start, transactionId) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string ledgerAdd(const std::string& ledger, const std::string& transactionId,
                      std::size_t keep) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start < ledger.size()) {
        std::size_t end = ledger.find(',', start);
        if (end == std::string::npos) end = ledger.size();
        if (end > start) ids.push_back(ledger.substr(start, end - start));
        start = end + 1;
    }
    ids.push_back(transactionId);
    std::size_t from = ids.size() > keep ? ids.size() - keep : 0;
    std::string out;
    for (std::size_t i = from; i < ids.size(); ++i) {
        if (!out.empty()) out += ',';
        out += ids[i];
    }
    return out;
}

void Purchasing::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void Purchasing::start() {
    if (!main) main = GameMain::find(engine());
    if (records.data && records.data->HidePurchasingMessage) HideMessage();
    store_ = StoreService::find(engine());
    if (!store_) return;
    // The pack rows show the catalogue as the store lists it.
    const auto& products = store_->products();
    for (std::size_t p = 0; p < products.size() && p < nums.size(); ++p) {
        Node* row = node().findPath("Pack" + std::to_string(p));
        if (!row) continue;
        if (Node* t = row->child("Title"))
            if (auto* txt = t->getComponent<Text>()) txt->text = products[p].title;
        if (Node* t = row->findPath("Buy/Label"))
            if (auto* txt = t->getComponent<Text>()) txt->text = products[p].price;
    }
    // Purchases the store still holds (a crash, a retry) are reported now.
    store_->setListener([this](const StoreTransaction& t) { onPurchaseComplete(t); });
}

void Purchasing::onDestroy() {
    // The store outlives the scene: it must not call back into this panel.
    if (store_) store_->setListener(nullptr);
}

void Purchasing::HideMessage() {
    if (message) message->setActive(false);
    if (!main || !records.data) return;
    Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
    pay.user().HidePurchasingMessage = true;
}

void Purchasing::OpenPurchase() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    open();
}

void Purchasing::ClosePurchase() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    close();
}

void Purchasing::Buy(int position) {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (!store_ || position < 0 || position >= static_cast<int>(store_->products().size())) return;
    store_->purchase(store_->products()[position].id);
}

bool Purchasing::onPurchaseComplete(const std::string& id) { return credit(id, ""); }

bool Purchasing::credit(const std::string& id, const std::string& transactionId) {
    if (!records.data) return false;
    std::vector<StoreProduct> products;
    if (store_) products = store_->products();
    for (std::size_t p = 0; p < products.size(); ++p) {
        engine().log().line("id" + products[p].id + "/string:" + id);
        if (products[p].id != id) continue;
        if (p >= nums.size()) return false;  // a pack the panel does not know
        // The BP is saved with the ledger line that says it was paid (with the store's
        // payment when inside it, which then waits for the disk).
        Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
        pay.creditBP(nums[p]);
        if (!transactionId.empty()) {
            UserData& d = pay.user();
            d.PurchaseLedger = ledgerAdd(d.PurchaseLedger, transactionId, kLedgerSize);
        }
        pay.commit();
        AudioManager::Play(engine(), AUDIO::SE_GETCOIN);
        return true;
    }
    return false;
}

void Purchasing::onPurchaseComplete(const StoreTransaction& t) {
    if (!main || !records.data) return;
    // Only a credit on disk lets the store forget the purchase; a kill before the payment
    // ends means the store reports it again and the ledger tells it was paid. A save that
    // fails leaves the purchase with the store, which reports it again at the next start.
    Wallet::Payment pay = main->wallet().begin(PayKind::Store);
    if (ledgerHas(records.data->PurchaseLedger, t.transactionId)) {
        engine().log().line("purchase " + t.transactionId + " was credited before");
    } else {
        credit(t.productId, t.transactionId);
    }
    if (!pay.commit()) {
        engine().log().line("purchase " + t.transactionId +
                            ": the credit could not be saved; the store keeps it for later");
        return;
    }
    if (store_) store_->finishTransaction(t.transactionId);
}
