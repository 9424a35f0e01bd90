/*
 * Builds the title screen, giving its component the save store and ad service before wiring the
 * buttons that call it.
 */
#include "app/TitleBuilder.h"

#include "app/AutoPlayer.h"
#include "app/Wiring.h"
#include "core/GameContext.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "story/title.h"
#include "ui/DiceAnimation.h"

void buildTitle(Engine& e, Node& root, GameContext& ctx, AdService& ads) {
    Node* canvas = root.addChild(layout::load(e, "layouts/title.json"));
    auto* t = canvas->addComponent<title>();
    // Borrowed from the context, which must outlive the title screen.
    t->store = ctx.store.get();
    t->adUtility = &ads;
    t->version = need<Text>(e, canvas, "Version");
    needClick(e, canvas, "Start", [t] { t->PressStartButton(); });
    needClick(e, canvas, "Reservation", [t] { t->Reservation(); });
    // Added only in autoplay runs, so a normal start waits for the player.
    if (ctx.autoplay) canvas->addComponent<AutoStart>();
    // The glow behind the start button breathes so the screen invites a tap.
    if (Node* glow = canvas->child("Glow")) glow->addComponent<DiceAnimation>();
}
