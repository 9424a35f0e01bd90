/*
 * Hands the engine a function that builds the login-bonus panel on its own, and puts the return
 * greeting straight on the battle's canvas, where the hub reaches it.
 */
#include "app/GreetingBuilder.h"

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "rewards/LoginBonus.h"
#include "rewards/ReturnBonus.h"

namespace {

std::unique_ptr<Node> buildLoginBonus(Engine& e) {
    std::unique_ptr<Node> root = layout::load(e, "layouts/login_bonus.json");
    root->name = "LoginBonus";
    auto* lb = root->addComponent<LoginBonus>();
    // Both ladders have seven slots, and the index is the slot number: entry 3 is Continue/Slot3
    // in one and Total/Slot3 in the other.
    for (int i = 0; i < 7; ++i) {
        std::string slot = "Slot" + std::to_string(i);
        lb->ContinueLogins[i] = root->findPath("Continue/" + slot);
        lb->TotalLogins[i] = root->findPath("Total/" + slot);
    }
    lb->rewardText = need<Text>(e, root.get(), "Reward");
    needClick(e, root.get(), "Close", [lb] { lb->CloseLoginBonus(); });
    needClick(e, root.get(), "OK", [lb] { lb->CloseLoginBonus(); });
    return root;
}

}  // namespace

void registerLoginBonusTemplate(Engine& e) {
    e.registerTemplate("Prefab/LoginBonus", [](Engine& en) { return buildLoginBonus(en); });
}

void buildGreetings(GameMain& main, Node& canvas) {
    auto* welcome = canvas.addComponent<WelcomeBack>();
    // The link runs both ways: the greeting gets the hub, and the hub keeps the greeting.
    welcome->main = &main;
    main.greeting = welcome;
}
