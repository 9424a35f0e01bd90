// The greetings of a start: the login-bonus panel "Prefab/LoginBonus" (layouts/login_bonus.json),
// made under "UICanvas" by GameMain::ShowLoginBonus (Continue/Slot0..6 and Total/Slot0..6 are
// the ladders, Close and OK -> LoginBonus::CloseLoginBonus), and the return bonus (WelcomeBack
// on "Canvas").
#pragma once

class Engine;
class GameMain;
class Node;

void registerLoginBonusTemplate(Engine& e);
void buildGreetings(GameMain& main, Node& canvas);
