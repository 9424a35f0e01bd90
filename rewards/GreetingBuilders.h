// Builders of the greeting screens: the login-bonus template, the return bonus and the advert
// chest. The login panel "Prefab/LoginBonus" (layouts/login_bonus.json) is made under
// "UICanvas" by GameMain::ShowLoginBonus: Continue/Slot0..6 and Total/Slot0..6 are the
// ladders, Close and OK -> LoginBonus::CloseLoginBonus. The advert chest
// (layouts/ad_chest.json): the icon "ADChest" goes to "Canvas/MenuBar" (tap ->
// AD_Chest::ShowADAlert), the offer panel "ADAlert" to "Canvas/Panels" (Watch -> ShowAD,
// Cancel -> CancelADAlert).
#pragma once

class Engine;
class GameMain;
class Node;

void registerGreetingTemplates(Engine& e);
void buildGreetings(Engine& e, GameMain& main, Node& canvas);
