// runGame in the browser: the same session as the desktop window, driven by the browser's
// frame callback instead of a blocking loop. The page (web/index.html) mounts the save folder
// on IndexedDB before main runs and turns the address's query into command-line options.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Runner.h"
#include "platform/RunnerSession.h"
#include "platform/StorageSync.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInclude.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

extern "C" {
// platform/web/library.js
void dicebattle_web_link_sdl_helpers();
void dicebattle_keep_framebuffer_answers();
}

namespace {

// The renderer as the game sees it: SDL's, which also tells the page what text a frame drew
// when the page asks for it (Module.wantTexts; the answer is window.dicebattle.texts, one
// line per label). The browser test reads what is on the screen through it.
class TextWitness : public Renderer {
public:
    explicit TextWitness(Renderer& r) : r_(r) {}
    TextureInfo loadTexture(const std::string& path) override { return r_.loadTexture(path); }
    void beginFrame(Color clear) override {
        recording_ = EM_ASM_INT({ return Module.wantTexts ? 1 : 0; }) != 0;
        texts_.clear();
        r_.beginFrame(clear);
    }
    void drawTexture(TextureId tex, Rect dst, Rect src, Color tint, float rotationDeg) override {
        r_.drawTexture(tex, dst, src, tint, rotationDeg);
    }
    void fillRect(Rect dst, Color color) override { r_.fillRect(dst, color); }
    void drawText(std::string_view utf8, Rect box, const TextStyle& style, float opacity) override {
        if (recording_ && opacity > 0 && style.color.a > 0 && !utf8.empty()) {
            texts_.append(utf8);
            texts_ += '\n';
        }
        r_.drawText(utf8, box, style, opacity);
    }
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) override {
        return r_.measureText(utf8, style, maxWidth);
    }
    void endFrame() override {
        r_.endFrame();
        if (recording_) EM_ASM({ window.dicebattle.texts = UTF8ToString($0); }, texts_.c_str());
    }
    bool prepareTexture(TextureId tex) override { return r_.prepareTexture(tex); }
    bool prepareText(std::string_view utf8, Rect box, const TextStyle& style) override {
        return r_.prepareText(utf8, box, style);
    }
    double lastPresentWait() const override { return r_.lastPresentWait(); }
    bool screenshot(const std::string& pngPath) override { return r_.screenshot(pngPath); }

private:
    Renderer& r_;
    bool recording_ = false;
    std::string texts_;
};

// Everything of a running game; lives until the run ends (the browser keeps calling frame()).
struct WebGame {
    RunnerOptions options;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<TextWitness> witness;
    std::unique_ptr<SdlAudio> audio;
    double last = 0;
    bool paused = false;
    bool hidden = false;    // another tab, the home screen
    bool portrait = false;  // held under the page's hint to turn the phone (or another tab's)
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    bool ended = false;
    bool textWarm = false, audioWarm = false, canvasWarm = false;  // warmUpThenPlay's pieces
    // Steps to a shown frame: Module.fastForward, set by the page from ?fast=N (with ?dt=).
    int fastForward = 1;
    static constexpr double kFastForwardBudget = 0.03;  // seconds of steps left undrawn

    void setPaused(bool p) {
        if (p == paused || !session) return;
        paused = p;
        EM_ASM(
            {
                if (window.dicebattle) window.dicebattle.paused = !!$0;
            },
            p ? 1 : 0);
        audio->pauseOutput(p);
        session->engine().applicationPause(p);
        // The game saves when it is sent away; a closed tab may follow a hidden one at once.
        if (p && hidden)
            storage::persistNow();
        else if (p)
            storage::persist();
    }

    void setHidden(bool h) {
        hidden = h;
        setPaused(hidden || portrait);
    }

    void pointer(PointerEvent::Kind k, Vec2 pos) {
        session->engine().pushPointer(PointerEvent{k, pos});
    }

