// The desktop store: a sandbox that charges nothing. A purchase asks for confirmation in a
// dialog of its own; a confirmed one becomes a transaction kept in a small file beside the
// save folder until the game finishes it, so a purchase survives a kill at any point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "services/StoreService.h"

class Node;

class SandboxStore : public Component, public StoreService {
public:
    SandboxStore(std::vector<StoreProduct> catalogue, std::filesystem::path ledgerFile);

    const std::vector<StoreProduct>& products() const override { return catalogue_; }
    void purchase(const std::string& productId) override;
    void setListener(Listener listener) override;
    void finishTransaction(const std::string& transactionId) override;
    std::vector<StoreTransaction> unfinished() const override { return pending_; }

    // The dialog's controls (also what a tap does).
    void confirm();
    void cancel();
    bool dialogOpen() const { return dialog_ != nullptr; }

private:
    void load();
    void persist() const;
    void report(const StoreTransaction& t);
    void closeDialog();
    std::vector<StoreProduct> catalogue_;
    std::filesystem::path file_;
    std::vector<StoreTransaction> pending_;
    Listener listener_;
    Node* dialog_ = nullptr;
    std::string asking_;          // product of the open dialog
    std::uint64_t sequence_ = 0;  // last transaction number; kept in the file
};
