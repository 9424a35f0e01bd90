// Builds node trees from layout JSON: transform, widgets and children; "include" inlines a file.
#include "platform/Layout.h"

#include <functional>

#include "platform/Engine.h"
#include "platform/Widgets.h"

using nlohmann::json;

namespace {
struct Builder {
    Builder(Engine& engine, std::string fileName) : e(engine), file(std::move(fileName)) {}
    Engine& e;
    std::string file;  // for log lines
    int depth = 0;
    // Links resolved once the whole tree exists (toggle groups, graphics, slider fills).
    std::vector<std::function<void(Node& root)>> links;

    void bad(const Node& n, const std::string& key, const json& v) {
        e.log().line("layout " + file + ": " + n.name + "." + key + ": bad value " + v.dump());
    }
    bool num(const json& o, const char* key, Node& n, float& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_number()) return bad(n, key, *it), false;
        out = it->get<float>();
        return true;
    }
    bool integer(const json& o, const char* key, Node& n, int& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_number_integer()) return bad(n, key, *it), false;
        out = it->get<int>();
        return true;
    }
    bool boolean(const json& o, const char* key, Node& n, bool& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_boolean()) return bad(n, key, *it), false;
        out = it->get<bool>();
        return true;
    }
    bool str(const json& o, const char* key, Node& n, std::string& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_string()) return bad(n, key, *it), false;
        out = it->get<std::string>();
        return true;
    }
    bool color(const json& o, const char* key, Node& n, Color& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        const std::string s = it->is_string() ? it->get<std::string>() : "";
        const std::size_t len = s.size();
        const bool shapeOk =
            !s.empty() && s[0] == '#' && (len == 4 || len == 5 || len == 7 || len == 9);
        const bool digitsOk =
            shapeOk && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!digitsOk) return bad(n, key, *it), false;
        out = Color::fromHex(s.c_str());
        return true;
    }
    // [a, b] or [a, b, c]; a single number gives the same value to each.
    bool vec(const json& o, const char* key, Node& n, float* out, int count, bool allowScalar) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (allowScalar && it->is_number()) {
            for (int i = 0; i < count; ++i) out[i] = it->get<float>();
            return true;
        }
        if (!it->is_array() || it->size() < 2 || it->size() > static_cast<std::size_t>(count))
            return bad(n, key, *it), false;
        for (auto& v : *it)
            if (!v.is_number()) return bad(n, key, *it), false;
        for (std::size_t i = 0; i < it->size(); ++i) out[i] = (*it)[i].get<float>();
        return true;
    }

    std::unique_ptr<Node> build(const json& desc);
    void image(const json& o, Node& n);
    void text(const json& o, Node& n);
    void particles(const json& o, Node& n);
    void animation(const json& o, Node& n);
};

Node* resolve(Node& root, Node& from, const std::string& path) {
    if (Node* n = from.findPath(path)) return n;
    if (Node* n = root.findPath(path)) return n;
    auto slash = path.find('/');
    if (path.substr(0, slash) == root.name)
        return slash == std::string::npos ? &root : root.findPath(path.substr(slash + 1));
    return nullptr;
}

