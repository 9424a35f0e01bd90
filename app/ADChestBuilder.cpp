/*
 * Loads one layout tree, takes the icon and the offer panel out of it, and hangs them under two
 * different canvas parents. The chest component sits on the icon, and the buttons of both parts
 * reach it through a captured pointer.
 */
#include "app/ADChestBuilder.h"

#include <memory>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "rewards/AD_Chest.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

AD_Chest* buildADChest(Engine& e, Node& canvas, GameMain& main) {
    std::unique_ptr<Node> tree = layout::load(e, "layouts/ad_chest.json");
    Node* menu = canvas.findPath("MenuBar");
    Node* panels = canvas.findPath("Panels");
    if (!tree || !menu || !panels) return nullptr;
    std::unique_ptr<Node> icon, alert;
    if (Node* n = tree->child("ADChest")) icon = tree->detachChild(n);
    if (Node* n = tree->child("ADAlert")) alert = tree->detachChild(n);
    // Both halves must exist before either is attached, so a null return leaves the menu and the
    // panels without a lone half.
    if (!icon || !alert) return nullptr;
    Node* iconNode = menu->addChild(std::move(icon));
    Node* alertNode = panels->addChild(std::move(alert));
    auto* chest = iconNode->addComponent<AD_Chest>();
    chest->main = &main;
    chest->chest = iconNode->getComponent<Image>();
    chest->particle = need<ParticleEffect>(e, iconNode, "Glitter");
    chest->showADAlert = addPanel(e, alertNode, "", {289, 53.8f, 0}, {3000, 53.8f, 0});
    // Searched from the menu, because the path names the icon itself.
    needClick(e, menu, "ADChest", [chest] { chest->ShowADAlert(); });
    needClick(e, alertNode, "Watch", [chest] { chest->ShowAD(); });
    needClick(e, alertNode, "Cancel", [chest, &e] {
        AudioManager::Play(e, AUDIO::SE_BUTTON);
        chest->CancelADAlert();
    });
    return chest;
}