    void pollEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_WINDOWEVENT:
                    // Focus comes and goes with the address bar and dialogs; only a hidden
                    // page (another tab, the home screen) pauses.
                    if (ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
                        ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        setHidden(true);
                    if (ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                        ev.window.event == SDL_WINDOWEVENT_RESTORED)
                        setHidden(false);
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    renderer->targetsReset();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                        break;
                    pointer(ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                           : PointerEvent::Kind::Up,
                            window->mouseToCanvas(ev.button.x, ev.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                    pointer(PointerEvent::Kind::Move,
                            window->mouseToCanvas(ev.motion.x, ev.motion.y));
                    break;
                case SDL_FINGERDOWN:
                    if (fingerDown) break;  // one finger is the pointer
                    fingerDown = true;
                    finger = ev.tfinger.fingerId;
                    pointer(PointerEvent::Kind::Down,
                            window->touchToCanvas(ev.tfinger.x, ev.tfinger.y));
                    break;
                case SDL_FINGERMOTION:
                    if (fingerDown && ev.tfinger.fingerId == finger)
                        pointer(PointerEvent::Kind::Move,
                                window->touchToCanvas(ev.tfinger.x, ev.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (!fingerDown || ev.tfinger.fingerId != finger) break;
                    fingerDown = false;
                    pointer(PointerEvent::Kind::Up,
                            window->touchToCanvas(ev.tfinger.x, ev.tfinger.y));
                    break;
                default:
                    break;
            }
        }
    }

    void end() {
        if (ended) return;
        ended = true;
        emscripten_cancel_main_loop();
        session->quit();  // saves are flushed here
        storage::persistNow();
        const std::string summary = session->gameSummary();
        if (!summary.empty()) std::printf("%s\n", summary.c_str());
        EM_ASM(
            {
                if (Module.onGameEnded) Module.onGameEnded($0);
            },
            session->scriptFailed() ? 1 : 0);
    }

    void frame() {
        pollEvents();
        // The page turns the hint on and off as the phone turns (platform/web/pre.js).
        portrait = EM_ASM_INT({
                       return Module.phone && (Module.phone.portrait || Module.phone.away) ? 1 : 0;
                   }) != 0;
        setPaused(hidden || portrait);
        const double now = emscripten_get_now() / 1000.0;
        const float real = static_cast<float>(now - last);
        last = now;
        if (paused) return;
        const float dt = options.dtGiven ? options.dt : std::min(real, 0.1f);
        // Fast-forward (tests with a fixed frame time): several steps to a shown frame, only
        // the last one drawn, for at most about a frame's time of steps.
        const int steps = options.dtGiven ? fastForward : 1;
        renderer->loadingFrame = session->engine().loading();
        for (int i = 1; i < steps; ++i) {
            if (emscripten_get_now() / 1000.0 - now > kFastForwardBudget) break;
            if (!session->frame(dt, false)) return end();
        }
        if (!session->frame(dt)) end();
    }
};

WebGame* g_game = nullptr;

// SDL makes a shader program the first time a kind of drawing is used, and checking that it
// linked waits for the GPU process: the kinds the game draws (plain fills, its two texture
// formats, the canvas into the page) are made here, before the first frame.
void makeShadersAhead(SDL_Renderer* r) {
    TexturePtr target(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4));
    if (!target || SDL_SetRenderTarget(r, target.get()) != 0) return;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Rect dot{0, 0, 1, 1};
    SDL_RenderFillRect(r, &dot);
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        TexturePtr t(SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (!t) continue;
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(r, t.get(), nullptr, &dot);
        SDL_RenderFlush(r);
    }
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, target.get(), &dot, &dot);
    SDL_RenderFlush(r);
}

void frameCallback(void* arg) { static_cast<WebGame*>(arg)->frame(); }

