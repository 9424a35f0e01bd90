#include "save/SaveStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/StorageSync.h"
#include "save/FileOps.h"
#include "save/SaveCipher.h"
#include "save/SaveLimits.h"

namespace fs = std::filesystem;

// One writer thread owns the disk. The main thread only enciphers and queues; a request for a
// file that is still queued replaces the queued bytes, so a burst of saves costs one write.
// Everything queued together (one frame's saves) is written as a group: every temporary file
// first, then the renames one after another, so records saved in one frame reach the disk
// within a moment of each other.
struct SaveStore::Impl {
    fs::path folder;
    SaveCipher cipher;
    Log* log;
    const Clock* clock = nullptr;

    mutable std::mutex m;
    std::condition_variable wake;  // the writer has work or must stop
    std::condition_variable done;  // a group finished
    std::deque<std::string> order;
    std::map<std::string, std::string, std::less<>> pending;
    // Queued files whose JSON text the writer makes from a snapshot (their pending bytes are
    // empty until then).
    std::map<std::string, std::function<std::string()>, std::less<>> makers;
    std::map<std::string, std::string, std::less<>> retry;  // failed writes, tried again later
    std::vector<std::string> inFlight;
    bool stop = false;
    bool failing = false;               // the last group could not be written
    std::vector<std::string> messages;  // writer's log lines, passed on by the main thread
    // What is known about the file now on disk: true when it is good (written by us or read and
    // accepted), false when it is damaged and must never become the backup.
    std::map<std::string, bool, std::less<>> known;
    std::thread writer;

    bool inlineWrites = false;  // no writer thread: queued groups are written by the caller

    Impl(fs::path dataFolder, const CipherSettings& settings, Log* l, bool inl)
        : folder(std::move(dataFolder) / "Data"),
          cipher(settings),
          log(l),
          inlineWrites(inl || storage::kWriteOnCallerThread) {
        if (!inlineWrites) writer = std::thread([this] { run(); });
    }

