// Store purchases of BP packs, behind one interface so a phone or web backend only adds an
// implementation. The service lives on a node kept across scenes, named kNodeName.
//
// The contract, as real stores keep it: every completed purchase is a transaction with an
// identifier of its own; the store reports it to the listener and reports it again (at the
// next listener, after a crash, on a retry) until the game finishes it. The game finishes a
// transaction only once its credit is saved, and credits each identifier once.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Engine;
class Settings;

struct StoreProduct {
    std::string id;     // the store's product identifier
    std::string title;  // shown on the purchase panel
    std::string price;  // the price text as the store gives it
};

struct StoreTransaction {
    std::string transactionId;
    std::string productId;
};

class StoreService {
public:
    static constexpr const char* kNodeName = "StoreService";
    using Listener = std::function<void(const StoreTransaction&)>;
    virtual ~StoreService() = default;

    // The default product catalogue, in its fixed order.
    virtual const std::vector<StoreProduct>& products() const = 0;
    // Starts buying a product; the store asks the player and reports a completed purchase to
    // the listener. An unknown identifier does nothing.
    virtual void purchase(const std::string& productId) = 0;
    // Sets who hears completed purchases; every unfinished transaction is reported to it now.
    virtual void setListener(Listener listener) = 0;
    // The credit of this transaction is saved: the store forgets it.
    virtual void finishTransaction(const std::string& transactionId) = 0;
    virtual std::vector<StoreTransaction> unfinished() const = 0;

    // The service of the running game, or null.
    static StoreService* find(Engine& e);
};

// The catalogue as shipped in the settings ("products": [{"id", "title", "price"}, ...]).
std::vector<StoreProduct> catalogueFromSettings(const Settings& settings);