// Code that runs for the first time is compiled as it is first called, which for the fonts'
// first glyphs is tens of milliseconds on a phone: it is run here once, a piece in each task,
// while the loading screen still shows, and then the frames begin.
void warmUpThenPlay(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    if (!game->textWarm) {
        game->textWarm = game->renderer->warmUpText();
        emscripten_async_call(warmUpThenPlay, game, 0);
        return;
    }
    if (!game->audioWarm) {
        game->audio->warmUp();
        game->audioWarm = true;
        emscripten_async_call(warmUpThenPlay, game, 0);
        return;
    }
    if (!game->canvasWarm) {
        game->renderer->prepareCanvas();
        game->canvasWarm = true;
        emscripten_async_call(warmUpThenPlay, game, 0);
        return;
    }
    game->last = emscripten_get_now() / 1000.0;
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    // The browser calls frameCallback before each repaint.
    emscripten_set_main_loop_arg(frameCallback, game, 0, 0);
}

// The page was hidden, or is going away: save now, while there is still time.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_game && !g_game->ended) g_game->setHidden(e->hidden != 0);
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    if (g_game && !g_game->ended) g_game->setHidden(true);
    return nullptr;  // no "leave this page?" question
}

// The game could not start (a damaged asset, a script that cannot be read): the page says so
// and counts the game as ended, a script as failed.
void startFailed(const std::string& why, bool scripted) {
    std::fprintf(stderr, "%s\n", why.c_str());
    EM_ASM(
        {
            if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0));
            if (Module.onGameEnded) Module.onGameEnded($1);
        },
        why.c_str(), scripted ? 1 : 0);
}

}  // namespace

int runGame(const RunnerOptions& options, const GameSetup& setup) {
    dicebattle_web_link_sdl_helpers();
    RunnerOptions o = options;
    if (o.dataDir.empty()) o.dataDir = storage::kWebDataFolder;
    setenv("DICEBATTLE_ASSETS", "/assets", 0);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    auto* game = new WebGame();  // lives as long as the page
    game->options = o;
    game->session = GameSession::open(o, storage::kWebDataFolder);
    if (!game->session) {
        startFailed("the game could not start", !o.scriptFile.empty());
        return 2;
    }
    GameSession& session = *game->session;

    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const int w = cssW > 0 ? static_cast<int>(cssW) : o.windowWidth;
    const int h = cssH > 0 ? static_cast<int>(cssH) : o.windowHeight;
    game->window = std::make_unique<SdlWindow>("ダイスバトル", w, h, &session.log());
    if (!game->window->ok()) {
        std::fprintf(stderr, "no WebGL canvas\n");
        return 2;
    }
    FontFiles fonts;
    const std::string font = session.settings().get("font");
    const std::string bold = session.settings().get("fontBold");
    if (!font.empty()) fonts.regular = (session.assets() / font).string();
    if (!bold.empty()) fonts.bold = (session.assets() / bold).string();
    game->renderer = std::make_unique<SdlRenderer>(*game->window, fonts, &session.log());
    dicebattle_keep_framebuffer_answers();
    makeShadersAhead(game->window->renderer());
    game->witness = std::make_unique<TextWitness>(*game->renderer);
    game->audio = std::make_unique<SdlAudio>(SdlAudio::Output::Speakers, "", &session.log());
    session.attach(
        {game->witness.get(), game->audio.get(), game->window->displayResolution(), true});
    if (!session.start(setup)) {
        session.shutdown();
        startFailed(session.error(), !o.scriptFile.empty());
        return 1;
    }
    g_game = game;
    game->fastForward =
        std::clamp(EM_ASM_INT({ return Module.fastForward ? Module.fastForward | 0 : 1; }), 1, 100);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    // Making the window and its renderer hid and showed it again: that is no player sending
    // the page away (the page's own visibility events are), and the first frame would pause
    // and save the game for it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // Returns at once; the loading screen stays until the warm-up is done.
    emscripten_async_call(warmUpThenPlay, game, 0);
    return 0;
}
