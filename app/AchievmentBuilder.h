// Builds the achievement screen "Achievment" under "Canvas/Panels" (parked at (3000, 0)) and
// its trophy button under "Canvas/MenuBar":
//   AchievmentButton -> OpenAchievment, Close -> CloseAchievment, Prev / Next -> MovePage.
// The statistics labels of the options screen ("Panels/Options/Stats/opt_*") are bound when
// the screen starts, so the options screen may be built before or after this one.
#pragma once

class Engine;
class GameMain;
class Node;
class achievment;

achievment* buildAchievment(Engine& e, Node& canvas, GameMain& main);
