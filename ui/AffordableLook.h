// A purchase button that shows whether the gold in hand pays for it: its own picture when it
// does, the grey button (caption dimmed) when it does not. It only looks; the press decides.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

class Image;
class Text;

class AffordableLook : public Component {
public:
    Image* face = nullptr;             // the button's picture
    Text* caption = nullptr;           // its caption (may be null)
    std::function<bool()> affordable;  // asked once per frame
    std::string offPicture = "pictures/ui/button_gray.png";
    float captionAlpha = 0.8f;  // caption opacity while it cannot be paid

    void update(float dt) override;
    bool looksAffordable() const { return shown_; }

private:
    void show(bool on);
    bool shown_ = true;
    bool known_ = false;
    Picture onPicture_;
    Color captionColor_;
};