std::unique_ptr<Node> Builder::build(const json& in) {
    auto node = std::make_unique<Node>();
    if (!in.is_object()) {
        e.log().line("layout " + file + ": a node is not an object");
        return node;
    }
    // The node's description as given, or merged with what it includes. Copied only for a
    // merge: a copy at every node would copy each subtree once for each level above it.
    json merged;
    const json* d = &in;
    // An include may itself include; the including node's own keys win at each step.
    for (int hops = 0; d->contains("include") && hops < 16; ++hops) {
        const json inc = d->at("include");
        std::optional<json> other;
        if (inc.is_string()) other = e.resources().loadJson(inc.get<std::string>());
        if (!other || !other->is_object()) {
            e.log().line("layout " + file + ": include " + inc.dump() + " cannot be read");
            if (d != &merged) merged = *d;
            merged.erase("include");
            d = &merged;
            break;
        }
        json next = *other;
        next.erase("include");
        for (auto& [k, v] : d->items())
            if (k != "include") next[k] = v;
        if (other->contains("include")) next["include"] = (*other)["include"];
        merged = std::move(next);
        d = &merged;
    }
    const json& desc = *d;
    Node& n = *node;
    str(desc, "name", n, n.name);
    str(desc, "tag", n, n.tag);
    float v3[3] = {0, 0, 0};
    if (vec(desc, "pos", n, v3, 3, false)) n.localPosition = {v3[0], v3[1], v3[2]};
    float v2[2] = {0, 0};
    if (vec(desc, "size", n, v2, 2, false)) n.size = {v2[0], v2[1]};
    float s3[3] = {1, 1, 1};
    if (vec(desc, "scale", n, s3, 3, true)) n.localScale = {s3[0], s3[1], s3[2]};
    bool active = true;
    if (boolean(desc, "active", n, active)) n.setActive(active);
    num(desc, "rotation", n, n.rotation);
    integer(desc, "sort", n, n.sortOrder);
    // Fitting to other screen shapes: "anchor" [-1..1, -1..1] holds the node to its parent's
    // edges, "stretch" grows it with its parent.
    float a2[2] = {0, 0};
    if (vec(desc, "anchor", n, a2, 2, false)) n.anchor = {a2[0], a2[1]};
    bool stretch = n.stretch();
    boolean(desc, "stretch", n, stretch);
    n.setStretch(stretch);

    if (auto it = desc.find("image"); it != desc.end() && it->is_object()) image(*it, n);
    if (auto it = desc.find("text"); it != desc.end() && it->is_object()) text(*it, n);
    if (auto it = desc.find("button"); it != desc.end() && it->is_object()) {
        auto* b = n.addComponent<Button>();
        boolean(*it, "interactable", n, b->interactable);
    }
    if (auto it = desc.find("toggleGroup"); it != desc.end() && it->is_object())
        n.addComponent<ToggleGroup>();
    if (auto it = desc.find("canvasGroup"); it != desc.end() && it->is_object()) {
        auto* g = n.addComponent<CanvasGroup>();
        num(*it, "alpha", n, g->alpha);
        boolean(*it, "blocksRaycasts", n, g->blocksRaycasts);
        boolean(*it, "interactable", n, g->interactable);
    }
    if (auto it = desc.find("pointer"); it != desc.end() && it->is_object())
        n.addComponent<PointerHandler>();
    if (auto it = desc.find("particles"); it != desc.end() && it->is_object()) particles(*it, n);
    if (auto it = desc.find("animation"); it != desc.end() && it->is_object()) animation(*it, n);
    if (auto it = desc.find("toggle"); it != desc.end() && it->is_object()) {
        auto* t = n.addComponent<Toggle>();
        bool on = false;
        if (boolean(*it, "isOn", n, on)) t->setIsOnWithoutNotify(on);
        boolean(*it, "interactable", n, t->interactable);
        std::string graphic, group;
        str(*it, "graphic", n, graphic);
        str(*it, "group", n, group);
        Node* self = &n;
        links.push_back([this, t, self, graphic, group](Node& root) {
            if (!graphic.empty()) {
                t->graphic = resolve(root, *self, graphic);
                if (!t->graphic)
                    e.log().line("layout " + file + ": " + self->name +
                                 ".toggle.graphic: " + graphic + " not found");
                else
                    t->graphic->setActive(t->isOn());
            }
            if (!group.empty()) {
                Node* g = resolve(root, *self, group);
                ToggleGroup* tg = g ? g->getComponent<ToggleGroup>() : nullptr;
                if (tg)
                    tg->add(t);
                else
                    e.log().line("layout " + file + ": " + self->name + ".toggle.group: " + group +
                                 " not found");
            }
        });
    }
    if (auto it = desc.find("slider"); it != desc.end() && it->is_object()) {
        auto* s = n.addComponent<Slider>();
        num(*it, "min", n, s->minValue);
        num(*it, "max", n, s->maxValue);
        float value = s->minValue;
        num(*it, "value", n, value);
        std::string fill;
        str(*it, "fill", n, fill);
        Node* self = &n;
        links.push_back([this, s, self, fill, value](Node& root) {
            if (!fill.empty()) {
                s->fill = resolve(root, *self, fill);
                if (!s->fill)
                    e.log().line("layout " + file + ": " + self->name + ".slider.fill: " + fill +
                                 " not found");
            }
            s->setValue(value);
        });
    }
    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) {
            bad(n, "children", *it);
        } else {
            ++depth;
            for (auto& c : *it) n.addChild(build(c));
            --depth;
        }
    }
    return node;
}

void Builder::image(const json& o, Node& n) {
    auto* img = n.addComponent<Image>();
    std::string pic;
    if (str(o, "picture", n, pic) && !pic.empty()) img->picture = e.resources().picture(pic);
    color(o, "color", n, img->color);
    boolean(o, "raycast", n, img->raycastTarget);
    boolean(o, "preserveAspect", n, img->preserveAspect);
    num(o, "fill", n, img->fillAmount);
    bool native = false;
    if (boolean(o, "native", n, native) && native) img->setNativeSize();
}

