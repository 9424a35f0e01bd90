// Builds node trees from layout JSON: transform, widgets and children; "include" inlines a file.
// A description is read once into a Template (the values a build sets, pictures looked up),
// and each build makes nodes from that without looking at JSON again: lists build one row
// description many times, and a file loaded again is not read or parsed again.
#include "platform/Layout.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Widgets.h"

using nlohmann::json;

namespace layout {

// The parts of a node's description, one per widget. At namespace scope: nested in NodeDesc,
// some compilers judge them not default-constructible inside the optionals that hold them.
struct Pic {
    // Left empty when the description names no picture; Maker::make then skips the lookup and the
    // widget's own picture stands.
    std::string path;
    // The picture as the resources gave it at the last build; one on its way is asked for
    // again at each build.
    mutable Picture got;
    // Set once a lookup comes back no longer arriving; from then on Maker::picture answers from
    // got without asking the resources. Both are mutable because a build sees the Template as
    // const, yet must be able to note that a picture has landed.
    mutable bool known = false;
};
struct ImageDesc {
    Pic picture;
    std::optional<Color> color;
    std::optional<bool> raycast, preserveAspect;
    std::optional<float> fill;
    // A plain bool is enough: only a given true has an effect, so false and absent need not be
    // told apart.
    bool native = false;
};
struct TextDesc {
    std::string value;
    TextStyle style;  // a new Text's style, with what the description gives
};
struct CanvasGroupDesc {
    std::optional<float> alpha;
    std::optional<bool> blocksRaycasts, interactable;
};
struct ParticlesDesc {
    Pic picture;
    std::optional<float> rate, lifetime, gravity, duration;
    std::optional<int> burst;
    // Each pair sets two fields of the effect: speed and angle give a minimum and a maximum, sizes
    // a start and an end, so "sizes": [32, 8] starts at 32 and ends at 8.
    std::optional<std::pair<float, float>> speed, angle, sizes;
    std::optional<Vec2> area;
    std::optional<Color> colorStart, colorEnd;
    std::optional<bool> loop;
};
struct ToggleDesc {
    std::optional<bool> isOn, interactable;
    // Node paths, kept as text because the nodes they name are not made yet when this is read.
    // Maker::link resolves them in each built tree; empty means no link.
    std::string graphic, group;
};
struct SliderDesc {
    std::optional<float> min, max, value;
    std::string fill;
};
struct ButtonDesc {
    std::optional<bool> interactable;
};

// What the builder sets on one node; a value left unset keeps the widget's own default.
struct NodeDesc {
    using Pic = layout::Pic;

    std::string name, tag;
    std::optional<Vec3> pos, scale;
    std::optional<Vec2> size, anchor;
    std::optional<bool> active, stretch;
    std::optional<float> rotation;
    std::optional<int> sort;
    // Widgets, added in this order.
    std::optional<ImageDesc> image;
    std::optional<TextDesc> text;
    std::optional<ButtonDesc> button;
    bool toggleGroup = false;
    std::optional<CanvasGroupDesc> canvasGroup;
    bool pointer = false;
    std::optional<ParticlesDesc> particles;
    std::optional<std::map<std::string, AnimationClip>> animation;
    std::optional<ToggleDesc> toggle;
    std::optional<SliderDesc> slider;
    // Held by value, so the Template owns the whole tree of descriptions. Maker::linked points
    // into these vectors while a build runs, so they must not change during one.
    std::vector<NodeDesc> children;
};

struct Template {
    std::string source;  // for log lines
    NodeDesc root;
    // Lines about bad values and unreadable includes, logged by each build as a build
    // straight from the JSON would.
    std::vector<std::string> complaints;
};

}  // namespace layout

namespace {
using layout::NodeDesc;

// Reads a JSON node description into a NodeDesc.
struct Reader {
    // The Template's source must be set before reading starts, since each complaint quotes it.
    Reader(Engine& engine, layout::Template& into) : e(engine), t(into) {}
    Engine& e;
    layout::Template& t;

