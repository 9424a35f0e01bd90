/*
 * Loads layouts, attaches the components that run them and wires their buttons. The login panel is
 * only registered here, as a factory behind a template name, while buildGreetings attaches the
 * return bonus and the chest to the canvas at once. Nodes are held by unique_ptr until a parent
 * takes them; the click handlers keep raw component pointers.
 */
#include "rewards/GreetingBuilders.h"

#include <functional>
#include <memory>
#include <string>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "rewards/AD_Chest.h"
#include "rewards/LoginBonus.h"
#include "rewards/ReturnBonus.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {

// A missing root, path or Button is passed over silently, so a layout without that button still
// builds.
void onClick(Node* root, const std::string& path, std::function<void()> fn) {
    Node* n = root ? root->findPath(path) : nullptr;
    if (auto* b = n ? n->getComponent<Button>() : nullptr) b->addListener(std::move(fn));
}

std::unique_ptr<Node> buildLoginBonus(Engine& e) {
    std::unique_ptr<Node> root = layout::load(e, "layouts/login_bonus.json");
    root->name = "LoginBonus";
    auto* lb = root->addComponent<LoginBonus>();
    for (int i = 0; i < 7; ++i) {
        std::string slot = "Slot" + std::to_string(i);
        lb->ContinueLogins[i] = root->findPath("Continue/" + slot);
        lb->TotalLogins[i] = root->findPath("Total/" + slot);
    }
    if (Node* r = root->child("Reward")) lb->rewardText = r->getComponent<Text>();
    onClick(root.get(), "Close", [lb] { lb->CloseLoginBonus(); });
    onClick(root.get(), "OK", [lb] { lb->CloseLoginBonus(); });
    return root;
}

}  // namespace

void registerGreetingTemplates(Engine& e) {
    e.registerTemplate("Prefab/LoginBonus", [](Engine& en) { return buildLoginBonus(en); });
}

void buildGreetings(Engine& e, GameMain& main, Node& canvas) {
    auto* welcome = canvas.addComponent<WelcomeBack>();
    welcome->main = &main;
    main.greeting = welcome;
    // Must match the name registered in registerGreetingTemplates.
    main.loginbonus = "Prefab/LoginBonus";

    std::unique_ptr<Node> tree = layout::load(e, "layouts/ad_chest.json");
    Node* menu = canvas.findPath("MenuBar");
    Node* panels = canvas.findPath("Panels");
    // The return bonus is already attached, so it stays even when the chest cannot be built.
    if (!tree || !menu || !panels) return;
    std::unique_ptr<Node> icon, alert;
    if (Node* n = tree->child("ADChest")) icon = tree->detachChild(n);
    if (Node* n = tree->child("ADAlert")) alert = tree->detachChild(n);
    // Icon and alert go in together or not at all; a lone part is freed with its unique_ptr.
    if (!icon || !alert) return;
    Node* iconNode = menu->addChild(std::move(icon));
    Node* alertNode = panels->addChild(std::move(alert));
    auto* chest = iconNode->addComponent<AD_Chest>();
    chest->main = &main;
    chest->chest = iconNode->getComponent<Image>();
    if (Node* g = iconNode->child("Glitter")) chest->particle = g->getComponent<ParticleEffect>();
    chest->showADAlert = alertNode;
    onClick(menu, "ADChest", [chest] { chest->ShowADAlert(); });
    onClick(alertNode, "Watch", [chest] { chest->ShowAD(); });
    onClick(alertNode, "Cancel", [chest, &e] {
        // The click sound is played here because getChest also calls CancelADAlert, after a sound
        // of its own.
        AudioManager::Play(e, AUDIO::SE_BUTTON);
        chest->CancelADAlert();
    });
}
