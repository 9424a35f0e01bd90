/*
 * Attaches the achievement screen to the canvas, fills in its data and labels, and wires its
 * buttons to the component on the screen's root. The row layout is read once here and kept as
 * JSON, ready before the step that builds the rows is queued. The trophy button is added last,
 * since its handler needs the finished component.
 */
#include "app/AchievmentBuilder.h"

#include <string>

#include "app/Wiring.h"
#include "core/GameContext.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "rewards/achievment.h"

achievment* buildAchievment(Engine& e, Node& canvas, GameMain& main) {
    Node* root = addLayout(e, canvas, "Panels", "layouts/achievment.json", "Achievment");
    if (!root) return nullptr;
    auto* a = root->addComponent<achievment>();
    a->main = &main;
    a->content = root->child("Content");
    if (GameContext* ctx = main.context) a->achievments = &ctx->achievments;
    if (auto text = e.resources().loadText("layouts/achievment_row.json"))
        a->node = nlohmann::json::parse(*text, nullptr, false);
    // Parsing with exceptions off turns malformed text into a discarded value. That, and valid
    // JSON of another kind such as an array, is logged and replaced by an empty object, so the row
    // step still gets an object.
    if (a->node.is_discarded() || !a->node.is_object()) {
        e.log().line("layouts/achievment_row.json gave no row");
        a->node = nlohmann::json::object();
    }
    // The rows in a step of their own: 50 of them are a frame's work in the browser.
    e.buildStep([a] { a->buildRows(); });
    a->pageLabel = need<Text>(e, root, "Page");
    a->progressLabel = need<Text>(e, root, "Progress");
    a->firstRowY = 190;
    a->rowHeight = 78;
    needClick(e, root, "Close", [a] { a->CloseAchievment(); });
    needClick(e, root, "Prev", [a] { a->MovePage(-1); });
    needClick(e, root, "Next", [a] { a->MovePage(1); });
    // The handler below outlives this call, so it copies this pointer.
    Node* c = &canvas;
    a->bindStats = [a, c, &e] {
        const std::string stats = "Panels/Options/Stats/";
        a->opt_playtime = need<Text>(e, c, stats + "opt_playtime");
        a->opt_totalgold = need<Text>(e, c, stats + "opt_totalgold");
        a->opt_totalmonster = need<Text>(e, c, stats + "opt_totalmonster");
        a->opt_handroll = need<Text>(e, c, stats + "opt_handroll");
        a->opt_totalitem = need<Text>(e, c, stats + "opt_totalitem");
        a->opt_demengeon = need<Text>(e, c, stats + "opt_demengeon");
    };
    // Without this button the screen is still returned.
    if (Node* button =
            addLayout(e, canvas, "MenuBar", "layouts/menu_achievment.json", "AchievmentButton"))
        needClick(e, button, "", [a] { a->OpenAchievment(); });
    return a;
}
