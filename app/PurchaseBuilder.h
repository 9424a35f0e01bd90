// Builds the purchase panel (layouts/purchase.json) under "Canvas/Panels/Purchase": Pack0..3/Buy
// buy the packs, Message/OK dismisses the notice, Close closes. It opens from BuyBP on the
// options screen (when that screen is built) and from the small "+" beside the BP counter
// (layouts/menu_buy_bp.json, "Canvas/MenuBar/BuyBPPlus").
#pragma once

class Engine;
class GameMain;
class Node;
class Purchasing;

Purchasing* buildPurchase(Engine& e, Node& canvas, GameMain& main);
