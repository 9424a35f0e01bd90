/*
 * Registers functions that build the story and ending screens, and reads the story script ahead of
 * its first use. StoryAhead queues two build steps, the script first and then the opening's
 * pictures, which are found through that script. The event screen's function shares ownership of
 * the StoryAhead and passes the parsed book to each screen it builds.
 */
#include "app/StoryBuilder.h"

#include <memory>
#include <string>

#include "app/Wiring.h"
#include "platform/Engine.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "story/ReadingCues.h"
#include "story/Story.h"
#include "story/ending.h"

namespace {

constexpr const char* kEventLayout = "layouts/event.json";
constexpr int kOpeningStory = 0;  // told as the first battle begins

std::unique_ptr<Node> buildEvent(Engine& e, const StoryAhead& ahead) {
    // The layout's template is made in a step of the battle's build, so this reads no file.
    std::unique_ptr<Node> root = layout::load(e, kEventLayout);
    Node* r = root.get();
    r->addComponent<Canvas>();
    // A group added here starts at alpha 0, so the screen is not seen yet; one that the layout
    // already has keeps its own alpha.
    if (!r->getComponent<CanvasGroup>()) r->addComponent<CanvasGroup>()->alpha = 0;
    auto* story = r->addComponent<Story>();
    // Points into ahead rather than copying the book, and is null as long as no script has been
    // read.
    story->book = ahead.book();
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
    // Null when the layout has no Window; a tap on TapArea then does nothing.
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
        // Reuses a handler that the layout may already have put on the node, so there is one place
        // for both callbacks.
        auto* h = hold->getComponent<PointerHandler>();
        if (!h) h = hold->addComponent<PointerHandler>();
        h->onDown = [end] { end->pointerDown(); };
        h->onUp = [end] { end->pointerUP(); };
    }
    return root;
}

}  // namespace

// The order matters, as lookUpOpening finds nothing to do until readTexts has filled book_. The
// steps hold a plain this, so the object must live until they have run.
void StoryAhead::queue(Engine& e) {
    if (read_) return;
    e.buildStep([this, &e] { readTexts(e); });
    e.buildStep([this, &e] { lookUpOpening(e); });
}

void StoryAhead::readTexts(Engine& e) {
    if (read_) return;
    // Set before the load, so a script that fails to load is not tried again; book_ then stays
    // empty.
    read_ = true;
    Resources& res = e.resources();
    if (auto text = res.loadText("story")) book_.emplace(std::move(*text));
}

void StoryAhead::lookUpOpening(Engine& e) {
    if (!book_) return;
    // Looked up, not decoded: the story makes its pictures ahead itself as it opens.
    for (const StoryEvent& ev : book_->script(kOpeningStory).events)
        if (!ev.chr_name.empty()) e.resources().picture("event/" + ev.chr_name);
}

std::shared_ptr<StoryAhead> registerStoryTemplates(Engine& e) {
    auto ahead = std::make_shared<StoryAhead>();
    // The function asks for the book when it runs, not now, so registering before the script is
    // read is fine.
    e.registerTemplate("Prefab/EventCanvas",
                       [ahead](Engine& en) { return buildEvent(en, *ahead); });
    e.registerTemplate("Prefab/EndingCanvas", buildEnding);
    return ahead;
}
