/*
 * Builds the event screen and the ending screen from their layouts, and registers both builders
 * under their prefab names. A builder loads a node tree, adds the components, finds parts by path
 * to fill in their pointers, connects the input and hands the tree over to its caller. Parts that
 * a layout lacks stay null or unconnected. On the event screen a cue component reads the story's
 * state at each update and adjusts the marker and the skip button to match.
 */
#include "story/StoryTemplates.h"

#include <cmath>
#include <functional>

#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "story/Story.h"
#include "story/ending.h"

namespace {

// Null means either no node at the path or no such component on it, so callers need only one test.
template <class T>
T* part(Node* root, const char* path) {
    Node* n = root->findPath(path);
    return n ? n->getComponent<T>() : nullptr;
}

// Without a button at the path the listener is dropped silently.
void bind(Node* root, const char* path, std::function<void()> fn) {
    if (auto* b = part<Button>(root, path)) b->addListener(std::move(fn));
}

// Reading cues: the "more" marker of the message window bobs while the reader waits for a
// tap, and on an entry only the skip control leaves the skip button reads "つぎへ" and pulses.
class ReadingCues : public Component {
public:
    Story* story = nullptr;
    Node* marker = nullptr;
    Node* skip = nullptr;
    Text* skipLabel = nullptr;
    float t = 0;
    float baseY = 0;
    void start() override {
        // The bob is added to this fixed height; adding it to the current one would make the
        // marker drift.
        if (marker) baseY = marker->localPosition.y;
    }
    void update(float dt) override {
        if (!story) return;
        t += dt;
        const bool holding = story->acceptsInput() && story->holding();
        if (marker) {
            // count is the index of the next entry, so above 0 means one has been read. A holding
            // entry hides the marker because a tap does not leave it.
            marker->setActive(story->acceptsInput() && story->eventmessage &&
                              !story->eventmessage->isShowMsg && !holding && story->count > 0);
            marker->localPosition.y = baseY + 4.0f * std::sin(t * 6.0f);
        }
        if (skip) {
            // Swings between 0.94 and 1.06, and returns to exactly 1 once the entry no longer
            // holds.
            float k = holding ? 1.0f + 0.06f * std::sin(t * 5.0f) : 1.0f;
            skip->localScale = {k, k, 1};
        }
        if (skipLabel) skipLabel->text = holding ? "つぎへ" : "スキップ";
    }
};

std::unique_ptr<Node> buildEvent(Engine& e) {
    std::unique_ptr<Node> root = layout::load(e, "layouts/event.json");
    Node* r = root.get();
    r->addComponent<Canvas>();
    // Only a group added here starts at alpha 0; one from the layout keeps its own value.
    if (!r->getComponent<CanvasGroup>()) r->addComponent<CanvasGroup>()->alpha = 0;
    auto* story = r->addComponent<Story>();
    story->bg = part<Image>(r, "BG");
    story->eventChar = part<Image>(r, "Char");
    if (story->eventChar)
        story->eventChar->enabled = false;  // no picture until the script names one
    story->FadePanel = part<Image>(r, "FadePanel");
    if (Node* w = r->findPath("Window")) {
        auto* m = w->addComponent<eventMessage>();
        m->story = story;
        m->txt = part<Text>(r, "Window/Text");
        story->eventmessage = m;
    }
    auto* cues = r->addComponent<ReadingCues>();
    cues->story = story;
    cues->marker = r->findPath("Window/Next");
    cues->skip = r->findPath("Skip");
    cues->skipLabel = part<Text>(r, "Skip/Label");
    // Copied so that the taps hold a plain pointer, null when the layout has no window.
    eventMessage* m = story->eventmessage;
    auto tap = [m] {
        if (m) m->ShowMsgNest();
    };
    bind(r, "TapArea", tap);
    bind(r, "Window", tap);
    bind(r, "Back", [story] { story->storyreadBefore(); });
    bind(r, "Skip", [story] { story->skip(); });
    return root;
}

std::unique_ptr<Node> buildEnding(Engine& e) {
    std::unique_ptr<Node> root = layout::load(e, "layouts/ending.json");
    Node* r = root.get();
    r->addComponent<Canvas>();
    // Fields first: the component awakes once the tree joins the scene.
    auto* end = r->addComponent<ending>();
    end->bg = part<Image>(r, "BG");
    end->txt = r->findPath("Credits");
    end->front = part<Image>(r, "Front");
    if (Node* hold = r->findPath("Hold")) {
        auto* h = hold->getComponent<PointerHandler>();
        if (!h) h = hold->addComponent<PointerHandler>();
        h->onDown = [end] { end->pointerDown(); };
        h->onUp = [end] { end->pointerUP(); };
    }
    return root;
}

}  // namespace

void registerStoryTemplates(Engine& e) {
    e.registerTemplate("Prefab/EventCanvas", buildEvent);
    e.registerTemplate("Prefab/EndingCanvas", buildEnding);
}
