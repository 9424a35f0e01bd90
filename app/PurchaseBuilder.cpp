/*
 * Builds the shop panel and wires its buttons, then adds entries to it from two other places on
 * the canvas. The pack buttons share one handler that differs only in its index.
 */
#include "app/PurchaseBuilder.h"

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "options/Purchasing.h"
#include "platform/Engine.h"
#include "platform/Layout.h"

Purchasing* buildPurchase(Engine& e, Node& canvas, GameMain& main) {
    Node* menu = canvas.findPath("MenuBar");
    Node* panels = canvas.findPath("Panels");
    if (!menu || !panels) return nullptr;
    std::unique_ptr<Node> tree = loadPanel(e, "layouts/purchase.json", "Purchase");
    if (!tree) return nullptr;
    Node* root = panels->addChild(std::move(tree));
    auto* shop = root->addComponent<Purchasing>();
    shop->main = &main;
    shop->message = root->child("Message");
    // The index p is captured by value, so each button keeps its own: Pack2/Buy calls Buy(2).
    for (int p = 0; p < 4; ++p)
        needClick(e, root, "Pack" + std::to_string(p) + "/Buy", [shop, p] { shop->Buy(p); });
    needClick(e, root, "Message/OK", [shop] { shop->HideMessage(); });
    needClick(e, root, "Close", [shop] { shop->ClosePurchase(); });
    // Reaches into the options screen, which must already be under Panels for this entry to be
    // wired.
    needClick(e, panels, "Options/BuyBP", [shop] { shop->OpenPurchase(); });
    // A small "+" on the BP counter: where a player looks when BP runs short.
    menu->addChild(layout::load(e, "layouts/menu_buy_bp.json"));
    needClick(e, menu, "BuyBPPlus", [shop] { shop->OpenPurchase(); });
    return shop;
}
