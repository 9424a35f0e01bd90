// Preferences, shipped settings, randomness and the desktop's facts and URL opener.
#include "platform/System.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/UniformRandom.h"
#include "platform/web/OpenUrl.h"

// POSIX leaves this declaration to the program; openURL passes the environment on to the opener
// through it.
extern char** environ;

// ---- Prefs -------------------------------------------------------------------------------

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, broken text gives a discarded value, which is not an object, so a
    // damaged file leaves the preferences empty just as a missing one does.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) return;
    // Entries that are not integers are dropped here, and the next setInt writes the file without
    // them.
    for (auto& [k, v] : j.items())
        if (v.is_number_integer()) values_[k] = v.get<int>();
}

int Prefs::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::setInt(const std::string& key, int value) {
    // Memory changes first, so getInt sees the new value even when the write below fails. With an
    // empty path the values live in memory only.
    values_[key] = value;
    if (file_.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    const std::string text = j.dump();
    // Temp file in the same folder, flushed to disk, then renamed over the old one.
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // The same folder keeps both names on one file system, which rename needs to replace the old
    // file in one step.
    const std::string tmp = file_.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    // A short write counts as a failure, so a cut-off file never takes the place of the old one.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
    // On failure the previous file is still in place; only the temp file goes.
    if (!ok) ::unlink(tmp.c_str());
}

// ---- Settings ----------------------------------------------------------------------------

std::string Settings::get(const std::string& key, const std::string& def) const {
    // A null value counts as missing. Values that are not strings come back as JSON text, so 5
    // gives "5" and true gives "true".
    if (!values_.is_object()) return def;
    auto it = values_.find(key);
    if (it == values_.end() || it->is_null()) return def;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// ---- Random ------------------------------------------------------------------------------

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The upper bound becomes inclusive: range(1, 7) draws from 1 to 6. The check above ensures
    // that the subtraction cannot overflow or go below the minimum.
    return uniform::inclusive(gen_, minInclusive, maxExclusive - 1);
}

float Random::value01() {
    // 24 random bits: every value is exactly representable and below 1.
    return static_cast<float>(gen_() >> 40) * (1.0f / 16777216.0f);
}

float Random::rangeF(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value01();
}

// ---- Desktop -----------------------------------------------------------------------------

bool isSafeUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://") && !startsWith("mailto:")) return false;
    // Unsigned matters: as negative chars, UTF-8 bytes from 0x80 up would fall below 0x21 and be
    // refused.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // control characters and blanks
    return true;
}

// The first variable that yields a code wins: "ja_JP.UTF-8" gives "ja", and "C.UTF-8" ends the
// search with "en". A value that starts with fewer than two letters passes the search on to the
// next variable.
std::string DesktopSystemInfo::language() const {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
        std::string code;
        for (char c : s) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (code.size() >= 2) return code.substr(0, 2);
    }
    return "en";
}

std::string DesktopSystemInfo::appVersion() const {
#ifdef DICEBATTLE_VERSION
    return DICEBATTLE_VERSION;
#else
    return "1.0.0";
#endif
}

// waitpid with WNOHANG gives 0 while a child still runs, so only those stay listed; finished ones
// are collected at the next call. True means that the opener was started, not that it showed the
// page.
bool DesktopSystemInfo::openURL(const std::string& url) {
    // Reap openers started earlier without waiting for any of them.
    std::erase_if(children_, [](int p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
    if (!isSafeUrl(url)) {
        if (log_) log_->line("openURL: refused " + url);
        return false;
    }
#if defined(__EMSCRIPTEN__)
    return openUrlInBrowser(url);  // a new tab, or the mail program for mailto:
#endif
    std::string prog = "xdg-open";
    std::string arg = url;
    // argv needs writable strings, hence the local copies, and a null at its end. The URL travels
    // as one argument, so no shell ever interprets its characters.
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (log_) log_->line("openURL: xdg-open could not be started for " + url);
        return false;
    }
    children_.push_back(pid);
    return true;
}
