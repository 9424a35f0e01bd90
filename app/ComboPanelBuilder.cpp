/*
 * Builds the hand upgrade panel as a detached tree and returns it to the caller. One component on
 * the root takes every click, while each row has its own component for its labels and a look that
 * asks whether the next level can be paid for.
 */
#include "app/ComboPanelBuilder.h"

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "ui/AffordableLook.h"
#include "upgrades/ComboUpgrade.h"
#include "upgrades/MultiButton_HandUpgrade.h"
#include "upgrades/comboUpgradeObjectController.h"

std::unique_ptr<Node> buildComboPanel(Engine& e, GameMain& main) {
    std::unique_ptr<Node> panel = loadPanel(e, "layouts/combo_panel.json", "ComboPanel");
    if (!panel) return nullptr;
    Node* root = panel.get();
    auto* screen = root->addComponent<ComboUpgrade>();
    screen->main = &main;

    for (int hand = 1; hand <= 7; ++hand) {
        Node* row = root->child("Row" + std::to_string(hand));
        if (!row) {
            e.log().line("hand panel has no Row" + std::to_string(hand));
            // A missing row costs only that hand: its controller slot is not set here and the
            // other rows are still built.
            continue;
        }
        auto* c = row->addComponent<comboUpgradeObjectController>();
        c->multi = need<Text>(e, row, "Info/Multi");
        c->gold = need<Text>(e, row, "Button/Caption");
        // Hands count from 1 and slots from 0, so hand 7 goes to slot 6.
        screen->controller[static_cast<std::size_t>(hand - 1)] = c;
        if (Button* b = needClick(e, row, "Button", [screen, hand] { screen->ComboLvUp(hand); }))
            screen->buttons.push_back(b);
        if (Node* b = row->child("Button")) {
            auto* look = b->addComponent<AffordableLook>();
            look->face = b->getComponent<Image>();
            look->label = comp<Text>(row, "Button/Label");
            look->caption = c->gold;
            look->affordable = [c, m = &main] {
                // Evaluated at each call, so it follows the current gold; a price equal to the
                // gold held counts as affordable. The data pointer is tested before it is read.
                return c->EnableLvUpCounter > 0 && m->records().data &&
                       c->_gold <= m->records().data->gold;
            };
        }
    }

    if (Node* sel = root->child("Selector")) {
        screen->btn = need<Image>(e, sel, "Highlight");
        for (int id = 0; id < 4; ++id) {
            const std::string name = "Multi" + std::to_string(id);
            if (Node* n = sel->child(name)) n->addComponent<MultiButton_HandUpgrade>();
            if (Button* b = needClick(e, sel, name, [screen, id] { screen->MultiButtonMove(id); }))
                screen->buttons.push_back(b);
        }
    }
    if (Button* b = needClick(e, root, "Close", [screen] { screen->CloseComboUpgrade(); }))
        screen->buttons.push_back(b);
    // Handing over the pointer moves no node, so the raw pointers held by the handlers stay valid.
    return panel;
}
