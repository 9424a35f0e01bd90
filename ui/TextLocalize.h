// A label whose text follows the device language.
#pragma once

#include <string>

#include "platform/Component.h"

// A label whose text follows the device language.
class TextLocalize : public Component {
public:
    std::string jpn;
    std::string eng;
    void awake() override;
};
