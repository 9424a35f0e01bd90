/*
 * Plays a timed script against the engine. The constructor takes the timeout out of the list and
 * sorts the rest by time; applyDue, called again as game time goes on, then walks the list with
 * one cursor that only moves forward. A tap or expect that cannot succeed yet leaves the cursor in
 * place, so everything after it waits too. Both kinds of check answer with a reason, and an empty
 * reason means nothing stands in the way. The first failure is stored as one line and stays:
 * applyDue then keeps returning true and finish has nothing more to report.
 */
#include "platform/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace {

// Opacity as drawn: the node's own picture or label times every group above it.
float effectiveAlpha(const Node& n) {
    // A node with neither picture nor label counts as 1, so only its groups matter. The walk
    // starts at the node itself: an image of alpha 0.8 with a group of 0.5 above it gives 0.4.
    float a = 1;
    if (auto* img = n.getComponent<Image>())
        a = img->color.a;
    else if (auto* t = n.getComponent<Text>())
        a = t->style.color.a;
    for (const Node* p = &n; p; p = p->parent())
        if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled) a *= g->alpha;
    return a;
}

// A node with neither a Button nor a Toggle is never interactable. One enabled group that is
// switched off, on the node or anywhere above it, is enough to turn the answer to false.
bool interactable(const Node& n) {
    bool on = false;
    if (auto* b = n.getComponent<Button>())
        on = b->enabled && b->interactable;
    else if (auto* t = n.getComponent<Toggle>())
        on = t->enabled && t->interactable;
    for (const Node* p = &n; p && on; p = p->parent())
        if (auto* g = p->getComponent<CanvasGroup>(); g && g->enabled && !g->interactable)
            on = false;
    return on;
}

// In quotes, with line breaks written as \n so that a failure stays one line.
std::string inQuotes(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    return out + "\"";
}

std::string describe(const ScriptCommand& c) {
    if (c.verb == "expect")
        return "expect " + c.path + " " + c.property + " " +
               (c.property == "text" ? inQuotes(c.value) : c.value);
    return c.verb + (c.path.empty() ? "" : " " + c.path);
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string name)
    : commands_(std::move(commands)), name_(std::move(name)) {
    // The timeout is a deadline and not a step, so it is read here and then removed. With several
    // timeout lines the last in the list wins, whatever their times.
    for (const ScriptCommand& c : commands_)
        if (c.verb == "timeout") timeout_ = c.time;
    std::erase_if(commands_, [](const ScriptCommand& c) { return c.verb == "timeout"; });
    // Stable, so commands with the same time run in the order they were given; a down and an up
    // both at 2.0 must not swap.
    std::stable_sort(
        commands_.begin(), commands_.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
}

std::string ScriptPlayer::unmet(Engine& engine, const ScriptCommand& c) const {
    // The path "record" is reserved: the property then names a field of the record, and no node is
    // looked up. Without a reader every field counts as absent.
    if (c.path == "record") {
        std::optional<std::string> v = record_ ? record_(c.property) : std::nullopt;
        if (!v) return "the record has no field " + c.property + " here";
        return *v == c.value ? "" : "the record's " + c.property + " is " + inQuotes(*v);
    }
    Node* n = engine.findPath(c.path);
    if (!n && c.property == "active" && c.value == "false") return "";  // gone counts as hidden
    if (!n) return c.path + " not found";
    if (c.property == "text") {
        auto* t = n->getComponent<Text>();
        if (!t) return c.path + " has no text";
        return t->text == c.value ? "" : "the text is " + inQuotes(t->text);
    }
    if (c.property == "active") {
        const bool on = n->activeInHierarchy();
        return on == (c.value == "true") ? ""
                                         : std::string("it is ") + (on ? "active" : "inactive");
    }
    if (c.property == "interactable") {
        const bool on = interactable(*n);
        return on == (c.value == "true")
                   ? ""
                   : std::string("it is ") + (on ? "" : "not ") + "interactable";
    }
    const float a = effectiveAlpha(*n);
    // Any property not handled above is compared as alpha. Expecting 0.5 accepts 0.495 but not
    // 0.52.
    if (std::fabs(a - std::stof(c.value)) <= 0.01f) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", a);
    return std::string("the alpha is ") + buf;
}

// Builds a line such as "script:12: tap Menu/Play failed at 3.50 s: reason". The command's own
// file, when it has one, takes the place of the script's name.
void ScriptPlayer::fail(const ScriptCommand& c, const std::string& why, double now) {
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", now);
    failure_ = (c.file.empty() ? name_ : c.file) + ":" + std::to_string(c.line) + ": " +
               describe(c) + " failed at " + at + " s: " + why;
}

bool ScriptPlayer::finish(Engine& engine, double now) {
    if (!failure_.empty()) return false;  // already reported
    for (std::size_t i = next_; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        // Other verbs check nothing, so leaving them unplayed is no failure. The first tap or
        // expect left over fails even if it would succeed now; the reason in brackets is then left
        // out.
        if (c.verb != "tap" && c.verb != "expect") continue;
        std::string why = c.verb == "tap" ? engine.tapProblem(c.path) : unmet(engine, c);
        fail(c, "the run ended first" + (why.empty() ? std::string() : " (" + why + ")"), now);
        return true;
    }
    return false;
}

bool ScriptPlayer::applyDue(Engine& engine, double now) {
    if (!failure_.empty()) return true;
    // Once the deadline has passed, nothing may wait: a command that works now still runs, but the
    // first blocked one fails in this same call.
    const bool watchdogUp = timeout_ >= 0 && now + 1e-6 >= timeout_;
    // A little slack: game time is a sum of float frame times.
    while (next_ < commands_.size() && commands_[next_].time <= now + 1e-6) {
        const ScriptCommand& c = commands_[next_];
        // Taps and checks may wait for the game (a panel sliding in, a defeat) until the
        // watchdog; without one they must work at their own time.
        const bool mayWait = timeout_ >= 0 && !watchdogUp;
        if (c.verb == "tap") {
            if (std::string why = engine.tapProblem(c.path); !why.empty()) {
                // The cursor has not moved, so the next call tries this same command again.
                if (mayWait) return false;
                fail(c, why, now);
                return true;
            }
            engine.tapPath(c.path);
        } else if (c.verb == "expect") {
            if (std::string why = unmet(engine, c); !why.empty()) {
                if (mayWait) return false;
                fail(c, why, now);
                return true;
            }
        } else if (c.verb == "click") {
            engine.clickPath(c.path);
        } else if (c.verb == "down" || c.verb == "up") {
            PointerEvent e;
            e.kind = c.verb == "down" ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
            e.pos = {c.x, c.y};
            engine.pushPointer(e);
        } else if (c.verb == "pause" || c.verb == "resume") {
            engine.applicationPause(c.verb == "pause");
        } else if (c.verb == "quit") {
            // Step past the quit before returning, so that done() and finish() look only at what
            // follows it.
            ++next_;
            return true;
        }
        ++next_;
    }
    // Reached when the next command is due later than now, such as one at 12 s with a timeout of
    // 10.
    if (watchdogUp && next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_];
        std::string why = "not reached before the timeout";
        if (c.verb == "tap") why = engine.tapProblem(c.path);
        if (c.verb == "expect") why = unmet(engine, c);
        // The reason is empty when the tap or check would succeed now and only its time had not
        // come.
        fail(c, why.empty() ? "not reached before the timeout" : why, now);
        return true;
    }
    return false;
}
