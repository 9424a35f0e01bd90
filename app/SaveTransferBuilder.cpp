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
    p->store = main.context ? main.context->store.get() : nullptr;
    p->exportBox = comp<Text>(root, "Export/Box/Text");
    p->importBox = comp<Text>(root, "Import/Box/Text");
    p->message = comp<Text>(root, "Message");
    p->copyLabel = comp<Text>(root, "Export/Copy/Label");
    p->confirm = root->child("Confirm");
    Engine* en = &e;
    p->onImported = [en] {
        if (auto* f = FadeManager::Instance(*en)) f->LoadScene("title", 0.7f);
    };
    onClick(root, "Close", [p] { p->Close(); });
    onClick(root, "Export/Copy", [p] { p->Copy(); });
    onClick(root, "Import/Paste", [p] { p->Paste(); });
    onClick(root, "Import/Load", [p] { p->AskLoad(); });
    onClick(root, "Confirm/Panel/Yes", [p] { p->ConfirmLoad(); });
    onClick(root, "Confirm/Panel/No", [p] { p->CancelLoad(); });
    // The entry on the options screen, when that screen is built.
    onClick(&canvas, "Panels/Options/TransferButton", [p] { p->Show(); });
    return p;
}
