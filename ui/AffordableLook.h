// A purchase button that shows whether the gold in hand pays for it: its own picture when it
// does, the grey button when it does not, its texts then white on a dark outline so they read
// on the grey. It only looks; the press decides.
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
    Text* label = nullptr;             // a second line such as "強化" (may be null)
    std::function<bool()> affordable;  // asked once per frame
    std::string offPicture = "pictures/ui/button_gray.png";
    Color offText{1, 1, 1, 1};                // text colour on the grey button
    Color offOutline{0.2f, 0.22f, 0.27f, 1};  // and its outline

    void update(float dt) override;
    bool looksAffordable() const { return shown_; }

private:
    void show(bool on);
    bool shown_ = true;
    bool known_ = false;
    struct Look {
        Color color, outline;
    };
    Picture onPicture_;
    Look captionLook_, labelLook_;
};
