// Builds the monster book "MonsterBook" under "Canvas/Panels" (parked at (3000, 0)) and its
// book button under "Canvas/MenuBar":
//   MonsterBookButton -> OpenBook, Close -> Close, Prev -> moveBeforeBook, Next -> moveAfterBook.
#pragma once

class Engine;
class GameMain;
class Node;
class monsterBook;

monsterBook* buildMonsterBook(Engine& e, Node& canvas, GameMain& main);
