// Reads ahead the layouts that play opens now and then (pop-ups, story and tutorial screens),
// a piece a frame once the scene has shown and settled: the file parsed in one frame, its
// template made in the next. The frame that opens one then only makes its nodes (read and
// parsed in that frame, a layout took 5-10 ms of it in the browser at 4x CPU throttling).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"

class LayoutsAhead : public Component {
public:
    std::vector<std::string> paths;  // in the order they are read
    int settleFrames = 30;           // frames of play to wait before the first piece
    void update(float dt) override;
    bool done() const { return next_ >= paths.size(); }

private:
    std::size_t next_ = 0;
    bool parsed_ = false;
};
