// Builds the options screen (layouts/options.json) under "Canvas/Panels/Options" and its gear
// entry button (layouts/menu_option.json) at "Canvas/MenuBar/OptionButton":
// Settings/tgl_bgm, tgl_se, tgl_digit/tgl_jp, tgl_digit/tgl_en, tgl_AutoNextStage are the
// switches; Help, Policy, Review, Mail open the pages and the mail; HardResetButton opens
// HardReset (Panel/Yes runs the hard reset, Panel/No closes); Stats/opt_* are the six
// statistics labels; BuyBP is wired by the purchase panel's builder; TransferButton is the
// entry to the save transfer, wired by whoever builds that panel ("Canvas/Panels/SaveTransfer").
#pragma once

class Engine;
class GameMain;
class Node;
class option;

option* buildOptions(Engine& e, Node& canvas, GameMain& main);
