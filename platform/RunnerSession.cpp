#include "platform/RunnerSession.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessRenderer.h"

namespace fs = std::filesystem;

std::optional<fs::path> resolveDataFolder(const RunnerOptions& o, const std::string& perUser,
                                          std::string* error) {
    fs::path dir;
    if (!o.dataDir.empty())
        dir = o.dataDir;
    else if (const char* env = std::getenv("DICEBATTLE_DATA_DIR"); env && *env)
        dir = env;
    else if (!perUser.empty())
        dir = perUser;
    else
        dir = fs::current_path() / "data";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        if (error) *error = "cannot create the data folder " + dir.string();
        return std::nullopt;
    }
    return fs::absolute(dir, ec);
}

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path findAssetsRoot(const fs::path& exeDir, std::string* why) {
    auto looksRight = [](const fs::path& p) {
        std::error_code ec;
        return fs::exists(p / "settings.json", ec) || fs::is_directory(p / "fonts", ec);
    };
    auto pick = [&](fs::path p, const char* rule) {
        std::error_code ec;
        fs::path c = fs::weakly_canonical(p, ec);
        if (why) *why = std::string(rule) + ": " + (ec ? p : c).string();
        return ec ? p : c;
    };
    if (const char* env = std::getenv("DICEBATTLE_ASSETS"); env && *env)
        return pick(env, "DICEBATTLE_ASSETS");
    if (looksRight(exeDir / ".." / ".." / "assets"))
        return pick(exeDir / ".." / ".." / "assets", "beside the build folder");
    if (looksRight(fs::current_path() / "assets"))
        return pick(fs::current_path() / "assets", "./assets");
    if (looksRight(exeDir / "assets")) return pick(exeDir / "assets", "beside the program");
    return pick(fs::current_path() / "assets", "not found, trying ./assets");
}

DateTime RunnerClock::localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto d = DateTime::fromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                 tm.tm_min, std::min(tm.tm_sec, 59));
    return d.value_or(DateTime());
}

DateTime RunnerClock::now() const {
    return start_.addSeconds(static_cast<std::int64_t>(std::floor(elapsed_)));
}

namespace {

std::uint64_t timeSeed() {
    auto t = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(t) ^ (static_cast<std::uint64_t>(getpid()) << 32);
}

Settings loadSettings(const fs::path& file, Log& log) {
    std::ifstream in(file);
    if (!in) {
        log.line("settings: " + file.string() + " not found, using defaults");
        return Settings();
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log.line("settings: " + file.string() + " is not a JSON object, using defaults");
        return Settings();
    }
    return Settings(std::move(j));
}

}  // namespace

GameSession::GameSession(const RunnerOptions& o, const fs::path& data, const fs::path& assets)
    : options_(o),
      data_(data),
      assets_(assets),
      shots_(o.screenshots),
      wallStart_(std::chrono::steady_clock::now()) {
    log_ = std::make_unique<Log>(data / "log.txt");
    log_->line("data folder: " + data.string());
    prefs_ = std::make_unique<Prefs>(data / "prefs.json");
    settings_ = std::make_unique<Settings>(loadSettings(assets / "settings.json", *log_));
    clock_ = std::make_unique<RunnerClock>(o.clockStart.value_or(RunnerClock::localNow()));
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });

    if (!o.scriptFile.empty()) {
        std::ifstream in(o.scriptFile);
        if (!in) {
            error_ = "cannot read the script " + o.scriptFile;
            return;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<std::string> errors;
        script_ = std::make_unique<ScriptPlayer>(parseScript(ss.str(), &errors), o.scriptFile);
        for (const std::string& e : errors) log_->line(o.scriptFile + ": " + e);
        // A script that cannot be read as written would test something else: refuse it.
        if (!errors.empty()) error_ = o.scriptFile + ": " + errors.front();
    }
}

void GameSession::attach(Backends b) {
    backends_ = b;
    resources_ = std::make_unique<Resources>(assets_, b.renderer, b.audio, log_.get());
    system_ = std::make_unique<DesktopSystemInfo>(b.screenResolution, log_.get());
    EngineServices s;
    s.renderer = b.renderer;
    s.audio = b.audio;
    s.log = log_.get();
    s.resources = resources_.get();
    s.prefs = prefs_.get();
    s.settings = settings_.get();
    s.system = system_.get();
    s.clock = clock_.get();
    s.dataFolder = data_;
    std::uint64_t seed = options_.seedGiven ? options_.seed : timeSeed();
    log_->line("seed: " + std::to_string(seed));
    engine_ = std::make_unique<Engine>(s, seed);
}

GameSession::~GameSession() { shutdown(); }

