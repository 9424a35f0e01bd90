// What every screen builder wires a layout with: the component on a child at a path, and a
// click handler on a child's button. The quiet look-ups (comp, onClick) return null when the
// child or component is missing, for the parts a layout may leave out; the loud ones (need,
// needClick) also log "wiring: ... is missing", which the scene tests treat as an error, for the
// parts without which a feature would stop without a word.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "ui/Panel.h"

// The component T on the node at path below root (e.g. "Meters/ChestSlider").
template <class T>
T* comp(Node* root, std::string_view path) {
    Node* n = root ? root->findPath(path) : nullptr;
    return n ? n->getComponent<T>() : nullptr;
}

// Adds fn to the button at path below root ("" for root itself); returns the button.
inline Button* onClick(Node* root, std::string_view path, std::function<void()> fn) {
    auto* b = comp<Button>(root, path);
    if (b) b->addListener(std::move(fn));
    return b;
}

class Engine;

// Logs that the required component at path below root is missing (see need).
void reportMissing(Engine& e, const Node* root, std::string_view path);

// As comp, and a missing child or component is logged as a wiring error.
template <class T>
T* need(Engine& e, Node* root, std::string_view path) {
    T* c = comp<T>(root, path);
    if (!c) reportMissing(e, root, path);
    return c;
}

// As onClick, and a missing button is logged as a wiring error.
inline Button* needClick(Engine& e, Node* root, std::string_view path, std::function<void()> fn) {
    Button* b = onClick(root, path, std::move(fn));
    if (!b) reportMissing(e, root, path);
    return b;
}

// Makes the node at path below root ("" for root) a panel that opens at open and parks at
// closed; null, logged as a wiring error, when there is no such node.
Node* addPanel(Engine& e, Node* root, std::string_view path, Vec3 open = {0, 0, 0},
               Vec3 closed = {3000, 0, 0});

// The tree of the layout at layoutPath, renamed to name; null (and logged) when the layout
// gave nothing.
std::unique_ptr<Node> loadPanel(Engine& e, const char* layoutPath, const char* name);

// The tree of the layout at layoutPath, renamed to name, added under the canvas's container
// `where` ("Panels", "MenuBar"; the canvas itself when it has no such child); null (and
// logged) when the layout gave nothing.
Node* addLayout(Engine& e, Node& canvas, const char* where, const char* layoutPath,
                const char* name);
