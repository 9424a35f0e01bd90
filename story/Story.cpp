#include "story/Story.h"

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/CanvasSize.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {

// Characters, not bytes: the messages are Japanese UTF-8.
int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string utf8Prefix(const std::string& s, int chars) {
    std::size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == chars) break;
    }
    return s.substr(0, i);
}

constexpr float kOpenSeconds = 0.7f;

}  // namespace

// ---------------------------------------------------------------- opening

void Story::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void Story::StartEvent() {
    canvasGroup = node().getComponent<CanvasGroup>();
    main = GameMain::find(engine());
    if (main) hold_ = main->holdBattle();
    events.clear();
    auto take = [this](StoryScript script) {
        events = std::move(script.events);
        for (const std::string& p : script.problems) engine().log().line(p);
    };
    if (book)
        take(book->script(storyID));
    else if (auto text = engine().resources().loadText("story"))
        take(loadStoryScript(*text, storyID));
    else
        engine().log().line("story is missing");
    setStage();
    // The pictures the script shows are made ahead while it opens, so none stalls its turn.
    std::vector<TextureId> ahead;
    for (const Event& ev : events)
        if (!ev.chr_name.empty())
            ahead.push_back(engine().resources().picture("event/" + ev.chr_name).texture);
    engine().preparePictures(ahead);
    // The ending follows this event: its music made ready while it is read.
    if (storyID == 11)
        if (auto* a = AudioManager::Instance(engine())) a->PrepareBGM(AUDIO::BGM_ENDING);
    count = 0;
    EventStart();
}

void Story::setStage() {
    if (!bg) return;
    if (storyID == 11) {
        bg->color = Color{0, 0, 0, 1};
        return;
    }
    // The event plays on its own stage: the place of the battle it interrupts, drawn whole
    // and a little dimmed, so nothing of the battle's screen shows through.
    const Image* place = main && main->mon_object ? main->mon_object->bg_image : nullptr;
    if (place && !place->picture.empty()) {
        bg->picture = place->picture;
        bg->preserveAspect = place->preserveAspect;
        bg->color = col_stage;
    } else {
        bg->color = col_backdrop;
    }
}

void Story::EventStart() {
    auto begin = [this] {
        reading_ = true;
        story_read();
    };
    if (!canvasGroup) {
        begin();
        return;
    }
    open_ = engine().tweens().fade(canvasGroup, 1.0f, kOpenSeconds).onComplete(begin);
}

// ---------------------------------------------------------------- reading

void Story::showPicture(const std::string& name) {
    if (!eventChar) return;
    eventChar->picture = engine().resources().picture("event/" + name);
    // An unknown name clears the picture rather than leaving a blank rectangle.
    eventChar->enabled = !eventChar->picture.empty();
    if (!eventChar->enabled) return;
    eventChar->setNativeSize();
    // A scene picture is drawn for the design canvas: it fills the screen of any shape
    // (cropped evenly, never squashed); a character keeps its own size.
    Node& n = eventChar->node();
    const bool scene = n.size.x >= kDesignWidth && n.size.y >= kDesignHeight;
    n.setStretch(scene);
    n.designSize = scene ? Vec2{kDesignWidth, kDesignHeight} : Vec2{};
    if (scene && n.parent())
        n.size = {kDesignWidth + n.parent()->extra.x, kDesignHeight + n.parent()->extra.y};
}

void Story::story_read() {
    if (count < 0 || count >= static_cast<int>(events.size())) return;
    const Event& e = events[count];
    const std::string& type = e.type.empty() ? std::string("talk") : e.type;
    // A fade changes the picture once the screen is dark, so the change is never seen.
    const bool fading = type == "fade_in" || type == "fade";
    if (!e.chr_name.empty() && !fading) showPicture(e.chr_name);
    if (type == "fade_in")
        Fade_In();
    else if (type == "fade")
        Fade();
    else if (type == "talk") {
        if (eventmessage) eventmessage->ShowMessage(e.txt);
    }
    // Any other type holds here until the skip control.
}

bool Story::holding() const {
    if (count < 0 || count >= static_cast<int>(events.size())) return false;
    const std::string& t = events[count].type;
    return !t.empty() && t != "talk" && t != "fade_in" && t != "fade";
}

bool Story::acceptsInput() const { return reading_ && !finishing_ && !fade_.isActive(); }

void Story::NextStory() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (count > static_cast<int>(events.size()) - 1)
        FinishEvent();
    else
        story_read();
}

void Story::skip() {
    if (finishing_) return;
    count = static_cast<int>(events.size());
    NextStory();
}

