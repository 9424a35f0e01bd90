// What the equipment screen's tabs share: the item cells ("0" to "47", each with "sprite" and
// "buy_frame"), the state and master row of a slot, and the pop of their detail pop-ups.
#pragma once

#include <functional>

#include "platform/Math.h"

class Engine;
class GameMain;
class Node;
struct item;

namespace itemcells {

// The button click every tab control plays.
void click(Engine& e);
// The item's state in the equipment record (0 not owned, 1 dropped, 2 bought); 0 out of range.
int statusOf(const GameMain* m, int slot);
// The item's master row; null out of range.
const item* itemOf(const GameMain* m, int slot);
// Scales a detail pop-up to `to` (0 closed, 1 open).
void pop(Engine& e, Node* n, float to);
// Draws every cell: frame when bought, picture, colour, and onTap(slot) on the cells whose
// state is tappable.
void drawCells(GameMain* m, Node* items, Color on, Color off, bool (*tappable)(int),
               const std::function<void(int)>& onTap);

}  // namespace itemcells
