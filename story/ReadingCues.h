// Reading cues of a story event: the "more" marker of the message window bobs while the reader
// waits for a tap, and on an entry only the skip control leaves, the skip button reads "つぎへ"
// and pulses.
#pragma once

#include "platform/Component.h"

class Node;
class Story;
class Text;

class ReadingCues : public Component {
public:
    Story* story = nullptr;
    Node* marker = nullptr;
    Node* skip = nullptr;
    Text* skipLabel = nullptr;
    void start() override;
    void update(float dt) override;

private:
    float t = 0;
    float baseY = 0;
};
