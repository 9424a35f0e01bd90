/*
 * Holds the shared steps for loading layouts and making panels. Failures are logged and returned
 * as null, so a builder can stop or carry on without that part.
 */
#include "app/Wiring.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Layout.h"

// With root "Options" and path "Settings/tgl_bgm" the log reads "wiring: Options/Settings/tgl_bgm
// is missing".
void reportMissing(Engine& e, const Node* root, std::string_view path) {
    std::string where = root ? root->name : std::string("(no root)");
    if (!path.empty()) where += "/" + std::string(path);
    e.log().line("wiring: " + where + " is missing");
}

Node* addPanel(Engine& e, Node* root, std::string_view path, Vec3 open, Vec3 closed) {
    Node* n = root ? (path.empty() ? root : root->findPath(path)) : nullptr;
    if (!n) {
        reportMissing(e, root, path);
        return nullptr;
    }
    auto* p = n->addComponent<Panel>();
    p->openPosition = open;
    p->closedPosition = closed;
    return n;
}

std::unique_ptr<Node> loadPanel(Engine& e, const char* layoutPath, const char* name) {
    std::unique_ptr<Node> tree = layout::load(e, layoutPath);
    // A root without children counts as a failed layout too; its tree is freed on return.
    if (!tree || tree->children().empty()) {
        e.log().line(std::string(layoutPath) + " gave no panel");
        return nullptr;
    }
    tree->name = name;
    return tree;
}

Node* addLayout(Engine& e, Node& canvas, const char* where, const char* layoutPath,
                const char* name) {
    std::unique_ptr<Node> tree = loadPanel(e, layoutPath, name);
    if (!tree) return nullptr;
    Node* parent = canvas.child(where);
    return (parent ? parent : &canvas)->addChild(std::move(tree));
}
