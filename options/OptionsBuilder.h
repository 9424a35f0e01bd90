// Builders of the options screen and the purchase panel from their layouts.
// Options (layouts/options.json) goes to "Canvas/Panels/Options", its gear entry button to
// "Canvas/MenuBar/OptionButton" at (520, -270): Settings/tgl_bgm, tgl_se, tgl_digit/tgl_jp,
// tgl_digit/tgl_en, tgl_AutoNextStage are the switches; Help, Policy, Review, Mail open the
// pages and the mail; HardResetButton opens HardReset (Panel/Yes runs the hard reset,
// Panel/No closes); Stats/opt_* are the six statistics labels; TransferButton is the entry
// to the save transfer, wired by whoever builds that panel ("Canvas/Panels/SaveTransfer").
// Purchase (layouts/purchase.json) goes to "Canvas/Panels/Purchase": Pack0..3/Buy buy the
// packs, Message/OK dismisses the notice, Close closes; BuyBP on the options screen and the
// "+" beside the BP counter open it.
#pragma once

class Engine;
class GameMain;
class Node;

void buildOptionsScreens(Engine& e, GameMain& main, Node& canvas);
