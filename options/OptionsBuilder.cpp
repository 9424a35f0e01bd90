/*
 * Builds the options panel and the shop panel from layout files and connects their widgets to the
 * option and Purchasing components. Both panels go under Panels, while the buttons that open them
 * from the battle are added to MenuBar. The options panel comes first, because the shop also
 * connects a button inside it. Listeners keep raw pointers to these components, so the panels must
 * live as long as the buttons that call them.
 */
#include "options/OptionsBuilder.h"

#include <functional>
#include <memory>
#include <string>

#include "core/GameMain.h"
#include "options/Purchasing.h"
#include "options/option.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"

namespace {

// A null root, an unknown path and a missing component all give null, so callers need one check
// for the three cases.
template <class T>
T* comp(Node* root, const std::string& path) {
    Node* n = root ? root->findPath(path) : nullptr;
    return n ? n->getComponent<T>() : nullptr;
}

// A button the layout lacks is skipped without a message, and the other buttons still connect.
void onClick(Node* root, const std::string& path, std::function<void()> fn) {
    if (auto* b = comp<Button>(root, path)) b->addListener(std::move(fn));
}

void onToggle(Toggle* t, std::function<void(bool)> fn) {
    if (t) t->addListener(std::move(fn));
}

// A round entry button on the menu bar: icon on a dark plate, a caption below.
Node* entryButton(Node& menu, const char* name, Vec3 pos, const char* icon, const char* caption) {
    nlohmann::json desc = {
        {"name", name},
        {"pos", {pos.x, pos.y}},
        {"size", {100, 80}},
        {"anchor", {1, -1}},
        {"button", nlohmann::json::object()},
        {"image", {{"picture", "pictures/ui/panel.png"}}},
        {"children",
         {{{"name", "Icon"}, {"pos", {0, 8}}, {"size", {52, 52}}, {"image", {{"picture", icon}}}},
          {{"name", "Label"},
           {"pos", {0, -27}},
           {"size", {96, 24}},
           {"text",
            {{"value", caption},
             {"size", 16},
             {"bold", true},
             {"color", "#FFFFFF"},
             {"outline", "#101838"},
             {"outlineWidth", 2}}}}}}};
    Engine* e = menu.engine();
    return menu.addChild(layout::build(*e, desc));
}

}  // namespace

void buildOptionsScreens(Engine& e, GameMain& main, Node& canvas) {
    Node* menu = canvas.findPath("MenuBar");
    Node* panels = canvas.findPath("Panels");
    // Both parents are checked before anything is built, so a canvas lacking either one stays
    // unchanged.
    if (!menu || !panels) return;

    std::unique_ptr<Node> tree = layout::load(e, "layouts/options.json");
    if (!tree || tree->children().empty()) return;
    tree->name = "Options";
    // addChild takes over the tree, so the node it returns is the one to use after the move.
    Node* root = panels->addChild(std::move(tree));
    auto* opt = root->addComponent<option>();
    opt->main = &main;
    // A widget missing from the layout leaves its pointer null.
    opt->tgl_bgm = comp<Toggle>(root, "Settings/tgl_bgm");
    opt->tgl_se = comp<Toggle>(root, "Settings/tgl_se");
    opt->tgl_digit = comp<ToggleGroup>(root, "Settings/tgl_digit");
    opt->tgl_jp = comp<Toggle>(root, "Settings/tgl_digit/tgl_jp");
    opt->tgl_en = comp<Toggle>(root, "Settings/tgl_digit/tgl_en");
    opt->tgl_AutoNextStage = comp<Toggle>(root, "Settings/tgl_AutoNextStage");
    opt->HardReset = root->child("HardReset");
    onToggle(opt->tgl_bgm, [opt](bool) { opt->ChangePlayBGM(); });
    onToggle(opt->tgl_se, [opt](bool) { opt->ChangePlaySE(); });
    // Only a toggle that is switched on acts: a false from tgl_jp is ignored, and a true from
    // tgl_en gives ChangeDigit(1), so one choice is applied once.
    onToggle(opt->tgl_jp, [opt](bool on) {
        if (on) opt->ChangeDigit(0);
    });
    onToggle(opt->tgl_en, [opt](bool on) {
        if (on) opt->ChangeDigit(1);
    });
    onToggle(opt->tgl_AutoNextStage, [opt](bool) { opt->ChangeAutoNextStage(); });
    onClick(root, "Close", [opt] { opt->CloseOption(); });
    onClick(root, "Help", [opt] { opt->ViewHelp(); });
    onClick(root, "Policy", [opt] { opt->ViewPolicy(); });
    onClick(root, "Review", [opt] { opt->goReview(); });
    onClick(root, "Mail", [opt] { opt->sendMail(); });
    onClick(root, "HardResetButton", [opt] { opt->HardResetAlert(); });
    onClick(root, "HardReset/Panel/No", [opt] { opt->CloseHardResetAlert(); });
    onClick(root, "HardReset/Panel/Yes", [opt] { opt->ConfirmHardReset(); });
    // Added before its listener is set, because onClick finds the button by its name under
    // MenuBar.
    entryButton(*menu, "OptionButton", {496, -270, 0}, "pictures/ui/icon_gear.png", "オプション");
    onClick(menu, "OptionButton", [opt] { opt->OpenOption(); });

    std::unique_ptr<Node> ptree = layout::load(e, "layouts/purchase.json");
    // Without the shop layout the options screen stays in place, but its BuyBP button gets no
    // listener here and the plus button is not created.
    if (!ptree || ptree->children().empty()) return;
    ptree->name = "Purchase";
    Node* proot = panels->addChild(std::move(ptree));
    auto* shop = proot->addComponent<Purchasing>();
    shop->main = &main;
    shop->message = proot->child("Message");
    // p is captured by value, so Pack2/Buy still calls Buy(2) after the loop has ended.
    for (int p = 0; p < 4; ++p)
        onClick(proot, "Pack" + std::to_string(p) + "/Buy", [shop, p] { shop->Buy(p); });
    onClick(proot, "Message/OK", [shop] { shop->HideMessage(); });
    onClick(proot, "Close", [shop] { shop->ClosePurchase(); });
    // root is the options panel, not the shop; its button can only be connected now that shop
    // exists.
    onClick(root, "BuyBP", [shop] { shop->OpenPurchase(); });
    // A small "+" on the BP counter: where a player looks when BP runs short.
    nlohmann::json plus = {{"name", "BuyBPPlus"},
                           {"pos", {-92, 292}},
                           {"anchor", {-1, 1}},
                           {"size", {30, 30}},
                           {"button", nlohmann::json::object()},
                           {"image", {{"picture", "pictures/ui/button_green.png"}}},
                           {"children",
                            {{{"name", "Label"},
                              {"pos", {0, 1}},
                              {"size", {28, 28}},
                              {"text",
                               {{"value", "+"},
                                {"size", 24},
                                {"bold", true},
                                {"color", "#FFFFFF"},
                                {"outline", "#103010"},
                                {"outlineWidth", 2}}}}}}};
    menu->addChild(layout::build(e, plus));
    onClick(menu, "BuyBPPlus", [shop] { shop->OpenPurchase(); });
}
