// The equipment drop offer: up to three items not owned yet, in random order. The drop tab
// that shows and takes them comes with the equipment screens; until then the offer is only
// built, so the sword button knows whether anything is on offer.
#pragma once

#include <vector>

#include "core/ItemDropOffer.h"
#include "platform/Component.h"

class GameMain;

class itemDrop : public Component, public ItemDropOffer {
public:
    GameMain* main = nullptr;
    std::vector<int> offers;  // equipment slots on offer
    int count = 0;            // number of items on offer
    void MakeDrop() override;
};
