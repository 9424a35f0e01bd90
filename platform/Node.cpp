// Scene tree: ownership, look-ups, sibling order and activity.
#include "platform/Node.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace {
// Ids only need to be unique within the process; they are never reused.
std::uint64_t nextNodeId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

Node::Node(std::string name) : name(std::move(name)), id_(nextNodeId()) {}

Node::~Node() {
    // Components go before children, matching the order they were built in reverse.
    components_.clear();
    children_.clear();
}

Node* Node::addChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* c = child.get();
    c->owner_ = this;
    c->parent_ = container_ ? nullptr : this;
    children_.push_back(std::move(child));
    treeChanged();
    if (engine_) {
        c->attach(engine_);
        engine_->treeJoined(*c);
    }
    return c;
}

Node* Node::createChild(std::string childName) {
    return addChild(std::make_unique<Node>(std::move(childName)));
}

Node* Node::child(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

Node* Node::childAt(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node* Node::findPath(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        cur = cur->child(step);
    }
    return const_cast<Node*>(cur);
}

Node* Node::findDescendant(std::string_view childName) const {
    for (auto& c : children_) {
        if (c->name == childName) return c.get();
        if (Node* d = c->findDescendant(childName)) return d;
    }
    return nullptr;
}

std::string Node::path() const {
    std::string out = name;
    for (const Node* p = parent_; p; p = p->parent_) out = p->name + "/" + out;
    return out;
}

void Node::setAsLastSibling() {
    if (!owner_) return;
    auto& v = owner_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
    if (it == v.end() || it + 1 == v.end()) return;
    std::rotate(it, it + 1, v.end());
    treeChanged();
}

void Node::setAsFirstSibling() {
    if (!owner_) return;
    auto& v = owner_->children_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
    if (it == v.end() || it == v.begin()) return;
    std::rotate(v.begin(), it, it + 1);
    treeChanged();
}

int Node::siblingIndex() const {
    if (!owner_) return 0;
    auto& v = owner_->children_;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    treeChanged();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::destroy() {
    if (destroyed_) return;
    markDestroyed();
    if (engine_) engine_->queueDestroy();
}

void Node::attach(Engine* engine) {
    engine_ = engine;
    for (auto& c : children_) c->attach(engine);
}

Component* Node::addComponentInternal(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    noteComponent(*raw);
    treeChanged();
    if (engine_) engine_->componentAdded(*raw);
    return raw;
}

void Node::noteComponent(Component& c) {
    using Kind = Component::DrawKind;
    // The engine's own widgets (most of what a layout adds) are told by their exact type;
    // each is none of the others, which spares the casts below (a layout's build spent a
    // third of its time in them).
    const std::type_info& type = typeid(c);
    auto exactly = [&](auto*& slot) {
        using T = std::remove_reference_t<decltype(*slot)>;
        if (type != typeid(T)) return false;
        if (!slot) slot = static_cast<T*>(&c);
        return true;
    };
    if (exactly(widgets_.image)) {
        c.drawKind_ = Kind::PlainImage;
        return;
    }
    if (exactly(widgets_.text)) {
        c.drawKind_ = Kind::PlainText;
        return;
    }
    if (exactly(widgets_.button) || exactly(widgets_.toggle) || exactly(widgets_.pointerHandler) ||
        exactly(widgets_.canvasGroup) || exactly(widgets_.canvas) || exactly(widgets_.slider))
        return;
    if (auto* img = dynamic_cast<Image*>(&c)) {
        c.drawKind_ = typeid(c) == typeid(Image) ? Kind::PlainImage : Kind::Image;
        if (!widgets_.image) widgets_.image = img;
    } else if (auto* txt = dynamic_cast<Text*>(&c)) {
        c.drawKind_ = typeid(c) == typeid(Text) ? Kind::PlainText : Kind::Text;
        if (!widgets_.text) widgets_.text = txt;
    }
    auto first = [&c](auto*& slot) {
        using T = std::remove_reference_t<decltype(*slot)>;
        if (!slot) slot = dynamic_cast<T*>(&c);
    };
    first(widgets_.button);
    first(widgets_.toggle);
    first(widgets_.pointerHandler);
    first(widgets_.canvasGroup);
    first(widgets_.canvas);
    first(widgets_.slider);
}

void Node::setStretch(bool on) {
    if (stretch_ == on) return;
    stretch_ = on;
    if (owner_) owner_->stretchChildrenStale_ = true;
}

const std::vector<Node*>& Node::stretchChildren() const {
    if (stretchChildrenStale_) {
        stretchChildren_.clear();
        for (auto& c : children_)
            if (c->stretch_) stretchChildren_.push_back(c.get());
        stretchChildrenStale_ = false;
    }
    return stretchChildren_;
}

void Node::treeChanged() const {
    // Every change of a children list comes through here from the node or a child of it.
    for (const Node* n = this; n; n = n->owner_) {
        n->liveBelowStale_ = true;
        n->stretchChildrenStale_ = true;
    }
    if (engine_) engine_->treeChanged();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != child) continue;
        std::unique_ptr<Node> out = std::move(*it);
        children_.erase(it);
        out->parent_ = nullptr;
        out->owner_ = nullptr;
        treeChanged();
        return out;
    }
    return nullptr;
}

void Node::markDestroyed() {
    destroyed_ = true;
    for (auto& c : children_) c->markDestroyed();
}
