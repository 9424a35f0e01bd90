/*
 * Turns the loaded dice layout into a working panel. Each row found gets a DiceController that
 * points to the hub and to one shared DiceControllerMaster, which holds the controllers by row
 * number, and the selector's multibutton reaches the rows through that same master. The click
 * handlers keep plain pointers to components of the tree being returned, so they depend on that
 * tree staying alive.
 */
#include "app/DicePanelBuilder.h"

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "ui/AffordableLook.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/DicePanel.h"
#include "upgrades/multibutton.h"

std::unique_ptr<Node> buildDicePanel(Engine& e, GameMain& main) {
    std::unique_ptr<Node> panel = loadPanel(e, "layouts/dice_panel.json", "DicePanel");
    if (!panel) return nullptr;
    Node* root = panel.get();
    auto* shown = root->addComponent<DicePanel>();
    auto* master = root->addComponent<DiceControllerMaster>();

    for (int i = 0; i < 8; ++i) {
        Node* row = root->child("Row" + std::to_string(i));
        // A missing row is logged and skipped: its entry in diceControllers stays unset, and the
        // other rows are still wired.
        if (!row) {
            e.log().line("dice panel has no Row" + std::to_string(i));
            continue;
        }
        auto* c = row->addComponent<DiceController>();
        c->DiceID = i;
        c->master = master;
        c->main = &main;
        c->Dice_Image = row->child("Dice");
        c->info = row->child("Info");
        c->LvText = need<Text>(e, row, "Info/Lv");
        c->MultiText = need<Text>(e, row, "Info/Multi");
        c->UpgradeText = need<Text>(e, row, "Button/Caption");
        c->button = needClick(e, row, "Button", [c] { c->PushLvUp(); });
        if (Node* b = row->child("Button")) {
            auto* look = b->addComponent<AffordableLook>();
            look->face = b->getComponent<Image>();
            look->label = comp<Text>(row, "Button/Label");
            look->caption = c->UpgradeText;
            // An evolution is free; otherwise the price on the caption against the gold.
            look->affordable = [c, m = &main] {
                // Without a player record only an evolution counts as affordable; the hub is asked
                // for its records on each call.
                return c->evolution || (m->records().data && c->prise <= m->records().data->gold);
            };
        }
        master->diceControllers[static_cast<std::size_t>(i)] = c;
    }

    if (Node* sel = root->child("Selector")) {
        auto* mb = sel->addComponent<multibutton>();
        mb->gamemain = &main;
        mb->dicemaster = master;
        mb->btn = need<Image>(e, sel, "Highlight");
        // The id is captured by value, so Multi2 calls MultiButtonMove(2).
        for (int id = 0; id < 4; ++id)
            needClick(e, sel, "Multi" + std::to_string(id), [mb, id] { mb->MultiButtonMove(id); });
    }
    needClick(e, root, "Close", [shown] { shown->Close(); });
    return panel;
}
