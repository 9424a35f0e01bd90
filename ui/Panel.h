// A panel over the battle (a shop, a list, an alert): open in its place, closed when parked
// beyond the right edge, where it is neither drawn nor tapped. Screens and tests ask isOpen
// instead of reading where the panel stands.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class Panel : public Component {
public:
    Vec3 openPosition{0, 0, 0};
    Vec3 closedPosition{3000, 0, 0};
    // 0: open and close at once; more: slide along x for that long (out-circ), height kept.
    float slideSeconds = 0;

    void open();
    void close();
    // Opened or opening; before the first open or close, read from where the layout put it.
    bool isOpen() const;

    // The panel on n, or null (also for a null n).
    static Panel* on(const Node* n);

private:
    void moveTo(const Vec3& to);
    int state_ = -1;  // -1 until the first open or close, then 1 open, 0 closed
    Tween slide_;
};

// The same for a panel that may be missing (a trimmed layout): nothing happens, closed.
void openPanel(const Node* n);
void closePanel(const Node* n);
bool panelIsOpen(const Node* n);
