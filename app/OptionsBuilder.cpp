/*
 * Puts the options tree on the canvas, attaches its component, fills the fields by path and then
 * ties switches and buttons to the component's methods. Missing switches and buttons are logged by
 * the wiring helpers and skipped, so the rest of the screen still works.
 */
#include "app/OptionsBuilder.h"

#include <functional>
#include <memory>

#include "app/Wiring.h"
#include "core/GameMain.h"
#include "options/option.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"

namespace {

// Takes the pointer as need returned it: null means the switch was missing and already logged, so
// no listener is added.
void onToggle(Toggle* t, std::function<void(bool)> fn) {
    if (t) t->addListener(std::move(fn));
}

}  // namespace

option* buildOptions(Engine& e, Node& canvas, GameMain& main) {
    Node* menu = canvas.findPath("MenuBar");
    Node* panels = canvas.findPath("Panels");
    // Checked before anything is loaded, so a canvas lacking either container is left untouched.
    if (!menu || !panels) return nullptr;
    std::unique_ptr<Node> tree = loadPanel(e, "layouts/options.json", "Options");
    if (!tree) return nullptr;
    Node* root = panels->addChild(std::move(tree));
    auto* opt = root->addComponent<option>();
    opt->main = &main;
    opt->tgl_bgm = need<Toggle>(e, root, "Settings/tgl_bgm");
    opt->tgl_se = need<Toggle>(e, root, "Settings/tgl_se");
    opt->tgl_digit = need<ToggleGroup>(e, root, "Settings/tgl_digit");
    opt->tgl_jp = need<Toggle>(e, root, "Settings/tgl_digit/tgl_jp");
    opt->tgl_en = need<Toggle>(e, root, "Settings/tgl_digit/tgl_en");
    opt->tgl_AutoNextStage = need<Toggle>(e, root, "Settings/tgl_AutoNextStage");
    opt->HardReset = addPanel(e, root, "HardReset");
    onToggle(opt->tgl_bgm, [opt](bool) { opt->ChangePlayBGM(); });
    onToggle(opt->tgl_se, [opt](bool) { opt->ChangePlaySE(); });
    // Acts only on the switch turned on: choosing tgl_en leads to ChangeDigit(1) alone, even if
    // tgl_jp reports that it went off.
    onToggle(opt->tgl_jp, [opt](bool on) {
        if (on) opt->ChangeDigit(0);
    });
    onToggle(opt->tgl_en, [opt](bool on) {
        if (on) opt->ChangeDigit(1);
    });
    onToggle(opt->tgl_AutoNextStage, [opt](bool) { opt->ChangeAutoNextStage(); });
    needClick(e, root, "Close", [opt] { opt->CloseOption(); });
    needClick(e, root, "Help", [opt] { opt->ViewHelp(); });
    needClick(e, root, "Policy", [opt] { opt->ViewPolicy(); });
    needClick(e, root, "Review", [opt] { opt->goReview(); });
    needClick(e, root, "Mail", [opt] { opt->sendMail(); });
    needClick(e, root, "HardResetButton", [opt] { opt->HardResetAlert(); });
    needClick(e, root, "HardReset/Panel/No", [opt] { opt->CloseHardResetAlert(); });
    needClick(e, root, "HardReset/Panel/Yes", [opt] { opt->ConfirmHardReset(); });
    // The button has to join the menu first, because needClick looks for it below menu.
    menu->addChild(layout::load(e, "layouts/menu_option.json"));
    needClick(e, menu, "OptionButton", [opt] { opt->OpenOption(); });
    return opt;
}
