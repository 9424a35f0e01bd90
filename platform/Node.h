// A scene object: name, active flag, transform, UI rectangle, children and components.
// Positions are local to the parent's centre, y up, in canvas units (the canvas is
// 1136 x 640 with (0, 0) at its centre). Sibling order is draw order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

class Engine;
class Component;
class Image;
class Text;
class Button;
class Toggle;
class PointerHandler;
class CanvasGroup;
class Canvas;
class Slider;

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
    float rotation = 0;  // degrees, counter-clockwise; applies to this node's own drawing
    Vec2 size;           // UI rectangle (width, height), centred on the position
    int sortOrder = 0;   // top-level nodes draw in ascending sortOrder, then in order
    // Fitting to a canvas wider or taller than designed: `anchor` (-1..1 per axis) is the
    // edge of the parent the node keeps its distance to (0: the centre); a `stretch` node
    // grows with its parent, from `designSize`. `extra` is how much larger than designed the
    // node is, kept by the engine's fitting pass.
    Vec2 anchor;
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    Vec2 designSize;
    Vec2 extra;

    // Tree.
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // The children that stretch, in order (the fitting pass walks only these each frame).
    const std::vector<Node*>& stretchChildren() const;
    Node* addChild(std::unique_ptr<Node> child);  // returns the child
    Node* createChild(std::string childName);
    Node* child(std::string_view childName) const;  // direct child by name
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
    void attach(Engine* engine);  // sets the engine on the whole subtree
    Component* addComponentInternal(std::unique_ptr<Component> c);
    std::unique_ptr<Node> detachChild(Node* child);
    void markDestroyed();

    // The first component of each engine widget type (what getComponent<T> returns for them),
    // kept as components are added; components are never removed from a living node.
    struct Widgets {
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        Toggle* toggle = nullptr;
        PointerHandler* pointerHandler = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        Canvas* canvas = nullptr;
        Slider* slider = nullptr;
    };
    const Widgets& widgets() const { return widgets_; }

private:
    friend class Engine;
    template <class T>
    static constexpr bool kCachedWidget =
        std::is_same_v<T, Image> || std::is_same_v<T, Text> || std::is_same_v<T, Button> ||
        std::is_same_v<T, Toggle> || std::is_same_v<T, PointerHandler> ||
        std::is_same_v<T, CanvasGroup> || std::is_same_v<T, Canvas> || std::is_same_v<T, Slider>;
    template <class T>
    void appendComponents(std::vector<T*>& out) const;
    // Tells the engine its lists of live components are stale, and this node and those above
    // it that what they keep of them is.
    void treeChanged() const;
    void noteComponent(Component& c);

    Widgets widgets_;
    Node* parent_ = nullptr;
    Node* owner_ = nullptr;   // whose children_ holds this: the parent, or a scene container
    bool container_ = false;  // a scene's (or the kept nodes') invisible holder
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    std::uint64_t id_;
    // For a node with children: of the components of its active subtree in tree order, as the
    // engine's walk for its live lists collects them, those not started and those with an
    // update of their own, kept until a change at or below it. A component never becomes
    // unstarted again nor gains an update, so the engine drops from them those that started
    // or turned out to have none since.
    mutable std::vector<Component*> unstartedBelow_;
    mutable std::vector<Component*> updatersBelow_;
    mutable bool liveBelowStale_ = true;
    bool stretch_ = false;
    // The children that stretch, kept until the children or one's stretch change.
    mutable std::vector<Node*> stretchChildren_;
    mutable bool stretchChildrenStale_ = true;
};

#include "platform/Component.h"

template <class T, class... Args>
T* Node::addComponent(Args&&... args) {
    return static_cast<T*>(addComponentInternal(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::getComponent() const {
    if constexpr (std::is_same_v<T, Image>)
        return widgets_.image;
    else if constexpr (std::is_same_v<T, Text>)
        return widgets_.text;
    else if constexpr (std::is_same_v<T, Button>)
        return widgets_.button;
    else if constexpr (std::is_same_v<T, Toggle>)
        return widgets_.toggle;
    else if constexpr (std::is_same_v<T, PointerHandler>)
        return widgets_.pointerHandler;
    else if constexpr (std::is_same_v<T, CanvasGroup>)
        return widgets_.canvasGroup;
    else if constexpr (std::is_same_v<T, Canvas>)
        return widgets_.canvas;
    else if constexpr (std::is_same_v<T, Slider>)
        return widgets_.slider;
    else {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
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
    appendComponents(out);
    return out;
}

template <class T>
void Node::appendComponents(std::vector<T*>& out) const {
    // A node without a widget of a cached type has none to cast.
    if (!kCachedWidget<T> || getComponent<T>())
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->appendComponents(out);
}
