#include "app/StoryBuilder.h"

#include <memory>

#include "app/Wiring.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Widgets.h"
#include "story/ReadingCues.h"
#include "story/Story.h"
#include "story/ending.h"

namespace {

std::unique_ptr<Node> buildEvent(Engine& e) {
    std::unique_ptr<Node> root = layout::load(e, "layouts/event.json");
    Node* r = root.get();
    r->addComponent<Canvas>();
    if (!r->getComponent<CanvasGroup>()) r->addComponent<CanvasGroup>()->alpha = 0;
    auto* story = r->addComponent<Story>();
    story->bg = need<Image>(e, r, "BG");
    story->eventChar = need<Image>(e, r, "Char");
    if (story->eventChar)
        story->eventChar->enabled = false;  // no picture until the script names one
    story->FadePanel = need<Image>(e, r, "FadePanel");
    if (Node* w = r->findPath("Window")) {
        auto* m = w->addComponent<eventMessage>();
        m->story = story;
        m->txt = need<Text>(e, r, "Window/Text");
        story->eventmessage = m;
    }
    auto* cues = r->addComponent<ReadingCues>();
    cues->story = story;
    cues->marker = r->findPath("Window/Next");
    cues->skip = r->findPath("Skip");
    cues->skipLabel = need<Text>(e, r, "Skip/Label");
    eventMessage* m = story->eventmessage;
    auto tap = [m] {
        if (m) m->ShowMsgNest();
    };
    needClick(e, r, "TapArea", tap);
    needClick(e, r, "Window", tap);
    needClick(e, r, "Back", [story] { story->storyreadBefore(); });
    needClick(e, r, "Skip", [story] { story->skip(); });
    return root;
}

std::unique_ptr<Node> buildEnding(Engine& e) {
    std::unique_ptr<Node> root = layout::load(e, "layouts/ending.json");
    Node* r = root.get();
    r->addComponent<Canvas>();
    // Fields first: the component awakes once the tree joins the scene.
    auto* end = r->addComponent<ending>();
    end->bg = need<Image>(e, r, "BG");
    end->txt = r->findPath("Credits");
    end->front = need<Image>(e, r, "Front");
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
