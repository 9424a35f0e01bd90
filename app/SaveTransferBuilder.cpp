/*
 * Builds the transfer panel and connects it to the save store, its text boxes and its buttons.
 * Loading takes two steps: Import/Load asks, and the Confirm panel's buttons accept or cancel. The
 * panel reports a finished import through a callback that changes the scene.
 */
#include "app/SaveTransferBuilder.h"

#include "app/Wiring.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "options/SaveTransferPanel.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "services/FadeManager.h"

SaveTransferPanel* buildSaveTransferPanel(Engine& e, GameMain& main, Node& canvas) {
    Node* panels = canvas.child("Panels");
    if (!panels) panels = &canvas;
    std::unique_ptr<Node> tree = loadPanel(e, "layouts/save_transfer.json", "SaveTransfer");
    if (!tree) return nullptr;
    Node* root = panels->addChild(std::move(tree));
    auto* p = root->addComponent<SaveTransferPanel>();
    p->main = &main;
    // A borrowed pointer: the context keeps ownership of the store, and without a context the
    // panel gets null.
    p->store = main.context ? main.context->store.get() : nullptr;
    p->exportBox = need<Text>(e, root, "Export/Box/Text");
    p->importBox = need<Text>(e, root, "Import/Box/Text");
    p->message = need<Text>(e, root, "Message");
    p->copyLabel = need<Text>(e, root, "Export/Copy/Label");
    p->confirm = addPanel(e, root, "Confirm");
    Engine* en = &e;
    // Runs long after this function has returned, so it holds the engine's address; the engine
    // must outlive the panel.
    p->onImported = [en] {
        if (auto* f = FadeManager::Instance(*en)) f->LoadScene("title", 0.7f);
    };
    needClick(e, root, "Close", [p] { p->Close(); });
    needClick(e, root, "Export/Copy", [p] { p->Copy(); });
    needClick(e, root, "Import/Paste", [p] { p->Paste(); });
    needClick(e, root, "Import/Load", [p] { p->AskLoad(); });
    needClick(e, root, "Confirm/Panel/Yes", [p] { p->ConfirmLoad(); });
    needClick(e, root, "Confirm/Panel/No", [p] { p->CancelLoad(); });
    // The entry on the options screen, when that screen is built.
    needClick(e, &canvas, "Panels/Options/TransferButton", [p] { p->Show(); });
    return p;
}