    // Stores the line in the Template and does not log it; layout::make writes it out. The value
    // is shown as JSON, so a size given as the string big on node Gold reads: Gold.size: bad value
    // "big".
    void bad(const std::string& name, const std::string& key, const json& v) {
        t.complaints.push_back("layout " + t.source + ": " + name + "." + key + ": bad value " +
                               v.dump());
    }
    // Returns true only when out was written. A missing key is silent and a wrong type is
    // recorded, and both leave out as it was. The other readers keep the same rule, so a caller
    // can pass a variable that already holds its default.
    bool num(const json& o, const char* key, const std::string& name, float& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_number()) return bad(name, key, *it), false;
        out = it->get<float>();
        return true;
    }
    // Reads into a local first, so that the optional gets a value only from a good number. A bad
    // one leaves it unset, and the build then keeps the widget's default.
    bool num(const json& o, const char* key, const std::string& name, std::optional<float>& out) {
        float v = 0;
        if (!num(o, key, name, v)) return false;
        out = v;
        return true;
    }
    bool integer(const json& o, const char* key, const std::string& name, std::optional<int>& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        // A number written with a fraction part is refused, even 2.0, because the parser stores it
        // as a floating-point value.
        if (!it->is_number_integer()) return bad(name, key, *it), false;
        out = it->get<int>();
        return true;
    }
    bool boolean(const json& o, const char* key, const std::string& name, bool& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        // Only true and false pass; 0 and 1 are recorded as bad values.
        if (!it->is_boolean()) return bad(name, key, *it), false;
        out = it->get<bool>();
        return true;
    }
    bool boolean(const json& o, const char* key, const std::string& name,
                 std::optional<bool>& out) {
        bool v = false;
        if (!boolean(o, key, name, v)) return false;
        out = v;
        return true;
    }
    bool str(const json& o, const char* key, const std::string& name, std::string& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_string()) return bad(name, key, *it), false;
        out = it->get<std::string>();
        return true;
    }
    // Checks the whole string before handing it to Color::fromHex, which answers white for text it
    // cannot read. Without the check a mistyped colour would turn white with no line in the log,
    // and the default would be lost.
    bool color(const json& o, const char* key, const std::string& name, Color& out) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        const std::string s = it->is_string() ? it->get<std::string>() : "";
        const std::size_t len = s.size();
        // The lengths count the '#': 4 is #RGB, 5 is #RGBA, 7 is #RRGGBB and 9 is #RRGGBBAA.
        const bool shapeOk =
            !s.empty() && s[0] == '#' && (len == 4 || len == 5 || len == 7 || len == 9);
        const bool digitsOk =
            shapeOk && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!digitsOk) return bad(name, key, *it), false;
        out = Color::fromHex(s.c_str());
        return true;
    }
    bool color(const json& o, const char* key, const std::string& name, std::optional<Color>& out) {
        Color c;
        if (!color(o, key, name, c)) return false;
        out = c;
        return true;
    }
    // [a, b] or [a, b, c]; a single number gives the same value to each.
    bool vec(const json& o, const char* key, const std::string& name, float* out, int count,
             bool allowScalar) {
        auto it = o.find(key);
        if (it == o.end()) return false;
        // The single number fills all count entries: "scale": 2 gives 2, 2, 2.
        if (allowScalar && it->is_number()) {
            for (int i = 0; i < count; ++i) out[i] = it->get<float>();
            return true;
        }
        // An array may be shorter than count but needs at least two entries, and those it lacks
        // keep what the caller put in out: "pos": [10, 20] leaves z at 0. With a count of 2,
        // exactly two are needed.
        if (!it->is_array() || it->size() < 2 || it->size() > static_cast<std::size_t>(count))
            return bad(name, key, *it), false;
        // All entries are checked before the first is written, so a bad one cannot leave out half
        // filled.
        for (auto& v : *it)
            if (!v.is_number()) return bad(name, key, *it), false;
        for (std::size_t i = 0; i < it->size(); ++i) out[i] = (*it)[i].get<float>();
        return true;
    }
    std::optional<std::pair<float, float>> pair(const json& o, const char* key,
                                                const std::string& name) {
        // Needs no starting values: with a count of 2 and no scalar form, vec succeeds only after
        // writing both entries.
        float r[2];
        if (!vec(o, key, name, r, 2, false)) return std::nullopt;
        return std::pair<float, float>{r[0], r[1]};
    }
    void picture(const json& o, const std::string& name, NodeDesc::Pic& out) {
        std::string pic;
        // An empty path counts as no picture and brings no complaint, while a value that is not a
        // string is recorded by str.
        if (!str(o, "picture", name, pic) || pic.empty()) return;
        out.path = pic;
        out.got = e.resources().picture(pic);  // looked up now: the build finds it cached
        out.known = !out.got.arriving;
    }

    void read(const json& in, NodeDesc& d);
    void image(const json& o, NodeDesc& d);
    void text(const json& o, NodeDesc& d);
    void particles(const json& o, NodeDesc& d);
    void animation(const json& o, NodeDesc& d);
};

