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

#include "platform/FolderLock.h"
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

std::optional<fs::path> findAssetsRoot(const fs::path& exeDir, std::string* why) {
    auto looksRight = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p / "layouts", ec);
    };
    auto pick = [&](const fs::path& p, const char* rule) {
        std::error_code ec;
        fs::path c = fs::weakly_canonical(p, ec);
        if (why) *why = std::string(rule) + ": " + (ec ? p : c).string();
        return ec ? p : c;
    };
    // An explicit folder is the only one tried: a wrong one must not fall back silently.
    if (const char* env = std::getenv("DICEBATTLE_ASSETS"); env && *env) {
        if (looksRight(env)) return pick(env, "DICEBATTLE_ASSETS");
        if (why) *why = "DICEBATTLE_ASSETS=" + std::string(env) + " (no layouts/ folder there)";
        return std::nullopt;
    }
    std::error_code ec;
    const struct {
        fs::path path;
        const char* rule;
    } places[] = {
        {exeDir / ".." / ".." / "assets", "beside the build folder"},
        {exeDir / ".." / "share" / "dicebattle" / "assets", "installed"},
        {fs::current_path(ec) / "assets", "./assets"},
        {exeDir / "assets", "beside the program"},
    };
    std::string looked;
    for (const auto& p : places) {
        if (looksRight(p.path)) return pick(p.path, p.rule);
        looked += (looked.empty() ? "" : ", ") + fs::weakly_canonical(p.path, ec).string();
    }
    if (why) *why = looked + " (or set DICEBATTLE_ASSETS)";
    return std::nullopt;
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

// The shipped settings must be a readable JSON object; nullopt with *why otherwise.
std::optional<Settings> loadSettings(const fs::path& file, std::string* why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        *why = file.string() + " is missing";
        return std::nullopt;
    }
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in.good() && !in.eof()) {
        *why = file.string() + " cannot be read";
        return std::nullopt;
    }
    if (j.is_discarded() || !j.is_object()) {
        *why = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    return Settings(std::move(j));
}

}  // namespace

GameSession::GameSession(const RunnerOptions& o, const fs::path& data, const fs::path& assets,
                         Settings settings)
    : options_(o),
      data_(data),
      assets_(assets),
      shots_(o.screenshots),
      wallStart_(std::chrono::steady_clock::now()) {
    log_ = std::make_unique<Log>(data / "log.txt");
    log_->line("data folder: " + data.string());
    prefs_ = std::make_unique<Prefs>(data / "prefs.json");
    settings_ = std::make_unique<Settings>(std::move(settings));
    clock_ = std::make_unique<RunnerClock>(o.clockStart.value_or(RunnerClock::localNow()));
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });

    if (!o.scriptFile.empty()) {
        // A script is a small text file: a folder, a device or anything huge is refused.
        constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;
        std::error_code ec;
        const fs::path file = o.scriptFile;
        if (!fs::is_regular_file(file, ec)) {
            error_ = "the script " + o.scriptFile + " is not a file";
            return;
        }
        if (fs::file_size(file, ec) > kMaxScriptBytes || ec) {
            error_ = "the script " + o.scriptFile + " is larger than 4 MB";
            return;
        }
        std::ifstream in(file);
        if (!in) {
            error_ = "cannot read the script " + o.scriptFile;
            return;
        }
        std::vector<std::string> errors;
        std::vector<ScriptCommand> commands = loadScript(file, &errors);
        for (const ScriptCommand& c : commands)
            if (c.verb == "inject") injects_.push_back(c.path);
        std::erase_if(commands, [](const ScriptCommand& c) { return c.verb == "inject"; });
        script_ = std::make_unique<ScriptPlayer>(std::move(commands), o.scriptFile);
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
    // A scene change spreads over frames of about 3 ms each (under the fade, in no game
    // time), and where frames are drawn its first drawing is made ahead in slices too.
    engine_->spreadLoading(kLoadSliceSeconds, b.realTimeClock);
}

GameSession::~GameSession() { shutdown(); }

void GameSession::shutdown() {
    quit();
    if (options_.stats && !statsPrinted_) {
        statsPrinted_ = true;
        std::printf("%s\n", stats_.summary().c_str());
        std::fflush(stdout);
    }
    // The scene goes before the services it uses.
    engine_.reset();
    resources_.reset();
}

bool GameSession::start(const GameSetup& setup) {
    if (!engine_) return false;
    try {
        game_ = setup(*engine_, options_);
        if (script_) script_->setRecordReader(game_.recordField);
        if (injectRecords()) return true;
    } catch (const std::exception& e) {
        error_ = std::string("cannot start: ") + e.what();
    } catch (...) {
        error_ = "set-up failed";
    }
    // The runner prints the reason once on standard error; the log file keeps it too.
    log_->setEcho(false);
    log_->line(error_);
    log_->setEcho(true);
    return false;
}

