// The equipment drop offer as the battle sees it: drawn again when the battle starts. The
// equipment feature implements it; the scene builder hands it to GameMain.
#pragma once

class ItemDropOffer {
public:
    virtual ~ItemDropOffer() = default;
    virtual void MakeDrop() = 0;
};