// Fills d from one description in three stages: includes are merged first, then the node's own
// values are read, then widgets and children, with a recursive call for each child. The name is
// read ahead of the other keys because their complaints quote d.name.
void Reader::read(const json& in, NodeDesc& d) {
    if (!in.is_object()) {
        t.complaints.push_back("layout " + t.source + ": a node is not an object");
        return;
    }
    // The node's description as given, or merged with what it includes. Copied only for a
    // merge: a copy at every node would copy each subtree once for each level above it.
    json merged;
    // Points at the caller's JSON until a merge is needed, and at merged from then on; the code
    // after the loop reads through it and need not know which.
    const json* p = &in;
    // An include may itself include; the including node's own keys win at each step.
    for (int hops = 0; p->contains("include") && hops < 16; ++hops) {
        // The hop limit ends the loop for a file that includes itself, directly or through others.
        // After 16 rounds an include key may still be there, but nothing below reads it.
        const json inc = p->at("include");
        std::optional<json> other;
        // An include that is not a string leaves other unset and so ends in the same complaint as
        // a file that cannot be loaded.
        if (inc.is_string()) other = e.resources().loadJson(inc.get<std::string>());
        if (!other || !other->is_object()) {
            t.complaints.push_back("layout " + t.source + ": include " + inc.dump() +
                                   " cannot be read");
            // The copy is needed only when p still points at the caller's const JSON, from which a
            // key cannot be erased. The node is then built from the keys gathered so far.
            if (p != &merged) merged = *p;
            merged.erase("include");
            p = &merged;
            break;
        }
        // Starts from the included file and lays the including node's keys over it. Keys are
        // replaced whole, not blended: an included {"name":"A","size":[8,8]} under {"name":"B"}
        // gives name B and size [8,8], but a node with its own "text" or "children" loses all of
        // the included one.
        json next = *other;
        next.erase("include");
        for (auto& [k, v] : p->items())
            if (k != "include") next[k] = v;
        // Carries the included file's own include into the next round. It is taken from other
        // because it was erased from next above, which kept it from being mixed up with the one
        // just handled.
        if (other->contains("include")) next["include"] = (*other)["include"];
        // From the second round on, p already points at merged, so next has to be complete before
        // merged is overwritten.
        merged = std::move(next);
        p = &merged;
    }
    const json& desc = *p;
    // The name is still empty while it is being read, so a complaint about the name itself shows
    // nothing before ".name". Passing d.name twice works because str writes to it last.
    str(desc, "name", d.name, d.name);
    str(desc, "tag", d.name, d.tag);
    float v3[3] = {0, 0, 0};
    if (vec(desc, "pos", d.name, v3, 3, false)) d.pos = Vec3{v3[0], v3[1], v3[2]};
    float v2[2] = {0, 0};
    if (vec(desc, "size", d.name, v2, 2, false)) d.size = Vec2{v2[0], v2[1]};
    // Starts at 1, unlike pos, so that a two-entry scale such as [2, 2] keeps a z scale of 1 and
    // does not flatten z to 0.
    float s3[3] = {1, 1, 1};
    if (vec(desc, "scale", d.name, s3, 3, true)) d.scale = Vec3{s3[0], s3[1], s3[2]};
    boolean(desc, "active", d.name, d.active);
    num(desc, "rotation", d.name, d.rotation);
    integer(desc, "sort", d.name, d.sort);
    // Fitting to other screen shapes: "anchor" [-1..1, -1..1] holds the node to its parent's
    // edges, "stretch" grows it with its parent.
    float a2[2] = {0, 0};
    if (vec(desc, "anchor", d.name, a2, 2, false)) d.anchor = Vec2{a2[0], a2[1]};
    boolean(desc, "stretch", d.name, d.stretch);

    // Here and for the widgets below, a key counts only when its value is an object: "button": {}
    // adds a Button with its defaults, while "button": true is passed over without a complaint.
    if (auto it = desc.find("image"); it != desc.end() && it->is_object()) image(*it, d);
    if (auto it = desc.find("text"); it != desc.end() && it->is_object()) text(*it, d);
    if (auto it = desc.find("button"); it != desc.end() && it->is_object()) {
        // The button is put in place before its key is read, so the widget is added even when
        // interactable is missing or bad.
        boolean(*it, "interactable", d.name, d.button.emplace().interactable);
    }
    if (auto it = desc.find("toggleGroup"); it != desc.end() && it->is_object())
        d.toggleGroup = true;
    if (auto it = desc.find("canvasGroup"); it != desc.end() && it->is_object()) {
        auto& g = d.canvasGroup.emplace();
        num(*it, "alpha", d.name, g.alpha);
        boolean(*it, "blocksRaycasts", d.name, g.blocksRaycasts);
        boolean(*it, "interactable", d.name, g.interactable);
    }
    if (auto it = desc.find("pointer"); it != desc.end() && it->is_object()) d.pointer = true;
    if (auto it = desc.find("particles"); it != desc.end() && it->is_object()) particles(*it, d);
    if (auto it = desc.find("animation"); it != desc.end() && it->is_object()) animation(*it, d);
    if (auto it = desc.find("toggle"); it != desc.end() && it->is_object()) {
        auto& tg = d.toggle.emplace();
        boolean(*it, "isOn", d.name, tg.isOn);
        boolean(*it, "interactable", d.name, tg.interactable);
        str(*it, "graphic", d.name, tg.graphic);
        str(*it, "group", d.name, tg.group);
    }
    if (auto it = desc.find("slider"); it != desc.end() && it->is_object()) {
        auto& s = d.slider.emplace();
        num(*it, "min", d.name, s.min);
        num(*it, "max", d.name, s.max);
        num(*it, "value", d.name, s.value);
        str(*it, "fill", d.name, s.fill);
    }
    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) {
            bad(d.name, "children", *it);
        } else {
            // One entry for each array element, in order. An element that is not an object is
            // recorded by read and keeps a default entry, so it still becomes a plain node and its
            // siblings keep their positions.
            d.children.resize(it->size());
            std::size_t i = 0;
            for (auto& c : *it) read(c, d.children[i++]);
        }
    }
}

