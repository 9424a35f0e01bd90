// Builds the equipment screen, the BP shop and their entry buttons from their layouts and adds
// them to the battle's canvas: the buttons under "MenuBar", the panels under "Panels".
//   MenuBar/EquipMenu/SwordButton -> EquipUpgrade::ShowEquip (pulses while a chest waits),
//   MenuBar/EquipMenu/BPShopButton -> BPShop::OpenShop,
//   Panels/EquipPanel: TabList / TabBuy / TabDraw -> ShowList / ShowBuy / ShowDraw, Close ->
//     CloseEquip; List (Equip_ItemList), Buy (equip_buyItem), Draw (itemDrop, also the hub's
//     drop offer),
//   Panels/BPShopPanel: RowN/BoostN -> BPShop::BuyBPItem(N), Close -> CloseShop.
// Run after the dice panel is built: the shop refreshes its rows after a purchase.
#pragma once

class Engine;
class GameMain;
class Node;

void buildEquipScreens(Engine& e, Node& canvas, GameMain& main);