bool GameSession::injectRecords() {
    for (const std::string& path : injects_) {
        std::ifstream in(path, std::ios::binary);
        std::error_code ec;
        if (!in || !fs::is_regular_file(path, ec) || fs::file_size(path, ec) > (4u << 20)) {
            error_ = options_.scriptFile + ": cannot read the record to inject " + path;
            return false;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string why = game_.injectRecord ? game_.injectRecord(ss.str())
                                                   : std::string("this game takes no record");
        if (!why.empty()) {
            error_ = options_.scriptFile + ": inject " + path + ": " + why;
            return false;
        }
        log_->line("injected the record " + path);
    }
    return true;
}

bool GameSession::frame(float dt, bool draw) {
    bool more = true;
    // The frame's own times are read only for its statistics.
    using Clock = std::chrono::steady_clock;
    const auto t0 = options_.stats ? Clock::now() : Clock::time_point{};
    try {
        // Frames that load a scene are outside game time: the script waits for its first frame,
        // nothing sounds on, and they are not counted.
        const bool loading = engine_->loading();
        if (script_ && !loading && script_->applyDue(*engine_, engine_->time())) {
            more = false;
            if (!script_->failure().empty() && !scriptFailed_) {
                scriptFailed_ = true;
                log_->line(script_->failure());  // the log also goes to standard error
                return false;
            }
        }
        engine_->step(dt);
        if (!loading) {
            ++frames_;
            backends_.audio->advance(dt);
        }
        double elapsed =
            backends_.realTimeClock
                ? std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_)
                      .count()
                : engine_->time();
        clock_->setElapsed(elapsed);
        const auto stepped = options_.stats ? Clock::now() : Clock::time_point{};
        // Headless runs show nothing and take no pictures: drawing would only cost time.
        if (backends_.realTimeClock && draw) engine_->render();
        if (options_.stats) {
            using Seconds = std::chrono::duration<double>;
            const double took =
                Seconds(Clock::now() - t0).count() -
                (backends_.realTimeClock ? backends_.renderer->lastPresentWait() : 0);
            stats_.add(took, engine_->time());
            // A frame over the budget says where its time went, to find what to spread.
            if (took > kLongFrameSeconds) {
                const double step = Seconds(stepped - t0).count();
                char line[160];
                std::snprintf(line, sizeof line,
                              "long frame at %.2f s: %.1f ms (step %.1f ms, drawing %.1f ms)%s",
                              engine_->time(), took * 1e3, step * 1e3, (took - step) * 1e3,
                              loading ? ", loading" : "");
                log_->line(line);
            }
        }
        while (!shots_.empty() && shots_.front().first <= engine_->time() + 1e-6) {
            const std::string& path = shots_.front().second;
            if (backends_.renderer->screenshot(path)) {
                log_->line("screenshot: " + path);
            } else {
                log_->line("screenshot: not written: " + path);
                std::fprintf(stderr, "dicebattle: the screenshot %s could not be written\n",
                             path.c_str());
                failed_ = true;
            }
            shots_.erase(shots_.begin());
        }
    } catch (const std::exception& e) {
        log_->line(std::string("frame failed, quitting: ") + e.what());
        std::fprintf(stderr, "dicebattle: frame failed, quitting: %s\n", e.what());
        failed_ = true;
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
    sigaction(SIGHUP, &sa, nullptr);  // a closed terminal or an ended session quits in order
}

bool quitSignalled() { return quitSignal != 0; }

namespace {
// Installed while the program is being loaded, before main: a SIGTERM that arrives during the
// start-up then quits in order instead of killing the process.
[[maybe_unused]] const bool kQuitSignalsEarly = (installQuitSignals(), true);
}  // namespace

std::unique_ptr<GameSession> GameSession::open(const RunnerOptions& o,
                                               const std::string& perUserData) {
    // The assets and their settings come first: without them nothing, not even the data
    // folder, is touched.
    std::string why;
    std::optional<fs::path> assets = findAssetsRoot(executableDir(), &why);
    if (!assets) {
        std::fprintf(stderr, "dicebattle: the game's assets were not found; looked in %s\n",
                     why.c_str());
        return nullptr;
    }
    std::string bad;
    std::optional<Settings> settings = loadSettings(*assets / "settings.json", &bad);
    if (!settings) {
        std::fprintf(stderr, "dicebattle: %s; the game cannot start without it\n", bad.c_str());
        return nullptr;
    }
    std::string err;
    auto data = resolveDataFolder(o, perUserData, &err);
    if (!data) {
        std::fprintf(stderr, "dicebattle: %s\n", err.c_str());
        return nullptr;
    }
    // A second game on the same folder would write over the first one's saves: it stops here,
    // before its log or anything else in the folder is touched.
    std::unique_ptr<FolderLock> lock = FolderLock::take(*data, &err);
    if (!lock) {
        std::fprintf(stderr, "dicebattle: %s\n", err.c_str());
        return nullptr;
    }
    auto session = std::make_unique<GameSession>(o, *data, *assets, std::move(*settings));
    session->lock_ = std::move(lock);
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
        std::fprintf(stderr, "dicebattle: %s\n", session.error().c_str());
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
    if (session.scriptFailed()) return 3;
    return session.failed() ? 1 : 0;
}