void Reader::image(const json& o, NodeDesc& d) {
    auto& img = d.image.emplace();
    picture(o, d.name, img.picture);
    color(o, "color", d.name, img.color);
    boolean(o, "raycast", d.name, img.raycast);
    boolean(o, "preserveAspect", d.name, img.preserveAspect);
    num(o, "fill", d.name, img.fill);
    bool native = false;
    if (boolean(o, "native", d.name, native) && native) img.native = true;
}

// The style starts with TextStyle's defaults and the readers write into it in place, so a missing
// or bad key keeps its default. The local t hides the Reader's Template of the same name;
// complaints still reach the Template through bad.
void Reader::text(const json& o, NodeDesc& d) {
    auto& t = d.text.emplace();
    const std::string& name = d.name;
    str(o, "value", name, t.value);
    num(o, "size", name, t.style.size);
    boolean(o, "bold", name, t.style.bold);
    color(o, "color", name, t.style.color);
    std::string align;
    // A word outside the three, such as "centre", is recorded and leaves the default alignment.
    if (str(o, "align", name, align)) {
        if (align == "left")
            t.style.halign = HAlign::Left;
        else if (align == "center")
            t.style.halign = HAlign::Center;
        else if (align == "right")
            t.style.halign = HAlign::Right;
        else
            bad(name, "align", o["align"]);
    }
    std::string valign;
    if (str(o, "valign", name, valign)) {
        if (valign == "top")
            t.style.valign = VAlign::Top;
        else if (valign == "middle")
            t.style.valign = VAlign::Middle;
        else if (valign == "bottom")
            t.style.valign = VAlign::Bottom;
        else
            bad(name, "valign", o["valign"]);
    }
    boolean(o, "wrap", name, t.style.wrap);
    color(o, "outline", name, t.style.outline);
    num(o, "outlineWidth", name, t.style.outlineWidth);
    color(o, "shadow", name, t.style.shadow);
    num(o, "lineSpacing", name, t.style.lineSpacing);
    num(o, "minSize", name, t.style.minSize);
}

