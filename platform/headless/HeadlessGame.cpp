/*
 * Builds a complete engine on headless services and drives it one fixed frame at a time. The
 * constructor picks the assets and data folders, then creates the log, settings, prefs and
 * resources before the engine, which gets plain pointers to them. stepFrames() is the one place
 * where engine, audio and clock move on; stepSeconds() and tap() go through it. Lookups by path
 * are passed to the engine and look at its current nodes.
 */
#include "platform/headless/HeadlessGame.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Widgets.h"

namespace fs = std::filesystem;

namespace {
fs::path makeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "dicebattle-test-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in place, so it needs the string's own
    // writable buffer.
    if (!::mkdtemp(tmpl.data())) return fs::temp_directory_path() / "dicebattle-test";
    return tmpl;
}

bool isAssets(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p / "settings.json", ec);
}

// Tries the folder itself and then its parents, at most 12 folders in all. From /a/b it looks for
// /a/b/assets, /a/assets and /assets; the root is its own parent, which ends the walk.
fs::path searchUp(fs::path from) {
    std::error_code ec;
    for (int i = 0; i < 12 && !from.empty(); ++i) {
        if (isAssets(from / "assets")) return from / "assets";
        if (from == from.parent_path()) break;
        from = from.parent_path();
    }
    return {};
}
}  // namespace

fs::path defaultAssetsDir() {
    // The first match wins: environment variable, compiled-in folder, working folder, executable's
    // folder. An empty variable counts as unset.
    if (const char* src = std::getenv("DICEBATTLE_SOURCE_DIR"); src && *src)
        if (isAssets(fs::path(src) / "assets")) return fs::path(src) / "assets";
#ifdef DICEBATTLE_SOURCE_DIR
    if (isAssets(fs::path(DICEBATTLE_SOURCE_DIR) / "assets"))
        return fs::path(DICEBATTLE_SOURCE_DIR) / "assets";
#endif
    std::error_code ec;
    if (fs::path p = searchUp(fs::current_path(ec)); !p.empty()) return p;
    // A failed read_symlink() gives an empty path, for which searchUp() returns empty at once.
    return searchUp(fs::read_symlink("/proc/self/exe", ec).parent_path());
}

HeadlessGame::HeadlessGame(Config c) : dt_(c.dt) {
    assets_ = c.assets.empty() ? defaultAssetsDir() : c.assets;
    if (c.dataDir.empty()) {
        dataDir_ = makeTempDir();
        ownDataDir_ = true;
    } else {
        dataDir_ = c.dataDir;
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
    }
    log_ = std::make_unique<Log>();
    log_->setEcho(c.echoLog);
    clock_ = GameTimeClock(
        c.clockStart.value_or(DateTime::fromCivil(2026, 1, 1, 12, 0, 0).value_or(DateTime{})));
    if (std::ifstream in(assets_ / "settings.json"); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions off, bad syntax gives a discarded value that is not an object, so it
        // takes the same branch as a valid file holding, say, an array; settings_ then keeps its
        // defaults.
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (j.is_object())
            settings_ = Settings(std::move(j));
        else
            log_->line("settings.json is not valid JSON");
    }
    prefs_ = std::make_unique<Prefs>(dataDir_ / "prefs.json");
    resources_ = std::make_unique<Resources>(assets_, &renderer_, &audio_, log_.get());
    EngineServices s;
    s.renderer = &renderer_;
    s.audio = &audio_;
    s.log = log_.get();
    s.resources = resources_.get();
    s.prefs = prefs_.get();
    s.settings = &settings_;
    s.system = &system_;
    s.clock = &clock_;
    s.dataFolder = dataDir_;
    engine_ = std::make_unique<Engine>(s, c.seed);
}

HeadlessGame::~HeadlessGame() {
    // The engine must be gone before its data folder is deleted. A folder given by the caller is
    // left in place.
    engine_.reset();
    if (ownDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

HeadlessGame& HeadlessGame::loadScene(const std::string& name) {
    engine_->loadScene(name);
    return *this;
}

HeadlessGame& HeadlessGame::stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // Read before step(), so a frame counts by the state it began in even if step() changes
        // that state.
        const bool loading = engine_->loading();  // such a frame is outside game time
        engine_->step(dt_);
        if (!loading) {
            audio_.advance(dt_);
            clock_.advance(dt_);
        }
        engine_->render();
    }
    return *this;
}

HeadlessGame& HeadlessGame::stepSeconds(double s) {
    if (dt_ <= 0) return *this;
    // Rounds up: 0.6 s at a dt of 0.25 is 2.4, so 3 frames. The small tolerance keeps a quotient
    // such as 3.0000005, a rounding error, from costing a fourth frame.
    return stepFrames(static_cast<int>(std::ceil(s / dt_ - 1e-6)));
}

HeadlessGame& HeadlessGame::tap(const std::string& path) {
    if (std::string problem = engine_->tapPath(path); !problem.empty())
        throw TapError("tap: " + problem);
    return stepFrames(1);
}

bool HeadlessGame::click(const std::string& path) { return engine_->clickPath(path); }

std::string HeadlessGame::textAt(const std::string& path) {
    Node* n = engine_->findPath(path);
    if (!n) return {};
    auto* t = n->getComponent<Text>();
    return t ? t->text : std::string{};
}

Node* HeadlessGame::node(const std::string& path) { return engine_->findPath(path); }
