// The title screen: start button, version line, banner request and the reservation reward.
#pragma once

#include <memory>

#include "platform/Component.h"

class UserData;
class Text;
class SaveStore;
class AdService;

class title : public Component {
public:
    std::unique_ptr<UserData> data;  // read when the reservation reward is given
    int Reserve = 0;
    int res = 0;
    Text* version = nullptr;
    float screenWidth = 0;
    AdService* adUtility = nullptr;
    SaveStore* store = nullptr;  // set by the builder

    title();
    ~title() override;
    void awake() override;
    void start() override;
    void PressStartButton();
    void Reservation();
};