void Reader::particles(const json& o, NodeDesc& d) {
    auto& p = d.particles.emplace();
    const std::string& name = d.name;
    picture(o, name, p.picture);
    num(o, "rate", name, p.rate);
    integer(o, "burst", name, p.burst);
    num(o, "lifetime", name, p.lifetime);
    // Assigned straight from pair, which gives an unset optional for a missing or bad value; the
    // effect's own range then stays.
    p.speed = pair(o, "speed", name);
    p.angle = pair(o, "angle", name);
    num(o, "gravity", name, p.gravity);
    p.sizes = pair(o, "sizes", name);
    if (auto a = pair(o, "area", name)) p.area = Vec2{a->first, a->second};
    if (auto it = o.find("colors"); it != o.end()) {
        const json& c = *it;
        if (c.is_array() && c.size() == 2) {
            // The color reader looks its value up by key, so the two array entries are wrapped in
            // an object under "a" and "b". A complaint therefore names that key, and a bad second
            // colour shows as ".b". Each is read alone, so one bad colour does not drop the other.
            json both = {{"a", c[0]}, {"b", c[1]}};
            color(both, "a", name, p.colorStart);
            color(both, "b", name, p.colorEnd);
        } else {
            bad(name, "colors", c);
        }
    }
    boolean(o, "loop", name, p.loop);
    num(o, "duration", name, p.duration);
}

void Reader::animation(const json& o, NodeDesc& d) {
    // Put in place before the clips are looked at, so "animation": {} still gives the node a
    // player, with no clips.
    auto& clips = d.animation.emplace();
    const std::string& name = d.name;
    auto it = o.find("clips");
    if (it == o.end()) return;
    if (!it->is_array()) return bad(name, "animation.clips", *it);
    for (auto& c : *it) {
        if (!c.is_object()) {
            bad(name, "animation.clips", c);
            continue;
        }
        AnimationClip clip;
        str(c, "name", name, clip.name);
        num(c, "frameTime", name, clip.frameTime);
        boolean(c, "loop", name, clip.loop);
        if (auto f = c.find("frames"); f != c.end() && f->is_array()) {
            for (auto& fr : *f) {
                // A frame that is not a string is recorded and skipped; the clip keeps its other
                // frames in order.
                if (fr.is_string())
                    clip.frames.push_back(fr.get<std::string>());
                else
                    bad(name, "animation.frames", fr);
            }
        }
        if (auto ev = c.find("events"); ev != c.end() && ev->is_array())
            for (auto& x : *ev) {
                AnimationClip::Event event{0, ""};
                // An event needs both a time and a name, or it is dropped while the clip stays. A
                // value of the wrong type leaves two lines, one for the key and one here for the
                // whole event; a missing key leaves only the second.
                if (!x.is_object() || !num(x, "time", name, event.time) ||
                    !str(x, "name", name, event.name)) {
                    bad(name, "animation.events", x);
                    continue;
                }
                clip.events.push_back(event);
            }
        // A later clip with the same name replaces the earlier one, and clips without a name share
        // one entry. std::move is only a cast here, so clip.name is still whole when it serves as
        // the key; the move itself happens in the assignment.
        clips[clip.name] = std::move(clip);
    }
}

// Tries the path from the node itself, then from the root, and last as a path that begins with the
// root's own name. With a root called Panel, "Panel/Check" is tried as "Check" under the root, and
// "Panel" alone gives the root. Null when none of them fits; the callers log that.
Node* resolve(Node& root, Node& from, const std::string& path) {
    if (Node* n = from.findPath(path)) return n;
    if (Node* n = root.findPath(path)) return n;
    auto slash = path.find('/');
    if (path.substr(0, slash) == root.name)
        return slash == std::string::npos ? &root : root.findPath(path.substr(slash + 1));
    return nullptr;
}

// Makes nodes from a Template.
struct Maker {
    // Serves one build of one Template. It holds references, so the engine and the Template must
    // outlive it.
    Engine& e;
    const layout::Template& t;
    // Nodes with a toggle or a slider, in tree order: their links are resolved once the whole
    // tree exists (toggle groups, graphics, slider fills).
    std::vector<std::pair<Node*, const NodeDesc*>> linked;

    // Asks the resources until the picture has arrived, then remembers it in the description, so
    // later builds of the same Template skip the lookup. The picture is returned even while on its
    // way.
    Picture picture(const NodeDesc::Pic& p) {
        if (p.known) return p.got;
        p.got = e.resources().picture(p.path);
        p.known = !p.got.arriving;
        return p.got;
    }
    std::unique_ptr<Node> make(const NodeDesc& d);
    void link(Node& root, Node& n, const NodeDesc& d);
};