void Story::storyreadBefore() {
    if (!acceptsInput()) return;
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (count == 0) return;
    count = count == 1 ? 0 : count - 2;
    if (count > 0 && events[count].type == "fade") count -= 1;
    story_read();
}

// ---------------------------------------------------------------- fades

void Story::whileDark() {
    if (count < 0 || count >= static_cast<int>(events.size())) return;
    const Event& e = events[count];
    if (!e.chr_name.empty()) showPicture(e.chr_name);
    // The line before the break goes with the old picture.
    if (eventmessage) {
        eventmessage->isShowMsg = false;
        if (eventmessage->txt) eventmessage->txt->text.clear();
    }
}

void Story::Fade_In() {
    if (!FadePanel) {
        whileDark();
        fadeComplete();
        return;
    }
    fade_ = engine().tweens().fade(FadePanel, 1.0f, 0.3f).onComplete([this] {
        whileDark();
        fadeComplete();
    });
}

void Story::Fade() {
    if (!FadePanel) {
        whileDark();
        fadeComplete();
        return;
    }
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.fade(FadePanel, 1.0f, 0.5f));
    s.appendCallback([this] { whileDark(); });
    s.append(tw.fade(FadePanel, 0.0f, 0.5f));
    s.onComplete([this] { fadeComplete(); });
    fade_ = s;
}

void Story::fadeComplete() {
    fade_ = Tween();
    count += 1;
    NextStory();
}

// ---------------------------------------------------------------- finishing

void Story::FinishEvent() {
    if (finishing_) return;
    finishing_ = true;
    open_.kill();
    fade_.kill();
    if (eventmessage) eventmessage->isShowMsg = false;
    // A closing screen takes no more taps: what lies beneath answers them.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    if (main && records.storyData) {
        Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
        if (storyID >= 0 && storyID < static_cast<int>(records.storyData->story_reads.size()))
            records.storyData->story_reads[storyID] = true;
        pay.touch(*records.storyData);
    }
    // The tutorial and the ending hold the battle themselves from their creation on.
    hold_.release();
    UserData* data = records.data;
    // The battle opens the first tutorial after the opening story.
    if (main) main->events().publish(StoryRead{storyID});
    if (storyID == 11 && data && !data->isShowEnding && !isShowEnding) {
        isShowEnding = true;
        engine().showWhenReady(engine().instantiate("Prefab/EndingCanvas"));
    }
    if (canvasGroup)
        close_ = engine().tweens().fade(canvasGroup, 0.0f, kOpenSeconds).onComplete([this] {
            CompleteEvent();
        });
    else
        CompleteEvent();
}

void Story::CompleteEvent() {
    if (hidden_) return;
    hidden_ = true;
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    for (auto& c : node().children()) c->setActive(false);
}

void Story::update(float dt) {
    if (hidden_) {
        counter += dt;
        if (counter >= 2.0f) node().destroy();
        return;
    }
    // Closing a tutorial stops every tween in the game; a fade of this screen stopped that
    // way is finished here, so the screen never stays half open or half closed.
    if (finishing_) {
        if (!close_.isActive()) CompleteEvent();
        return;
    }
    if (!reading_ && open_ && !open_.isActive()) {
        if (canvasGroup) canvasGroup->alpha = 1;
        open_ = Tween();
        reading_ = true;
        story_read();
    } else if (fade_ && !fade_.isActive()) {
        whileDark();
        if (FadePanel)
            FadePanel->color.a =
                count < static_cast<int>(events.size()) && events[count].type == "fade_in" ? 1.0f
                                                                                           : 0.0f;
        fadeComplete();
    }
}

// ---------------------------------------------------------------- message window

void eventMessage::ShowMessage(const std::string& message) {
    if (story) story->count += 1;
    msg = message;
    msgCounter = 0;
    timer = 0;
    cache.clear();
    if (txt) txt->text.clear();
    isShowMsg = true;
}

void eventMessage::ShowMsgNest() {
    if (story && !story->acceptsInput()) return;
    if (isShowMsg) {
        cache = msg;
        if (txt) txt->text = msg;
        isShowMsg = false;
        return;
    }
    if (story) story->NextStory();
}

void eventMessage::update(float dt) {
    if (!isShowMsg) return;
    timer += dt;
    if (timer < counter) return;
    timer = 0;
    msgCounter += 1;
    if (msgCounter <= utf8Length(msg)) {
        cache = utf8Prefix(msg, msgCounter);
        if (txt) txt->text = cache;
        AudioManager::Play(engine(), AUDIO::SE_P);
    } else {
        isShowMsg = false;
    }
}
