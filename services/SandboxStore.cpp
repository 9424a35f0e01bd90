/*
 * Runs purchases through a confirmation dialog and a JSON file of unfinished transactions.
 * purchase() opens the dialog; confirm() closes it, adds a transaction to pending_, writes the
 * file and then tells the listener. The entry stays until finishTransaction() removes it. The
 * constructor reads the file back, so entries left by an earlier run reach the listener as soon as
 * setListener() is called.
 */
#include "services/SandboxStore.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "save/FileOps.h"

// Matches by interface rather than concrete class, so whichever implementation sits on the node is
// found. Gives null when the node or the service is absent.
StoreService* StoreService::find(Engine& e) {
    Node* n = e.find(kNodeName);
    if (!n) return nullptr;
    for (auto& c : n->components())
        if (auto* s = dynamic_cast<StoreService*>(c.get())) return s;
    return nullptr;
}

// An entry without a string id is dropped, while a missing or non-string title or price just
// leaves that text empty. Settings without a "products" array give an empty catalogue.
std::vector<StoreProduct> catalogueFromSettings(const Settings& settings) {
    std::vector<StoreProduct> out;
    auto it = settings.all().find("products");
    if (it == settings.all().end() || !it->is_array()) return out;
    for (const auto& p : *it) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string()) continue;
        StoreProduct s;
        s.id = p["id"].get<std::string>();
        if (p.contains("title") && p["title"].is_string()) s.title = p["title"].get<std::string>();
        if (p.contains("price") && p["price"].is_string()) s.price = p["price"].get<std::string>();
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

// Runs a callback when its node is destroyed. The store uses it to reset dialog_ if something
// other than closeDialog() removes the dialog, which would otherwise leave a dangling pointer.
struct DialogGuard : Component {
    std::function<void()> gone;
    void onDestroy() override {
        if (gone) gone();
    }
};

}  // namespace

SandboxStore::SandboxStore(std::vector<StoreProduct> catalogue, std::filesystem::path ledgerFile)
    : catalogue_(std::move(catalogue)), file_(std::move(ledgerFile)) {
    load();
}

void SandboxStore::load() {
    auto text = fileops::readWhole(file_);
    if (!text) return;
    // With exceptions turned off, malformed text yields a discarded value; that is not an object,
    // so the store starts with an empty list.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return;
    if (j.contains("sequence") && j["sequence"].is_number_unsigned())
        sequence_ = std::max(sequence_, j["sequence"].get<std::uint64_t>());
    if (!j.contains("pending") || !j["pending"].is_array()) return;
    for (const auto& p : j["pending"])
        if (p.is_object() && p.contains("transaction") && p["transaction"].is_string() &&
            p.contains("product") && p["product"].is_string())
            pending_.push_back(
                {p["transaction"].get<std::string>(), p["product"].get<std::string>()});
}

// Written whole, synced and renamed over, so a kill leaves either the old or the new list.
void SandboxStore::persist() const {
    nlohmann::json j = {{"sequence", sequence_}, {"pending", nlohmann::json::array()}};
    for (const StoreTransaction& t : pending_)
        j["pending"].push_back({{"transaction", t.transactionId}, {"product", t.productId}});
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    // The old file is replaced only once the temporary one is completely written. The rename is a
    // change to the folder, hence the folder sync after it.
    if (fileops::writeWholeSynced(tmp, j.dump()) && fileops::replace(tmp, file_))
        fileops::syncFolder(file_.parent_path());
}

void SandboxStore::purchase(const std::string& productId) {
    // One dialog at a time: a request made while one is open is ignored, so asking_ keeps matching
    // what the player sees.
    if (dialog_) return;
    const StoreProduct* product = nullptr;
    for (const StoreProduct& p : catalogue_)
        if (p.id == productId) product = &p;
    if (!product) return;
    Engine& e = engine();
    std::unique_ptr<Node> tree = layout::load(e, "layouts/store_confirm.json");
    if (!tree || tree->children().empty()) return;
    tree->name = "StoreConfirm";
    tree->sortOrder = 40;
    if (Node* n = tree->findPath("Panel/Product"))
        if (auto* t = n->getComponent<Text>()) t->text = product->title;
    if (Node* n = tree->findPath("Panel/Price"))
        if (auto* t = n->getComponent<Text>()) t->text = product->price;
    auto bind = [&](const char* path, std::function<void()> fn) {
        if (Node* n = tree->findPath(path))
            if (auto* b = n->getComponent<Button>()) b->addListener(std::move(fn));
    };
    bind("Panel/Buy", [this] { confirm(); });
    bind("Panel/Cancel", [this] { cancel(); });
    tree->addComponent<DialogGuard>()->gone = [this] { dialog_ = nullptr; };
    if (Node* panel = tree->child("Panel")) {
        panel->localScale = {0.8f, 0.8f, 1};
        e.tweens().scale(panel, 1.0f, 0.2f).ease(Ease::OutBack);
    }
    asking_ = productId;
    // The engine takes ownership of the tree; dialog_ merely points at it.
    dialog_ = e.add(std::move(tree));
}

void SandboxStore::confirm() {
    if (!dialog_) return;
    std::string product = asking_;
    closeDialog();
    ++sequence_;
    // A random part keeps the id unique when the store's file (and its sequence) was lost.
    std::random_device rd;
    // Two 32-bit values print as 16 hex digits, which with the terminator take 17 of the 20 bytes.
    char salt[20];
    std::snprintf(salt, sizeof salt, "%08x%08x", rd(), rd());
    StoreTransaction t{"sandbox-" + std::to_string(engine().clock().now().totalSeconds()) + "-" +
                           std::to_string(sequence_) + "-" + salt,
                       product};
    // The store keeps the purchase before it tells anyone: a kill from here on still credits.
    pending_.push_back(t);
    persist();
    // Passes the local copy, not the element in pending_: the listener may call
    // finishTransaction() at once, which erases that element.
    report(t);
}

void SandboxStore::cancel() { closeDialog(); }

void SandboxStore::closeDialog() {
    if (!dialog_) return;
    Node* d = dialog_;
    dialog_ = nullptr;
    d->destroy();
}

void SandboxStore::report(const StoreTransaction& t) {
    if (listener_) listener_(t);
}

void SandboxStore::setListener(Listener listener) {
    listener_ = std::move(listener);
    // Loops over a copy because a listener that finishes a transaction during its report erases
    // from pending_, which would invalidate the iteration.
    std::vector<StoreTransaction> again = pending_;
    for (const StoreTransaction& t : again) report(t);
}

void SandboxStore::finishTransaction(const std::string& transactionId) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const StoreTransaction& t) {
        return t.transactionId == transactionId;
    });
    // An unknown or already finished id changes nothing and skips the file write.
    if (it == pending_.end()) return;
    pending_.erase(it);
    persist();
}