// Makes the node, its widgets and then its children, depth first. Only values the description gave
// are assigned. Paths to other nodes are left for link, since they may name a node that comes
// later in the tree.
std::unique_ptr<Node> Maker::make(const NodeDesc& d) {
    auto node = std::make_unique<Node>(d.name);
    Node& n = *node;
    n.tag = d.tag;
    if (d.pos) n.localPosition = *d.pos;
    if (d.size) n.size = *d.size;
    if (d.scale) n.localScale = *d.scale;
    if (d.active) n.setActive(*d.active);
    if (d.rotation) n.rotation = *d.rotation;
    if (d.sort) n.sortOrder = *d.sort;
    if (d.anchor) n.anchor = *d.anchor;
    if (d.stretch) n.setStretch(*d.stretch);
    if (d.image) {
        const auto& o = *d.image;
        auto* img = n.addComponent<Image>();
        if (!o.picture.path.empty()) img->picture = picture(o.picture);
        if (o.color) img->color = *o.color;
        if (o.raycast) img->raycastTarget = *o.raycast;
        if (o.preserveAspect) img->preserveAspect = *o.preserveAspect;
        if (o.fill) img->fillAmount = *o.fill;
        if (o.native) img->setNativeSize();
    }
    if (d.text) {
        auto* txt = n.addComponent<Text>();
        txt->text = d.text->value;
        txt->style = d.text->style;
    }
    if (d.button) {
        auto* b = n.addComponent<Button>();
        if (d.button->interactable) b->interactable = *d.button->interactable;
    }
    if (d.toggleGroup) n.addComponent<ToggleGroup>();
    if (d.canvasGroup) {
        const auto& o = *d.canvasGroup;
        auto* g = n.addComponent<CanvasGroup>();
        if (o.alpha) g->alpha = *o.alpha;
        if (o.blocksRaycasts) g->blocksRaycasts = *o.blocksRaycasts;
        if (o.interactable) g->interactable = *o.interactable;
    }
    if (d.pointer) n.addComponent<PointerHandler>();
    if (d.particles) {
        const auto& o = *d.particles;
        auto* p = n.addComponent<ParticleEffect>();
        if (!o.picture.path.empty()) p->picture = picture(o.picture);
        if (o.rate) p->rate = *o.rate;
        if (o.burst) p->burst = *o.burst;
        if (o.lifetime) p->lifetime = *o.lifetime;
        // The comma keeps both assignments under the one if; a semicolon in its place would run
        // the second without a check and read an unset optional.
        if (o.speed) p->speedMin = o.speed->first, p->speedMax = o.speed->second;
        if (o.angle) p->angleMin = o.angle->first, p->angleMax = o.angle->second;
        if (o.gravity) p->gravity = *o.gravity;
        if (o.sizes) p->sizeStart = o.sizes->first, p->sizeEnd = o.sizes->second;
        if (o.area) p->emitArea = *o.area;
        if (o.colorStart) p->colorStart = *o.colorStart;
        if (o.colorEnd) p->colorEnd = *o.colorEnd;
        if (o.loop) p->loop = *o.loop;
        if (o.duration) p->duration = *o.duration;
    }
    if (d.animation) n.addComponent<AnimationPlayer>()->clips = *d.animation;
    if (d.toggle) {
        auto* tg = n.addComponent<Toggle>();
        // Has to be done before link, which sets the graphic active or inactive from isOn().
        if (d.toggle->isOn) tg->setIsOnWithoutNotify(*d.toggle->isOn);
        if (d.toggle->interactable) tg->interactable = *d.toggle->interactable;
    }
    if (d.slider) {
        auto* s = n.addComponent<Slider>();
        // Only the range is set here. The value waits for link, which sets it when the range and
        // the fill node are both in place.
        if (d.slider->min) s->minValue = *d.slider->min;
        if (d.slider->max) s->maxValue = *d.slider->max;
    }
    // Both pointers stay good until linking: the node lives on the heap, so passing its unique_ptr
    // to the parent does not move it, and the description lies in the Template, which a build does
    // not restructure.
    if (d.toggle || d.slider) linked.emplace_back(&n, &d);
    for (const NodeDesc& c : d.children) n.addChild(make(c));
    return node;
}

