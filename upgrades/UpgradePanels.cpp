/*
 * Loads a panel's layout, attaches its components and connects its buttons to them by node path.
 * Both builders hold the tree in a unique_ptr while they work and release it at the end, so an
 * early return frees it. A missing row is logged and skipped; other missing nodes just leave null
 * pointers or unconnected buttons. The component fields are filled here, before the caller puts
 * the tree in the scene.
 */
#include "upgrades/UpgradePanels.h"

#include <functional>
#include <memory>
#include <string>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "upgrades/ComboUpgrade.h"
#include "upgrades/DiceController.h"
#include "upgrades/DiceControllerMaster.h"
#include "upgrades/DicePanel.h"
#include "upgrades/MultiButton_HandUpgrade.h"
#include "upgrades/comboUpgradeObjectController.h"
#include "upgrades/multibutton.h"

namespace {

// Null when the root, the path or the component is missing, so the result can go straight into a
// component's field.
template <class T>
T* comp(Node* root, const std::string& path) {
    Node* n = root ? root->findPath(path) : nullptr;
    return n ? n->getComponent<T>() : nullptr;
}

// Returns the button so that callers can keep it, or null when there is none and fn is dropped.
Button* onClick(Node* root, const std::string& path, std::function<void()> fn) {
    auto* b = comp<Button>(root, path);
    if (b) b->addListener(std::move(fn));
    return b;
}

std::unique_ptr<Node> loadPanel(Engine& e, const char* layoutPath, const char* name) {
    std::unique_ptr<Node> tree = layout::load(e, layoutPath);
    // A tree without children counts as a failed load too, as it would have no rows or buttons to
    // connect.
    if (!tree || tree->children().empty()) {
        e.log().line(std::string(layoutPath) + " gave no panel");
        return nullptr;
    }
    tree->name = name;
    return tree;
}

}  // namespace

Node* buildDicePanel(Engine& e, GameMain& main) {
    std::unique_ptr<Node> panel = loadPanel(e, "layouts/dice_panel.json", "DicePanel");
    if (!panel) return nullptr;
    Node* root = panel.get();
    auto* shown = root->addComponent<DicePanel>();
    auto* master = root->addComponent<DiceControllerMaster>();

    for (int i = 0; i < 8; ++i) {
        Node* row = root->child("Row" + std::to_string(i));
        if (!row) {
            e.log().line("dice panel has no Row" + std::to_string(i));
            // The master's entry for this die stays null, so code that reaches rows through the
            // master must allow for that.
            continue;
        }
        auto* c = row->addComponent<DiceController>();
        c->DiceID = i;
        c->master = master;
        c->main = &main;
        c->Dice_Image = row->child("Dice");
        c->info = row->child("Info");
        c->LvText = comp<Text>(row, "Info/Lv");
        c->MultiText = comp<Text>(row, "Info/Multi");
        c->UpgradeText = comp<Text>(row, "Button/Caption");
        // The raw pointer is enough: the row's component sits in the same tree as the button that
        // calls it.
        c->button = onClick(row, "Button", [c] { c->PushLvUp(); });
        master->diceControllers[static_cast<std::size_t>(i)] = c;
    }

    if (Node* sel = root->child("Selector")) {
        auto* mb = sel->addComponent<multibutton>();
        mb->gamemain = &main;
        mb->dicemaster = master;
        mb->btn = comp<Image>(sel, "Highlight");
        // The id is captured by value, so each button keeps its own step, 0 to 3, after the loop
        // has ended.
        for (int id = 0; id < 4; ++id)
            onClick(sel, "Multi" + std::to_string(id), [mb, id] { mb->MultiButtonMove(id); });
    }
    onClick(root, "Close", [shown] { shown->Close(); });
    // From here the caller owns the tree.
    return panel.release();
}

Node* buildComboPanel(Engine& e, GameMain& main) {
    std::unique_ptr<Node> panel = loadPanel(e, "layouts/combo_panel.json", "ComboPanel");
    if (!panel) return nullptr;
    Node* root = panel.get();
    auto* screen = root->addComponent<ComboUpgrade>();
    screen->main = &main;
    screen->combo = root;

    for (int hand = 1; hand <= 7; ++hand) {
        Node* row = root->child("Row" + std::to_string(hand));
        if (!row) {
            e.log().line("hand panel has no Row" + std::to_string(hand));
            continue;
        }
        auto* c = row->addComponent<comboUpgradeObjectController>();
        c->multi = comp<Text>(row, "Info/Multi");
        c->gold = comp<Text>(row, "Button/Caption");
        // Hands count from 1 but the array from 0: Row1 goes to controller[0] and Row7 to
        // controller[6], while ComboLvUp still gets the hand number.
        screen->controller[static_cast<std::size_t>(hand - 1)] = c;
        // The screen collects its row, step and close buttons in one list; buttons the layout
        // lacks are left out, so a position in the list does not reliably identify a button.
        if (Button* b = onClick(row, "Button", [screen, hand] { screen->ComboLvUp(hand); }))
            screen->buttons.push_back(b);
    }

    if (Node* sel = root->child("Selector")) {
        screen->btn = comp<Image>(sel, "Highlight");
        for (int id = 0; id < 4; ++id) {
            const std::string name = "Multi" + std::to_string(id);
            // The marker is added even when the node has no Button to connect.
            if (Node* n = sel->child(name)) n->addComponent<MultiButton_HandUpgrade>();
            if (Button* b = onClick(sel, name, [screen, id] { screen->MultiButtonMove(id); }))
                screen->buttons.push_back(b);
        }
    }
    if (Button* b = onClick(root, "Close", [screen] { screen->CloseComboUpgrade(); }))
        screen->buttons.push_back(b);
    return panel.release();
}