void GameSession::shutdown() {
    quit();
    // The scene goes before the services it uses.
    engine_.reset();
    resources_.reset();
}

bool GameSession::start(const GameSetup& setup) {
    if (!engine_) return false;
    try {
        game_ = setup(*engine_, options_);
        if (script_) script_->setRecordReader(game_.recordField);
        return true;
    } catch (const std::exception& e) {
        error_ = std::string("set-up failed: ") + e.what();
    } catch (...) {
        error_ = "set-up failed";
    }
    log_->line(error_);
    return false;
}

bool GameSession::frame(float dt) {
    bool more = true;
    try {
        if (script_ && script_->applyDue(*engine_, engine_->time())) {
            more = false;
            if (!script_->failure().empty() && !scriptFailed_) {
                scriptFailed_ = true;
                log_->line(script_->failure());  // the log also goes to standard error
                return false;
            }
        }
        engine_->step(dt);
        ++frames_;
        backends_.audio->advance(dt);
        double elapsed =
            backends_.realTimeClock
                ? std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_)
                      .count()
                : engine_->time();
        clock_->setElapsed(elapsed);
        // Headless runs show nothing and take no pictures: drawing would only cost time.
        if (backends_.realTimeClock) engine_->render();
        while (!shots_.empty() && shots_.front().first <= engine_->time() + 1e-6) {
            const std::string& path = shots_.front().second;
            if (backends_.renderer->screenshot(path))
                log_->line("screenshot: " + path);
            else
                log_->line("screenshot: not written: " + path);
            shots_.erase(shots_.begin());
        }
    } catch (const std::exception& e) {
        log_->line(std::string("frame failed, quitting: ") + e.what());
        return false;
    }
    if (options_.seconds >= 0 && engine_->time() + 1e-6 >= options_.seconds) more = false;
    if (engine_->quitRequested()) more = false;
    return more;
}

void GameSession::quit() {
    if (quitDone_ || !engine_) return;
    quitDone_ = true;
    if (script_ && !scriptFailed_ && script_->finish(*engine_, engine_->time())) {
        scriptFailed_ = true;
        log_->line(script_->failure());
    }
    try {
        engine_->applicationQuit();
    } catch (const std::exception& e) {
        log_->line(std::string("quit hooks failed: ") + e.what());
    }
    try {
        if (game_.summary) summary_ = game_.summary();
    } catch (...) {
        summary_ = "(no summary)";
    }
    // The game's context flushes its saves when released (the summary may hold it too).
    game_ = GameHandle();
    log_->line("quit");
}

namespace {
// Set from a signal handler, so it can be nothing but a lock-free flag.
volatile std::sig_atomic_t quitSignal = 0;
extern "C" void onQuitSignal(int) { quitSignal = 1; }
}  // namespace

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool quitSignalled() { return quitSignal != 0; }

std::unique_ptr<GameSession> GameSession::open(const RunnerOptions& o,
                                               const std::string& perUserData) {
    std::string err;
    auto data = resolveDataFolder(o, perUserData, &err);
    if (!data) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return nullptr;
    }
    std::string why;
    fs::path assets = findAssetsRoot(executableDir(), &why);
    auto session = std::make_unique<GameSession>(o, *data, assets);
    session->log().line("assets (" + why + ")");
    if (!session->ok()) {
        std::fprintf(stderr, "%s\n", session->error().c_str());
        return nullptr;
    }
    return session;
}

int runHeadless(const RunnerOptions& o, const GameSetup& setup, const std::string& perUserData,
                const AudioFactory& makeAudio) {
    auto opened = GameSession::open(o, perUserData);
    if (!opened) return 2;
    GameSession& session = *opened;
    HeadlessRenderer renderer;
    HeadlessAudio recorder;
    std::unique_ptr<AudioDevice> audio = makeAudio ? makeAudio(session.log()) : nullptr;
    session.attach(
        {&renderer, audio ? audio.get() : &recorder, {kCanvasWidth, kCanvasHeight}, false});
    if (!session.start(setup)) {
        std::fprintf(stderr, "%s\n", session.error().c_str());
        session.shutdown();
        return 1;
    }
    auto wall0 = std::chrono::steady_clock::now();
    while (!quitSignalled() && session.frame(o.dt)) {
    }
    double game = session.engine().time();
    session.shutdown();
    audio.reset();  // finishes the dump
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("headless: %.1f s game time, %llu frames, %.2f s wall, %.0fx real time; %s\n", game,
                static_cast<unsigned long long>(session.frames()), wall,
                wall > 0 ? game / wall : 0.0, session.gameSummary().c_str());
    std::fflush(stdout);
    return session.scriptFailed() ? 3 : 0;
}