// Called for each entry of linked after the whole tree is made. A path that leads nowhere is
// logged, and the build goes on without that link.
void Maker::link(Node& root, Node& n, const NodeDesc& d) {
    if (d.toggle) {
        auto* tg = n.getComponent<Toggle>();
        const std::string& graphic = d.toggle->graphic;
        const std::string& group = d.toggle->group;
        if (!graphic.empty()) {
            // Once found, the graphic is brought in line with the toggle's starting state: with
            // "isOn": false its node is set inactive, whatever its own "active" said.
            tg->graphic = resolve(root, n, graphic);
            if (!tg->graphic)
                e.log().line("layout " + t.source + ": " + n.name + ".toggle.graphic: " + graphic +
                             " not found");
            else
                tg->graphic->setActive(tg->isOn());
        }
        if (!group.empty()) {
            Node* g = resolve(root, n, group);
            // A node that exists but has no ToggleGroup is reported as not found, just like a path
            // that leads nowhere.
            ToggleGroup* tgg = g ? g->getComponent<ToggleGroup>() : nullptr;
            if (tgg)
                tgg->add(tg);
            else
                e.log().line("layout " + t.source + ": " + n.name + ".toggle.group: " + group +
                             " not found");
        }
    }
    if (d.slider) {
        auto* s = n.getComponent<Slider>();
        if (!d.slider->fill.empty()) {
            s->fill = resolve(root, n, d.slider->fill);
            if (!s->fill)
                e.log().line("layout " + t.source + ": " + n.name +
                             ".slider.fill: " + d.slider->fill + " not found");
        }
        // The value as given, else the minimum as the layout leaves it.
        s->setValue(d.slider->value ? *d.slider->value : s->minValue);
    }
}
}  // namespace

namespace layout {
// Gives a Template even when parts of the JSON are bad: those become complaints and the rest is
// kept. Nothing is logged by compile itself, so the lines appear only when something is built from
// the result.
std::shared_ptr<const Template> compile(Engine& e, const nlohmann::json& desc,
                                        const std::string& source) {
    auto t = std::make_shared<Template>();
    t->source = source;
    Reader(e, *t).read(desc, t->root);
    return t;
}

std::unique_ptr<Node> make(Engine& e, const Template& t) {
    for (const std::string& line : t.complaints) e.log().line(line);
    Maker m{e, t, {}};
    auto root = m.make(t.root);
    // Must follow the full m.make call, so that a path can reach nodes made after the toggle or
    // slider that names them, and so that every group component already exists.
    for (auto& [n, d] : m.linked) m.link(*root, *n, *d);
    return root;
}

// The Template lives only until make returns. To build one description many times, call compile
// once and make for each copy.
std::unique_ptr<Node> build(Engine& e, const nlohmann::json& desc, const std::string& source) {
    return make(e, *compile(e, desc, source));
}

bool prefetch(Engine& e, const std::string& path) {
    if (e.resources().keptLayout(path)) return true;
    auto j = e.resources().loadJson(path);
    if (!j) return false;
    // Every picture named anywhere in it (includes are read when it is prepared).
    std::function<void(const json&)> walk = [&](const json& v) {
        // The walk is a std::function because it has to call itself by name. It does not know the
        // layout's structure: it goes through every object and array, so pictures are found at any
        // depth, under an image or particles alike.
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                // The lookup is made for its effect on the resources, and its result is dropped. A
                // "picture" of any other type is walked like the rest, and a plain value ends the
                // walk there.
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
    // Comes last because it gives the parsed JSON away; j must not be read after this.
    e.resources().keepJson(path, std::move(*j));
    return true;
}

// Looks for a kept Template first, so a path is compiled again only if the resources no longer
// hold one. A failed read keeps nothing, so the next call tries the file again.
std::shared_ptr<const Template> prepare(Engine& e, const std::string& path) {
    if (auto kept = e.resources().keptLayout(path)) return kept;
    auto j = e.resources().loadJson(path);
    if (!j) return nullptr;
    auto t = compile(e, *j, path);
    // The resources and the caller share one Template, so pictures that arrive during one build
    // are known to the later ones.
    e.resources().keepLayout(path, t);
    return t;
}

std::unique_ptr<Node> load(Engine& e, const std::string& path) {
    auto t = prepare(e, path);
    // Gives a default Node in place of null, so callers can use the result without a check.
    if (!t) return std::make_unique<Node>();
    return make(e, *t);
}
}  // namespace layout
