// A scene object: name, active flag, transform, UI rectangle, children and components.
// Positions are local to the parent's centre, y up, in canvas units (the canvas is
// 1136 x 640 with (0, 0) at its centre). Sibling order is draw order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class Engine;
class Component;

class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;      // degrees, counter-clockwise; applies to this node's own drawing
    Vec2 size;               // UI rectangle (width, height), centred on the position
    int sortOrder = 0;       // top-level nodes draw in ascending sortOrder, then in order

    // Tree.
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* addChild(std::unique_ptr<Node> child);           // returns the child
    Node* createChild(std::string childName);
    Node* child(std::string_view childName) const;         // direct child by name
    Node* childAt(std::size_t index) const;
    // Path of names below this node, "Panel/Row1/Button"; nullptr when any step is missing.
    Node* findPath(std::string_view path) const;
    // First descendant (depth first, self excluded) with that name.
    Node* findDescendant(std::string_view childName) const;
    // "Parent/Child" path from the top-level node down to this one.
    std::string path() const;
    void setAsLastSibling();
    void setAsFirstSibling();
    int siblingIndex() const;

    // Activity.
    void setActive(bool active);
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;

    // Components (owned by the node, in order of addition).
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren() const;  // self first, then descendants depth first
    template <class T>
    std::vector<T*> getComponentsInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Queues this node (and its subtree) for removal at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    Engine* engine() const { return engine_; }
    std::uint64_t id() const { return id_; }

    // Internal: used by the engine and by addComponent.
    void attach(Engine* engine);                 // sets the engine on the whole subtree
    Component* addComponentInternal(std::unique_ptr<Component> c);
    std::unique_ptr<Node> detachChild(Node* child);
    void markDestroyed();

private:
    friend class Engine;
    Node* parent_ = nullptr;
    Node* owner_ = nullptr;      // whose children_ holds this: the parent, or a scene container
    bool container_ = false;     // a scene's (or the kept nodes') invisible holder
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    std::uint64_t id_;
};

#include "platform/Component.h"

template <class T, class... Args>
T* Node::addComponent(Args&&... args) {
    return static_cast<T*>(addComponentInternal(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Node::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::getComponentsInChildren() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) {
        auto sub = ch->getComponentsInChildren<T>();
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}