void Builder::text(const json& o, Node& n) {
    auto* t = n.addComponent<Text>();
    str(o, "value", n, t->text);
    num(o, "size", n, t->style.size);
    boolean(o, "bold", n, t->style.bold);
    color(o, "color", n, t->style.color);
    std::string align;
    if (str(o, "align", n, align)) {
        if (align == "left")
            t->style.halign = HAlign::Left;
        else if (align == "center")
            t->style.halign = HAlign::Center;
        else if (align == "right")
            t->style.halign = HAlign::Right;
        else
            bad(n, "align", o["align"]);
    }
    std::string valign;
    if (str(o, "valign", n, valign)) {
        if (valign == "top")
            t->style.valign = VAlign::Top;
        else if (valign == "middle")
            t->style.valign = VAlign::Middle;
        else if (valign == "bottom")
            t->style.valign = VAlign::Bottom;
        else
            bad(n, "valign", o["valign"]);
    }
    boolean(o, "wrap", n, t->style.wrap);
    color(o, "outline", n, t->style.outline);
    num(o, "outlineWidth", n, t->style.outlineWidth);
    color(o, "shadow", n, t->style.shadow);
    num(o, "lineSpacing", n, t->style.lineSpacing);
    num(o, "minSize", n, t->style.minSize);
}

void Builder::particles(const json& o, Node& n) {
    auto* p = n.addComponent<ParticleEffect>();
    std::string pic;
    if (str(o, "picture", n, pic) && !pic.empty()) p->picture = e.resources().picture(pic);
    num(o, "rate", n, p->rate);
    integer(o, "burst", n, p->burst);
    num(o, "lifetime", n, p->lifetime);
    float r[3];
    if (vec(o, "speed", n, r, 2, false)) p->speedMin = r[0], p->speedMax = r[1];
    if (vec(o, "angle", n, r, 2, false)) p->angleMin = r[0], p->angleMax = r[1];
    num(o, "gravity", n, p->gravity);
    if (vec(o, "sizes", n, r, 2, false)) p->sizeStart = r[0], p->sizeEnd = r[1];
    if (vec(o, "area", n, r, 2, false)) p->emitArea = {r[0], r[1]};
    if (auto it = o.find("colors"); it != o.end()) {
        json c = *it;
        if (c.is_array() && c.size() == 2) {
            json pair = {{"a", c[0]}, {"b", c[1]}};
            color(pair, "a", n, p->colorStart);
            color(pair, "b", n, p->colorEnd);
        } else {
            bad(n, "colors", c);
        }
    }
    boolean(o, "loop", n, p->loop);
    num(o, "duration", n, p->duration);
}

void Builder::animation(const json& o, Node& n) {
    auto* a = n.addComponent<AnimationPlayer>();
    auto it = o.find("clips");
    if (it == o.end()) return;
    if (!it->is_array()) return bad(n, "animation.clips", *it);
    for (auto& c : *it) {
        if (!c.is_object()) {
            bad(n, "animation.clips", c);
            continue;
        }
        AnimationClip clip;
        str(c, "name", n, clip.name);
        num(c, "frameTime", n, clip.frameTime);
        boolean(c, "loop", n, clip.loop);
        if (auto f = c.find("frames"); f != c.end() && f->is_array()) {
            for (auto& fr : *f) {
                if (fr.is_string())
                    clip.frames.push_back(fr.get<std::string>());
                else
                    bad(n, "animation.frames", fr);
            }
        }
        if (auto ev = c.find("events"); ev != c.end() && ev->is_array())
            for (auto& x : *ev) {
                AnimationClip::Event event{0, ""};
                if (!x.is_object() || !num(x, "time", n, event.time) ||
                    !str(x, "name", n, event.name)) {
                    bad(n, "animation.events", x);
                    continue;
                }
                clip.events.push_back(event);
            }
        a->clips[clip.name] = std::move(clip);
    }
}
}  // namespace

namespace layout {
std::unique_ptr<Node> build(Engine& e, const nlohmann::json& desc, const std::string& source) {
    Builder b(e, source);
    auto root = b.build(desc);
    for (auto& link : b.links) link(*root);
    return root;
}

void prefetch(Engine& e, const std::string& path) {
    auto j = e.resources().loadJson(path);
    if (!j) return;
    // Every picture named anywhere in it (includes are read when it is built).
    std::function<void(const json&)> walk = [&](const json& v) {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() == "picture" && it->is_string() && !it->get<std::string>().empty())
                    e.resources().picture(it->get<std::string>());
                else
                    walk(*it);
            }
        } else if (v.is_array()) {
            for (const json& x : v) walk(x);
        }
    };
    walk(*j);
    e.resources().keepJson(path, std::move(*j));
}

std::unique_ptr<Node> load(Engine& e, const std::string& path) {
    auto j = e.resources().loadJson(path);
    if (!j) return std::make_unique<Node>();
    return build(e, *j, path);
}
}  // namespace layout
