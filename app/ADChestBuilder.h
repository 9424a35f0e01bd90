// Builds the advert chest from layouts/ad_chest.json: the icon "ADChest" goes to
// "Canvas/MenuBar" (tap -> AD_Chest::ShowADAlert), the offer panel "ADAlert" to "Canvas/Panels"
// (Watch -> ShowAD, Cancel -> CancelADAlert).
#pragma once

class AD_Chest;
class Engine;
class GameMain;
class Node;

AD_Chest* buildADChest(Engine& e, Node& canvas, GameMain& main);