    void say(const std::string& text) {
        if (log) {
            log->line(text);
        } else {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    }

    // Hands the writer's lines to the log on the calling (main) thread.
    void passMessages() {
        std::vector<std::string> lines;
        {
            std::lock_guard lk(m);
            lines.swap(messages);
        }
        for (const std::string& l : lines) say(l);
    }

    void enqueueLocked(std::string_view key, std::string bytes) {
        retry.erase(std::string(key));
        if (auto mk = makers.find(key); mk != makers.end()) makers.erase(mk);
        auto it = pending.find(key);
        if (it != pending.end()) {
            it->second = std::move(bytes);
        } else {
            order.emplace_back(key);
            pending.emplace(std::string(key), std::move(bytes));
        }
    }

    void enqueue(std::string_view key, std::string bytes) {
        if (storage::kWriteOnCallerThread) {  // the browser: written (and persisted) at once
            {
                std::lock_guard lk(m);
                enqueueLocked(key, std::move(bytes));
            }
            drain();
            return;
        }
        {
            std::lock_guard lk(m);
            enqueueLocked(key, std::move(bytes));
        }
        wake.notify_one();
    }

    void enqueueMaker(std::string_view key, std::function<std::string()> makeJson) {
        {
            std::lock_guard lk(m);
            enqueueLocked(key, {});
            makers[std::string(key)] = std::move(makeJson);
        }
        if (storage::kWriteOnCallerThread) return drain();
        wake.notify_one();
    }

    bool queued(std::string_view key) const {
        if (pending.find(key) != pending.end()) return true;
        for (const std::string& k : inFlight)
            if (k == key) return true;
        return false;
    }

    void waitFor(std::string_view key) {
        if (inlineWrites) return drain();
        std::unique_lock lk(m);
        done.wait(lk, [&] { return !queued(key); });
    }

    void waitAll() {
        if (inlineWrites) return drain();
        std::unique_lock lk(m);
        done.wait(lk, [&] { return order.empty() && inFlight.empty(); });
    }

    void run() {
        using namespace std::chrono_literals;
        std::unique_lock lk(m);
        for (;;) {
            // Failed writes are tried again every few seconds, quietly.
            if (!wake.wait_for(lk, 2s, [&] { return stop || !order.empty(); }) && !retry.empty()) {
                for (auto& [k, bytes] : retry) {
                    order.push_back(k);
                    pending.emplace(k, std::move(bytes));
                }
                retry.clear();
            }
            if (order.empty()) {
                if (stop) return;
                continue;
            }
            writeQueued(lk);
        }
    }

    // Takes everything queued as one group and writes it; lk is held on entry and exit.
    void writeQueued(std::unique_lock<std::mutex>& lk) {
        std::vector<std::pair<std::string, std::string>> group;
        std::vector<std::function<std::string()>> made;
        while (!order.empty()) {
            std::string key = std::move(order.front());
            order.pop_front();
            auto node = pending.extract(key);
            auto maker = makers.extract(key);
            made.push_back(maker ? std::move(maker.mapped()) : nullptr);
            inFlight.push_back(key);
            group.emplace_back(std::move(key), std::move(node.mapped()));
        }
        std::map<std::string, bool, std::less<>> knownNow = known;
        lk.unlock();
        // Snapshots become text and cipher here, off the game's thread.
        for (std::size_t i = 0; i < group.size(); ++i)
            if (made[i]) group[i].second = cipher.encrypt(made[i]());
        made.clear();
        std::vector<std::string> failed = writeGroup(group, knownNow);
        storage::persist();
        lk.lock();
        for (auto& [key, bytes] : group) {
            bool ok = true;
            for (const std::string& f : failed) ok = ok && f != key;
            if (ok) {
                known[key] = true;
            } else if (pending.find(key) == pending.end() && !stop) {
                retry[key] = std::move(bytes);
            }
        }
        if (!failed.empty() && !failing) {
            messages.push_back("Save: could not write \"" + failed.front() +
                               "\" (the data folder " + folder.string() +
                               " is not writable?); the previous files are kept and saving is "
                               "retried quietly");
        }
        if (failed.empty() && failing) messages.push_back("Save: writing works again");
        failing = !failed.empty();
        inFlight.clear();
        done.notify_all();
    }

    // Inline mode: writes what is queued (and retries what failed) in the calling thread.
    void drain() {
        std::unique_lock lk(m);
        for (auto& [k, bytes] : retry) {
            if (pending.count(k)) continue;
            order.push_back(k);
            pending.emplace(k, std::move(bytes));
        }
        retry.clear();
        if (!order.empty()) writeQueued(lk);
    }

    // Temp files, fsync, keep each old good file as ".bak", rename over. At every instant the
    // file or its backup is complete: the old file stays in place until the rename, and the
    // backup is replaced by a rename too. Returns the keys that could not be written.
    std::vector<std::string> writeGroup(const std::vector<std::pair<std::string, std::string>>& g,
                                        const std::map<std::string, bool, std::less<>>& knownNow) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::vector<std::string> failed;
        std::vector<bool> staged(g.size(), false);
        for (std::size_t i = 0; i < g.size(); ++i) {
            const fs::path tmp = folder / (g[i].first + ".tmp");
            staged[i] = fileops::writeWholeSynced(tmp, g[i].second);
            if (!staged[i]) {
                fs::remove(tmp, ec);
                failed.push_back(g[i].first);
            }
        }
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (!staged[i]) continue;
            const std::string& key = g[i].first;
            const fs::path file = folder / key;
            const fs::path tmp = folder / (key + ".tmp");
            if (fs::exists(file, ec) && isGood(key, file, knownNow)) {
                const fs::path bakTmp = folder / (key + ".bak.tmp");
                fs::remove(bakTmp, ec);
                if (fileops::copySynced(file, bakTmp)) {
                    fileops::replace(bakTmp, folder / (key + ".bak"));
                }
            }
            if (!fileops::replace(tmp, file)) {
                fs::remove(tmp, ec);
                failed.push_back(key);
            }
        }
        fileops::syncFolder(folder);
        return failed;
    }

    // Only a good file may become the backup, so a damaged file never displaces it.
    bool isGood(const std::string& key, const fs::path& file,
                const std::map<std::string, bool, std::less<>>& knownNow) {
        if (auto it = knownNow.find(key); it != knownNow.end()) return it->second;
        std::optional<std::string> raw = fileops::readWhole(file, savelimits::kMaxFileBytes);
        return raw && cipher.decrypt(*raw).has_value();
    }

    void setKnown(const std::string& key, bool good) {
        std::lock_guard lk(m);
        known[key] = good;
    }

    std::string timestamp() const {
        DateTime now;
        if (clock) {
            now = clock->now();
        } else {
            std::time_t t = std::time(nullptr);
            std::tm tm{};
            localtime_r(&t, &tm);
            now = DateTime::fromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min, std::min(tm.tm_sec, 59))
                      .value_or(DateTime());
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.year(), now.month(),
                      now.day(), now.hour(), now.minute(), now.second());
        return buf;
    }

    // A name beside the file that no other file has.
    std::string asideName(const std::string& name, std::string_view label = "broken") const {
        const std::string base = name + "." + std::string(label) + "-" + timestamp();
        std::string out = base;
        std::error_code ec;
        for (int n = 2; fs::exists(folder / out, ec); ++n) out = base + "-" + std::to_string(n);
        return out;
    }

    // Keeps a complete copy of a file aside (the file itself stays); returns its name.
    std::string copyAside(const std::string& name) {
        const std::string to = asideName(name);
        if (fileops::copySynced(folder / name, folder / to)) {
            fileops::syncFolder(folder);
            return to;
        }
        return "(no copy could be kept)";
    }

    // Moves a file aside; returns its new name.
    std::string moveAside(const std::string& name) {
        const std::string to = asideName(name);
        if (fileops::replace(folder / name, folder / to)) {
            fileops::syncFolder(folder);
            return to;
        }
        return copyAside(name);
    }

    // Why the text of a file is unusable, or empty when it is fine.
    std::string problem(const std::optional<std::string>& raw,
                        const std::function<RecordCheck(std::string_view)>& accept,
                        std::optional<std::string>& plain, RecordCheck& check) const {
        if (!raw) return "cannot be read or is too large";
        if (!base64Decode(*raw)) return "is not Base64 text";
        plain = cipher.decrypt(*raw);
        if (!plain) return "cannot be deciphered";
        if (accept) {
            check = accept(*plain);
            if (!check) return check.why.empty() ? "cannot be parsed" : check.why;
        }
        return {};
    }

    static std::string names(const std::vector<std::string>& fields) {
        std::string out;
        for (const std::string& f : fields) out += (out.empty() ? "" : ", ") + f;
        return out;
    }

    // The file's text was taken; some fields may have fallen back to defaults.
    void accepted(const std::string& key, const std::string& fileName, const RecordCheck& check) {
        if (check.fallbacks.empty()) return;
        const std::string kept = copyAside(fileName);
        say("Save \"" + key + "\": out of range, default used: " + names(check.fallbacks) +
            "; original kept as " + kept);
    }

    std::optional<std::string> read(std::string_view keyView,
                                    const std::function<RecordCheck(std::string_view)>& accept) {
        passMessages();
        waitFor(keyView);
        const std::string key(keyView);
        std::error_code ec;
        fs::create_directories(folder, ec);
        const fs::path file = folder / key;
        const fs::path bak = folder / (key + ".bak");
        const bool hasFile = fs::exists(file, ec);
        const bool hasBak = fs::exists(bak, ec);
        if (!hasFile && !hasBak) return std::nullopt;

        std::string why = "is missing";
        if (hasFile) {
            std::optional<std::string> plain;
            RecordCheck check;
            why =
                problem(fileops::readWhole(file, savelimits::kMaxFileBytes), accept, plain, check);
            if (why.empty()) {
                setKnown(key, true);
                accepted(key, key, check);
                return plain;
            }
            setKnown(key, false);  // never to become the backup
        }
        const std::string line = "Save \"" + key + "\": file " + why;
        std::optional<std::string> bakRaw;
        if (hasBak) bakRaw = fileops::readWhole(bak, savelimits::kMaxFileBytes);
        std::optional<std::string> bakPlain;
        RecordCheck bakCheck;
        const std::string bakWhy =
            hasBak ? problem(bakRaw, accept, bakPlain, bakCheck) : std::string("is missing");
        if (bakWhy.empty()) {
            // A copy is kept aside first; the damaged file stays until the backup replaces it
            // in one rename, so a kill at any point leaves either that file or the restored one.
            const std::string kept = hasFile ? "; kept as " + copyAside(key) : std::string();
            enqueue(key, std::move(*bakRaw));
            say(line + kept + "; loaded the backup");
            accepted(key, key + ".bak", bakCheck);
            return bakPlain;
        }
        const std::string kept = hasFile ? "; moved to " + moveAside(key) : std::string();
        if (hasBak) {
            // An unusable backup is moved out of the way so it never comes back.
            say(line + kept + "; the backup " + bakWhy + " too (moved to " +
                moveAside(key + ".bak") + "), defaults used");
        } else {
            say(line + kept + "; no backup, defaults used");
        }
        return std::nullopt;
    }
};

