/*
 * Moves a panel between its two positions and remembers which was asked for last, so isOpen gives
 * the new answer at once, even while a slide is still running.
 */
#include "ui/Panel.h"

#include "platform/Engine.h"

void Panel::open() {
    state_ = 1;
    moveTo(openPosition);
}

void Panel::close() {
    state_ = 0;
    moveTo(closedPosition);
}

bool Panel::isOpen() const {
    if (state_ >= 0) return state_ == 1;
    return node().localPosition.x != closedPosition.x;
}

void Panel::moveTo(const Vec3& to) {
    // A slide still under way would go on writing x against the new target, so it ends first, also
    // before an instant move.
    slide_.kill();
    if (slideSeconds <= 0) {
        node().localPosition = to;
        return;
    }
    slide_ = engine().tweens().moveX(&node(), to.x, slideSeconds).ease(Ease::OutCirc);
}

Panel* Panel::on(const Node* n) { return n ? n->getComponent<Panel>() : nullptr; }

void openPanel(const Node* n) {
    if (Panel* p = Panel::on(n)) p->open();
}

void closePanel(const Node* n) {
    if (Panel* p = Panel::on(n)) p->close();
}

bool panelIsOpen(const Node* n) {
    const Panel* p = Panel::on(n);
    return p && p->isOpen();
}
