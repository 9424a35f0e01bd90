/*
 * Queues three build steps for the equipment screen, the BP shop and the menu that opens them. The
 * first two leave their screen components in a shared Built and the third reads them to wire the
 * menu, so their order matters. The tab helpers put a component on a tab and give it the hub, its
 * labels and its click handlers. A panel that could not be added leaves a null pointer, and its
 * menu button then does nothing.
 */
#include "app/EquipBuilder.h"

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "ui/ValueLabels.h"
#include "upgrades/BPShop.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/EquipUpgrade.h"
#include "upgrades/itemDrop.h"
#include "upgrades/swordAnima.h"

namespace {

// The null check lets callers pass the result of a path lookup straight in; the badge is handed to
// the counter as it is, found or not.
void countTickets(Node* label, GameMain& main, Node* badge) {
    if (!label) return;
    auto* c = label->addComponent<ChangeDropNum>();
    c->main = &main;
    c->txt = label->getComponent<Text>();
    c->badge = badge;
}

// The component is returned so that the caller can also register it with the hub for the start of
// a battle.
itemDrop* wireDrawTab(Node* tab, GameMain& main, EquipUpgrade* screen) {
    auto* drop = tab->addComponent<itemDrop>();
    drop->main = &main;
    drop->equipUpgrade = screen;
    drop->txtDropNum = comp<Text>(tab, "Tickets/Num");
    drop->txtDropNothing = comp<Text>(tab, "Nothing");
    return drop;
}

void wireListTab(Node* tab, GameMain& main) {
    auto* list = tab->addComponent<Equip_ItemList>();
    list->main = &main;
    list->items = tab->child("Items");
    list->desc = tab->child("ItemDesc");
    if (list->desc) list->desc->localScale = {0, 0, 0};  // closed until an item is tapped
    if (list->items) list->items->addComponent<CreateItemList>();
    // CloseX and OK do the same here, since the description only informs; the buy tab has a
    // separate button that acts.
    onClick(tab, "ItemDesc/CloseX", [list] { list->CloseItemDesc(); });
    onClick(tab, "ItemDesc/OK", [list] { list->CloseItemDesc(); });
}

void wireBuyTab(Node* tab, GameMain& main) {
    auto* shop = tab->addComponent<equip_buyItem>();
    shop->main = &main;
    shop->items = tab->child("Items");
    shop->Desc = tab->child("BuyDesc");
    shop->desc_image = comp<Image>(tab, "BuyDesc/sprite");
    shop->itemName = comp<Text>(tab, "BuyDesc/itemName");
    shop->itemDesc = comp<Text>(tab, "BuyDesc/itemDesc");
    shop->itemPrise = comp<Text>(tab, "BuyDesc/itemPrise");
    if (shop->items) shop->items->addComponent<CreateItemList>();
    // The purchase dialog starts hidden at zero scale. CloseX and Cancel only close it; BuyButton
    // alone calls BuyItem.
    if (shop->Desc) shop->Desc->localScale = {0, 0, 0};
    shop->buyButton = onClick(tab, "BuyDesc/BuyButton", [shop] { shop->BuyItem(); });
    onClick(tab, "BuyDesc/CloseX", [shop] { shop->CloseBuyItem(); });
    onClick(tab, "BuyDesc/Cancel", [shop] { shop->CloseBuyItem(); });
}

// Serves both the equipment panel and the BP shop; a layout without BPCounter/Value simply gets no
// counter.
void wireBPCounter(Node* panel, GameMain& main) {
    if (Node* v = panel->findPath("BPCounter/Value")) {
        auto* c = v->addComponent<ChangeBP>();
        c->main = &main;
        c->txt = v->getComponent<Text>();
    }
}

EquipUpgrade* buildEquipPanel(Engine& e, Node& canvas, GameMain& main) {
    Node* panel = addLayout(e, canvas, "Panels", "layouts/equip_panel.json", "EquipPanel");
    if (!panel) return nullptr;
    auto* screen = panel->addComponent<EquipUpgrade>();
    screen->main = &main;
    // The tabs sit a little lower than the panel; all park at the same place.
    const Vec3 parked{3000, -19, 0}, tabOpen{0, -20, 0};
    // Each panel gets its open position and its parked one: the screen opens at y 0, the three
    // tabs at y -20, and x 3000 is far beyond the 1136 units of the canvas width.
    screen->equip = addPanel(e, panel, "", {0, 0, 0}, parked);
    screen->equipList = addPanel(e, panel, "List", tabOpen, parked);
    screen->equipBuy = addPanel(e, panel, "Buy", tabOpen, parked);
    screen->equipDraw = addPanel(e, panel, "Draw", tabOpen, parked);
    screen->titleText = need<Text>(e, panel, "Title");
    // Kept in the order list, buy, draw, the same as the three tab panels above.
    screen->tabs = {need<Image>(e, panel, "TabList"), need<Image>(e, panel, "TabBuy"),
                    need<Image>(e, panel, "TabDraw")};
    needClick(e, panel, "TabList", [screen] { screen->ShowList(); });
    screen->buyButton = needClick(e, panel, "TabBuy", [screen] { screen->ShowBuy(); });
    screen->DrawButton = needClick(e, panel, "TabDraw", [screen] { screen->ShowDraw(); });
    needClick(e, panel, "Close", [screen] { screen->CloseEquip(); });
    countTickets(panel->findPath("DrawBadge/Count"), main, panel->child("DrawBadge"));
    wireBPCounter(panel, main);

    if (screen->equipList) wireListTab(screen->equipList, main);
    if (screen->equipBuy) wireBuyTab(screen->equipBuy, main);
    // The hub keeps a plain pointer to the drop component, so the Draw tab has to live as long as
    // the hub may start battles.
    if (screen->equipDraw)
        if (itemDrop* drop = wireDrawTab(screen->equipDraw, main, screen))
            main.atBattleStart([drop] { drop->MakeDrop(); });
    return screen;
}

BPShop* buildBPShop(Engine& e, Node& canvas, GameMain& main) {
    Node* panel = addLayout(e, canvas, "Panels", "layouts/bp_shop.json", "BPShopPanel");
    if (!panel) return nullptr;
    auto* shop = panel->addComponent<BPShop>();
    shop->main = &main;
    // The dice panel is looked up once, by node name. If it is added to the canvas later or
    // renamed, the shop has no controllerMaster.
    if (Node* dice = canvas.child("DicePanel"))
        shop->controllerMaster = dice->getComponent<DiceControllerMaster>();
    for (int i = 0; i < BPShop::kBoosts; ++i) {
        // Row and boost share the index: i = 2 gives "Row2/Boost2", is stored in buttons[2] and
        // buys item 2.
        const std::string path = "Row" + std::to_string(i) + "/Boost" + std::to_string(i);
        shop->buttons[i] = panel->findPath(path);
        needClick(e, panel, path, [shop, i] { shop->BuyBPItem(i); });
    }
    needClick(e, panel, "Close", [shop] { shop->CloseShop(); });
    wireBPCounter(panel, main);
    return shop;
}

}  // namespace