SaveStore::SaveStore(fs::path dataFolder, CipherSettings cipher, Log* log, Writes writes)
    : impl_(std::make_unique<Impl>(std::move(dataFolder), cipher, log, writes == Writes::Inline)) {}

SaveStore::~SaveStore() {
    flush();
    {
        std::lock_guard lk(impl_->m);
        impl_->stop = true;
    }
    impl_->wake.notify_all();
    if (impl_->writer.joinable()) impl_->writer.join();
    impl_->passMessages();
}

fs::path SaveStore::GetFilePath(std::string_view key) {
    std::error_code ec;
    fs::create_directories(impl_->folder, ec);
    return impl_->folder / std::string(key);
}

bool SaveStore::exists(std::string_view key) {
    {
        std::lock_guard lk(impl_->m);
        if (impl_->queued(key) || impl_->retry.count(std::string(key))) return true;
    }
    std::error_code ec;
    const fs::path file = GetFilePath(key);
    return fs::exists(file, ec) || fs::exists(impl_->folder / (std::string(key) + ".bak"), ec);
}

void SaveStore::write(std::string_view key, std::string_view plainJson) {
    impl_->passMessages();
    impl_->enqueue(key, impl_->cipher.encrypt(plainJson));
}

std::optional<std::string> SaveStore::read(std::string_view key) { return impl_->read(key, {}); }

