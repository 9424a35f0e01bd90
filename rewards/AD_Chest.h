// The advert chest: opens after a random wait of 160..259 s; tapping it offers a rewarded
// video, and a video watched to the end pays one of seven rewards.
#pragma once

#include <string>

#include "core/GameRecords.h"
#include "platform/Component.h"
#include "platform/Math.h"

class AdService;
class GameMain;
class Image;
class Node;
class ParticleEffect;

class AD_Chest : public Component {
public:
    Image* chest = nullptr;
    ParticleEffect* particle = nullptr;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    std::string chest_open = "pictures/ui/icon_chest_open.png";
    std::string chest_close = "pictures/ui/icon_chest.png";
    Node* showADAlert = nullptr;
    float counter = 0;
    bool isChestEnable = false;
    float ChestEnableCounter = 0;
    bool isPlayMovie = false;

    void start() override;
    void update(float dt) override;
    void ShowADAlert();
    void ShowAD();
    void CancelADAlert();
    void enableChest();
    void getChest();
    void DisableChest();

    // The reward of outcome r (0..6) with its two draws; applies it and returns the "info" text.
    std::string applyOutcome(int r, int count);
    AdService* service() const { return ad_; }

private:
    AdService* ad_ = nullptr;
};
