// runGame: the window loop on SDL, or the headless loop (with an SDL-decoded audio dump when
// --audio-dump is given).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/Runner.h"
#include "platform/RunnerSession.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlInclude.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoDisplay =
    "No display found: run with --headless (e.g. dicebattle --headless --seconds 60)";

// The per-user data folder of the program's own folder name, "" when it has none.
std::string perUserFolder(const std::string& name) {
    if (name.empty()) return {};
    char* p = SDL_GetPrefPath(name.c_str(), name.c_str());
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

// A variable that is set but empty counts as missing, so with both unset or empty runWindow stops
// before it tries SDL's video.
bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Window events to pause/resume and pointer events, for one run.
class EventPump {
public:
    EventPump(SdlWindow& w, SdlRenderer& r, SdlAudio& a, Engine& e)
        : window_(w), renderer_(r), audio_(a), engine_(e) {}
    // Returns false when the window was closed.
    bool poll();
    bool minimised() const { return minimised_; }

private:
    // Passes on only changes: a window that loses focus and is then minimised pauses the engine
    // once, not twice.
    void setPaused(bool p) {
        if (p == paused_) return;
        paused_ = p;
        engine_.applicationPause(p);
    }
    void pointer(PointerEvent::Kind k, Vec2 pos) { engine_.pushPointer(PointerEvent{k, pos}); }
    void windowEvent(const SDL_WindowEvent& we);

    SdlWindow& window_;
    SdlRenderer& renderer_;
    SdlAudio& audio_;
    Engine& engine_;
    bool paused_ = false;
    bool minimised_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

void EventPump::windowEvent(const SDL_WindowEvent& we) {
    switch (we.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            audio_.pauseOutput(true);
            setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // SHOWN can also arrive for a window that was never minimised, such as when it first
            // opens; the output is resumed here only if minimising or hiding stopped it.
            if (minimised_) audio_.pauseOutput(false);
            minimised_ = false;
            setPaused(false);
            break;
        default:
            break;
    }
}

// Drains the whole queue even after a quit event, so whatever is still waiting is handled before
// the caller sees false.
bool EventPump::poll() {
    SDL_Event ev;
    bool open = true;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                audio_.pauseOutput(true);
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                audio_.pauseOutput(false);
                setPaused(false);
                break;
            case SDL_WINDOWEVENT:
                windowEvent(ev.window);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_.targetsReset();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive below as finger events; SDL's mouse copies of them are skipped.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                pointer(ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                       : PointerEvent::Kind::Up,
                        window_.mouseToCanvas(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer(PointerEvent::Kind::Move, window_.mouseToCanvas(ev.motion.x, ev.motion.y));
                break;
            case SDL_FINGERDOWN:
                // One finger is the pointer; others are ignored until it lifts.
                if (fingerDown_) break;
                fingerDown_ = true;
                finger_ = ev.tfinger.fingerId;
                // SDL reports touches as fractions from 0 to 1 of the window but the mouse in
                // window coordinates, hence a separate conversion for each.
                pointer(PointerEvent::Kind::Down,
                        window_.touchToCanvas(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && ev.tfinger.fingerId == finger_)
                    pointer(PointerEvent::Kind::Move,
                            window_.touchToCanvas(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                // The id test keeps a second finger from releasing the press: with finger 1 down
                // and finger 2 tapping, only finger 1's lift sends Up and frees the pointer for
                // another touch.
                if (!fingerDown_ || ev.tfinger.fingerId != finger_) break;
                fingerDown_ = false;
                pointer(PointerEvent::Kind::Up, window_.touchToCanvas(ev.tfinger.x, ev.tfinger.y));
                break;
            default:
                break;
        }
    }
    return open;
}

// Returns the exit code: 2 when there is no display or the session or window cannot be opened, 1
// for a failed audio dump, start or session, 3 when the session's script failed (this wins over
// 1), otherwise 0. Locals are destroyed in reverse order, so the audio and the renderer go before
// the window, and all three before the session whose log they were given.
int runWindow(const RunnerOptions& o, const GameSetup& setup) {
    if (!haveDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s\n", kNoDisplay);
        return 2;
    }
    auto opened = GameSession::open(o, perUserFolder(o.prefFolder));
    if (!opened) return 2;
    GameSession& session = *opened;
    SdlWindow window(o.windowTitle, o.windowWidth, o.windowHeight, &session.log());
    if (!window.ok()) {
        std::fprintf(stderr, "%s\n", kNoDisplay);
        return 2;
    }
    if (!o.iconPath.empty()) window.setIcon((session.assets() / o.iconPath).string());
    FontFiles fonts;
    // A setting left empty leaves its path empty; TextCache replaces an empty regular path with
    // its fallback font and an empty bold one with the regular font.
    std::string font = session.settings().get("font"), bold = session.settings().get("fontBold");
    if (!font.empty()) fonts.regular = (session.assets() / font).string();
    if (!bold.empty()) fonts.bold = (session.assets() / bold).string();
    SdlRenderer renderer(window, fonts, &session.log());
    // Copy and paste of a carried save go through the desktop's clipboard while the window
    // is open.
    SdlClipboard clip;
    setClipboard(&clip);
    // Declared after clip and so destroyed before it: the registered pointer is cleared on each
    // way out of the function while the object still exists.
    struct ClipboardReset {
        ~ClipboardReset() { setClipboard(nullptr); }
    } clipboardReset;
    SdlAudio audio(SdlAudio::Output::Speakers, o.audioDump, &session.log());
    if (!o.audioDump.empty() && !audio.dumping()) {
        std::fprintf(stderr, "dicebattle: cannot write the audio dump %s\n", o.audioDump.c_str());
        return 1;
    }
    // The session is given the addresses of locals, so a failed start and the normal end both call
    // shutdown before returning, while renderer and audio still exist.
    session.attach({&renderer, &audio, window.displayResolution(), true});
    if (!session.start(setup)) {
        std::fprintf(stderr, "dicebattle: %s\n", session.error().c_str());
        session.shutdown();
        return 1;
    }

    EventPump events(window, renderer, audio, session.engine());
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quitSignalled() && events.poll()) {
        auto now = clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (dragging the window, a debugger) must not become one giant step.
        float dt = o.dtGiven ? o.dt : std::min(real, 0.1f);
        if (!session.frame(dt)) break;
        // Without a working vsync (or while hidden) the loop would spin: hold about 60 frames/s.
        float took = std::chrono::duration<float>(clock::now() - now).count();
        // A frame done in under 4 ms did not wait for the display, even if vsync is reported on.
        // One that took 2 ms has about 14.7 ms left and sleeps 14, the fraction being cut off; one
        // that took 20 ms has a negative rest and goes on at once.
        if (events.minimised() || !window.vsync() || took < 0.004f) {
            float rest = 1.0f / 60.0f - took;
            if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
        }
    }
    const bool failed = session.scriptFailed();
    session.shutdown();
    if (failed) return 3;
    return session.failed() ? 1 : 0;
}

}  // namespace

int runGame(const RunnerOptions& options, const GameSetup& setup) {
    installQuitSignals();
    // Our own handlers raise the quit flag; SDL must not replace them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Otherwise SDL could also report a mouse click as a touch, and the pump would take one press
    // twice, as mouse and as finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With no flags no subsystem is started, so a headless run needs no display; runWindow brings
    // up video and events itself.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    int code = 0;
    if (options.headless) {
        // Stays empty unless a dump is asked for. The lambda refers to locals of this call and
        // must not outlive it. An unwritable dump does not stop the run: the device is still
        // returned, and afterwards a code of 0 becomes 1 while another code is kept.
        AudioFactory dump;
        bool dumpFailed = false;
        if (!options.audioDump.empty())
            dump = [&options, &dumpFailed](Log& log) -> std::unique_ptr<AudioDevice> {
                auto a =
                    std::make_unique<SdlAudio>(SdlAudio::Output::Silent, options.audioDump, &log);
                if (!a->dumping()) {
                    std::fprintf(stderr, "dicebattle: cannot write the audio dump %s\n",
                                 options.audioDump.c_str());
                    dumpFailed = true;
                }
                return a;
            };
        code = runHeadless(options, setup, perUserFolder(options.prefFolder), dump);
        if (dumpFailed && code == 0) code = 1;
    } else {
        code = runWindow(options, setup);
    }
    // By now runWindow has returned and its window, renderer and audio are gone; they have to be
    // destroyed before SDL shuts down.
    SDL_Quit();
    return code;
}