std::optional<std::string> SaveStore::read(
    std::string_view key, const std::function<RecordCheck(std::string_view)>& accept) {
    return impl_->read(key, accept);
}

std::optional<std::string> SaveStore::read(std::string_view key,
                                           const std::function<bool(std::string_view)>& accept) {
    return impl_->read(key, [&](std::string_view t) {
        return accept(t) ? RecordCheck{} : RecordCheck::damaged("cannot be parsed");
    });
}

bool SaveStore::savingFails() const {
    {
        std::lock_guard lk(impl_->m);
        if (impl_->failing) return true;
    }
    return storage::failing();  // written here, but not yet where it lasts (the browser)
}

std::optional<std::string> SaveStore::fileBytes(std::string_view key) {
    impl_->waitFor(key);
    return fileops::readWhole(impl_->folder / std::string(key), savelimits::kMaxFileBytes);
}

void SaveStore::writeLater(std::string_view key, std::function<std::string()> makeJson) {
    impl_->passMessages();
    impl_->enqueueMaker(key, std::move(makeJson));
}

void SaveStore::writeEnciphered(std::string_view key, std::string bytes) {
    impl_->passMessages();
    impl_->enqueue(key, std::move(bytes));
}

std::string SaveStore::keepCopy(std::string_view key, std::string_view label) {
    impl_->waitFor(key);
    std::error_code ec;
    if (!fs::exists(impl_->folder / std::string(key), ec)) return {};
    const std::string to = impl_->asideName(std::string(key), label);
    if (!fileops::copySynced(impl_->folder / std::string(key), impl_->folder / to)) return {};
    fileops::syncFolder(impl_->folder);
    return to;
}

void SaveStore::flush() {
    impl_->waitAll();
    impl_->passMessages();
}

void SaveStore::discardOldCopies() {
    flush();
    std::error_code ec;
    const fs::path dir = folder();
    std::vector<fs::path> old;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".bak") != std::string::npos || name.find(".broken-") != std::string::npos ||
            name.find(".tmp") != std::string::npos)
            old.push_back(entry.path());
    }
    for (const fs::path& p : old) fs::remove(p, ec);
    fileops::syncFolder(dir);
}

std::string SaveStore::EncryptString(std::string_view plain) const {
    return impl_->cipher.encrypt(plain);
}

std::optional<std::string> SaveStore::DecryptString(std::string_view base64) const {
    return impl_->cipher.decrypt(base64);
}

const fs::path& SaveStore::folder() const { return impl_->folder; }

void SaveStore::setClock(const Clock* clock) { impl_->clock = clock; }