void buildEquipScreens(Engine& e, Node& canvas, GameMain& main) {
    // Three steps of a scene build: the two panels are large.
    struct Built {
        EquipUpgrade* screen = nullptr;
        BPShop* shop = nullptr;
    };
    // The steps can run after this function has returned, so they share ownership of Built instead
    // of pointing to a local. The engine, canvas and hub are captured by reference and must
    // outlive the steps.
    auto built = std::make_shared<Built>();
    e.buildStep([&e, &canvas, &main, built] { built->screen = buildEquipPanel(e, canvas, main); });
    e.buildStep([&e, &canvas, &main, built] { built->shop = buildBPShop(e, canvas, main); });
    e.buildStep([&e, &canvas, &main, built] {
        Node* menu = addLayout(e, canvas, "MenuBar", "layouts/equip_menu.json", "EquipMenu");
        if (!menu) return;
        if (Node* sword = menu->child("SwordButton")) {
            auto* pulse = sword->addComponent<swordAnima>();
            pulse->main = &main;
            // The pulse watches the itemDrop of the Draw tab; it gets null when the screen or that
            // tab was not built.
            EquipUpgrade* shown = built->screen;
            pulse->itemDrop_ =
                shown && shown->equipDraw ? shown->equipDraw->getComponent<itemDrop>() : nullptr;
            countTickets(sword->findPath("Badge/Count"), main, sword->child("Badge"));
        }
        // Both panel steps have run by now, so the pointers are final and the handlers can copy
        // them without holding on to Built.
        EquipUpgrade* screen = built->screen;
        BPShop* shop = built->shop;
        needClick(e, menu, "SwordButton", [screen] {
            if (screen) screen->ShowEquip();
        });
        needClick(e, menu, "BPShopButton", [shop] {
            if (shop) shop->OpenShop();
        });
    });
}
