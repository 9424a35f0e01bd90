// The monster book: a paged catalogue of the stage monsters that opens on the current stage's
// monster. Reached monsters show in full; the others as a black silhouette with "???". The
// monster list repeats every 182 stages and the book cycles the same way.
#pragma once

#include "core/EventHub.h"
#include "core/GameRecords.h"
#include "ui/Panel.h"

class GameMain;
class Monster;
class Image;
class Text;
struct MonsterData;

class monsterBook : public Panel {
public:
    static constexpr int kCycle = 182;

    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    int index = 0;  // the page, 0-based; grows without bound when paging forward
    const MonsterData* monster = nullptr;
    Monster* mon = nullptr;  // holds the defeat counts
    Image* image = nullptr;
    Text* monName = nullptr;
    Text* monNum = nullptr;
    Text* monStage = nullptr;
    Text* monHP = nullptr;
    Text* monGold = nullptr;
    Text* monInfo = nullptr;
    // Longest side of the picture on the page; the sprite keeps its own proportions.
    float maxPictureSize = 340;

    void start() override;
    void OpenBook();
    void Close();
    void moveBeforeBook();
    void moveAfterBook();
    void ReadMonster();
    // Defeats of monster entry e summed over every lap (positions k with k mod 182 = e).
    int defeatCount(int e) const;

private:
    Subscription defeats_;  // an open page counts the defeats paid meanwhile
};
