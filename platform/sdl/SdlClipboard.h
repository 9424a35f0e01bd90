// The desktop's clipboard through SDL (needs the video subsystem).
#pragma once

#include "platform/Clipboard.h"

class SdlClipboard : public Clipboard {
public:
    std::optional<std::string> text() override;
    bool setText(const std::string& text) override;
};
