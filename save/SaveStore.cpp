#include "save/SaveStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/StorageSync.h"
#include "save/FileOps.h"
#include "save/SaveCipher.h"
#include "save/SaveLimits.h"

namespace fs = std::filesystem;

namespace {

// The journal that names a group while its renames are under way; its presence at a start
// means every file of the group is staged beside the old one and the group is rolled forward.
constexpr const char* kJournal = "group.journal";
constexpr const char* kJournalHead = "dicebattle-group 1";
constexpr double kIdleSeconds = 2.0;

// Keys are the records' file names: letters only, so a journal can name nothing else.
bool plainKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// One writer thread owns the disk. The main thread only enciphers and queues into the open
// group; a request for a file already in it replaces the queued bytes, so a burst of saves
// costs one write. A closed group is written as one commit: every new file (and the backup of
// every old good file) staged and synced beside the old, a synced journal naming them, the
// renames, the journal removed. Closed groups not yet taken merge, which keeps them whole.
struct SaveStore::Impl {
    // How long a write may wait for others to join it.
    enum class Wait { None, Purchase, Idle };
    struct Entry {
        std::string bytes;
        std::function<std::string()> maker;  // made into bytes on the writer thread
        Snapshot snapshot;                   // gives the maker when the group closes
        std::shared_ptr<bool> pending;       // the record's flag while snapshot waits
        Wait wait = Wait::None;
    };
    static Entry bytesEntry(std::string bytes) {
        Entry e;
        e.bytes = std::move(bytes);
        return e;
    }
    using Group = std::map<std::string, Entry, std::less<>>;

    fs::path folder;
    SaveCipher cipher;
    Log* log;
    const Clock* clock = nullptr;

    mutable std::mutex m;
    std::condition_variable wake;  // the writer has work or must stop
    std::condition_variable done;  // a group finished
    Group open;                    // asked for since the last boundary
    Group closed;                  // closed groups waiting for the writer, merged
    Group inFlight;                // being written (bytes moved out; keys only)
    Group retry;                   // a group that could not be written, kept whole
    bool idleScope = false;
    bool purchaseScope = false;
    bool retryAsked = false;  // a flush wants the waiting group tried now
    double lastClose = -1e300;
    bool stop = false;
    std::set<std::string, std::less<>> failedKeys;     // logged as failing this session
    std::set<std::string, std::less<>> recoveredKeys;  // logged as working again
    std::vector<std::string> messages;  // writer's log lines, passed on by the main thread
    std::vector<Repair> repairs;
    // What is known about the file now on disk: true when it is good (written by us or read and
    // accepted), false when it is damaged and must never become the backup.
    std::map<std::string, bool, std::less<>> known;
    std::thread writer;
    // Writes asked for per record since the start: a prefetch made before the last one is stale.
    std::map<std::string, std::uint64_t, std::less<>> writeCount;
    struct Prefetch {
        std::uint64_t writes = 0;  // writeCount when it began
        std::future<Parsed> result;
    };
    std::map<std::string, Prefetch, std::less<>> prefetches;  // main thread only

    bool inlineWrites = false;  // no writer thread: closed groups are written by the caller
    // Inline writes of a group closed in a frame are made in a task of their own after it,
    // where the platform runs one (the browser page); a task already asked for takes every
    // group closed until it runs. Anything that must see the disk writes them at once.
    bool writeAsked = false;
    std::shared_ptr<Impl*> self = std::make_shared<Impl*>(this);  // the task's way back

    Impl(fs::path dataFolder, const CipherSettings& settings, Log* l, bool inl)
        : folder(std::move(dataFolder) / "Data"),
          cipher(settings),
          log(l),
          inlineWrites(inl || storage::kWriteOnCallerThread) {
        finishInterruptedGroup();
        if (!inlineWrites) writer = std::thread([this] { run(); });
    }

    // Inline: writes what a frame closed after the frame, or now where nothing runs tasks.
    void drainAfterFrame() {
        if (writeAsked) return;
        auto* back = new std::weak_ptr<Impl*>(self);
        if (!storage::afterFrame(&Impl::writeTask, back)) {
            delete back;
            return drain();
        }
        writeAsked = true;
    }

    // A prefetch's read: the file deciphered and handed to parse, or null.
    Parsed readParsed(const std::string& key,
                      const std::function<Parsed(std::string_view)>& parse) const {
        std::optional<std::string> raw =
            fileops::readWhole(folder / key, savelimits::kMaxFileBytes);
        if (!raw) return nullptr;
        std::optional<std::string> plain = cipher.decrypt(*raw);
        if (!plain) return nullptr;
        return parse(*plain);
    }

    // Inline prefetches: the read made in the task after the frame that asked for it.
    struct PrefetchTask {
        std::weak_ptr<Impl*> back;
        std::string key;
    };
    static void prefetchTask(void* arg) {
        std::unique_ptr<PrefetchTask> task(static_cast<PrefetchTask*>(arg));
        const std::shared_ptr<Impl*> impl = task->back.lock();
        if (!impl) return;
        auto it = (*impl)->prefetches.find(task->key);
        if (it != (*impl)->prefetches.end() && it->second.result.valid()) it->second.result.wait();
    }

    static void writeTask(void* arg) {
        std::unique_ptr<std::weak_ptr<Impl*>> back(static_cast<std::weak_ptr<Impl*>*>(arg));
        const std::shared_ptr<Impl*> impl = back->lock();
        if (!impl) return;  // the store went first (and flushed)
        (*impl)->writeAsked = false;
        (*impl)->drain();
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

    // A start after a kill: a journal means its group was staged whole, so its renames are
    // made; without one, no rename of the last group happened and what it staged goes. Either
    // way no temporary file is left.
    void finishInterruptedGroup() {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return;
        bool changed = false;
        const fs::path journal = folder / kJournal;
        if (std::optional<std::string> text = fileops::readWhole(journal, 64 * 1024)) {
            std::vector<std::pair<std::string, bool>> keys;  // and whether the old is the backup
            bool whole = false, first = true;
            std::size_t at = 0;
            while (at < text->size()) {
                std::size_t nl = text->find('\n', at);
                if (nl == std::string::npos) break;  // a line without its end is not ours
                const std::string line = text->substr(at, nl - at);
                at = nl + 1;
                if (first) {
                    first = false;
                    if (line != kJournalHead) break;
                } else if (line == "end") {
                    whole = true;
                    break;
                } else if (plainKey(line)) {
                    keys.emplace_back(line, false);
                } else if (endsWith(line, " bak") && plainKey(line.substr(0, line.size() - 4))) {
                    keys.emplace_back(line.substr(0, line.size() - 4), true);
                } else {
                    break;
                }
            }
            if (whole) {
                // The same renames as the interrupted writer, each made only if still to do.
                for (const auto& [key, backup] : keys) {
                    const fs::path tmp = folder / (key + ".tmp");
                    const fs::path file = folder / key;
                    if (!fileops::isRegularFile(tmp)) continue;
                    if (backup && fileops::isRegularFile(file))
                        fileops::replace(file, folder / (key + ".bak"));
                    fileops::replace(tmp, file);
                }
                say("Save: finished the group of " + std::to_string(keys.size()) +
                    " files an interrupted run had begun");
            }
            changed = true;
        }
        std::vector<fs::path> stale;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (endsWith(name, ".tmp")) stale.push_back(e.path());
        }
        for (const fs::path& p : stale) fileops::removeFile(p);
        if (changed || !stale.empty()) fileops::syncFolder(folder);
        if (changed) {
            fileops::removeFile(journal);
            fileops::syncFolder(folder);
        }
    }

    bool queued(std::string_view key) const {
        return open.find(key) != open.end() || closed.find(key) != closed.end() ||
               inFlight.find(key) != inFlight.end();
    }

    void enqueue(std::string_view key, Entry e) {
        std::lock_guard lk(m);
        e.wait = idleScope ? Wait::Idle : purchaseScope ? Wait::Purchase : Wait::None;
        ++writeCount[std::string(key)];
        auto it = open.find(key);
        if (it == open.end()) {
            open.emplace(std::string(key), std::move(e));
            return;
        }
        // A write that may wait does not make one already queued wait longer.
        if (it->second.wait < e.wait) e.wait = it->second.wait;
        if (it->second.pending && it->second.pending != e.pending) *it->second.pending = false;
        it->second = std::move(e);
    }

    static void takeSnapshot(Entry& e) {
        if (!e.snapshot) return;
        e.maker = e.snapshot();
        e.snapshot = nullptr;
        if (e.pending) *e.pending = false;
        e.pending.reset();
    }

    // Moves the open group to the writer's queue; lk is held.
    bool closeLocked() {
        if (open.empty()) return false;
        for (auto& [k, e] : open) {
            takeSnapshot(e);
            closed[k] = std::move(e);
        }
        open.clear();
        return true;
    }

    void close(std::optional<double> now) {
        {
            std::lock_guard lk(m);
            if (now) {
                if (open.empty()) return;
                Wait least = Wait::Idle;
                for (const auto& [k, e] : open) least = std::min(least, e.wait);
                const double since = *now - lastClose;
                if (least == Wait::Idle && since < kIdleSeconds) return;
                lastClose = *now;
            }
            if (!closeLocked()) return;
        }
        if (inlineWrites) return now ? drainAfterFrame() : drain();
        wake.notify_one();
    }

    void waitFor(std::string_view key) {
        {
            std::lock_guard lk(m);
            if (open.find(key) == open.end() && closed.find(key) == closed.end() &&
                inFlight.find(key) == inFlight.end())
                return;
        }
        close(std::nullopt);
        if (inlineWrites) return drain();  // a group still waiting for its task too
        std::unique_lock lk(m);
        done.wait(lk, [&] { return !queued(key); });
    }

    bool waitAll() {
        close(std::nullopt);
        if (inlineWrites) {
            drain();
        } else {
            std::unique_lock lk(m);
            // A waiting group is tried once more now: a flush asks for everything on disk.
            retryAsked = !retry.empty();
            if (retryAsked) wake.notify_one();
            done.wait(lk, [&] { return closed.empty() && inFlight.empty() && !retryAsked; });
        }
        std::lock_guard lk(m);
        return retry.empty();
    }

    void run() {
        using namespace std::chrono_literals;
        std::unique_lock lk(m);
        for (;;) {
            // A group that failed is tried again every few seconds, quietly.
            const bool woken =
                wake.wait_for(lk, 2s, [&] { return stop || retryAsked || !closed.empty(); });
            const bool retryNow = !woken || retryAsked;
            retryAsked = false;
            if (closed.empty() && (!retryNow || retry.empty())) {
                done.notify_all();
                if (stop) return;
                continue;
            }
            writeQueued(lk, retryNow);
        }
    }

    // Takes what is closed as one group and writes it; lk is held on entry and exit. A group
    // that failed joins the next group sharing a file with it (the newer bytes win), so the
    // records it holds reach the disk together; groups of other files go on meanwhile, and
    // the waiting group is tried alone when retryNow.
    void writeQueued(std::unique_lock<std::mutex>& lk, bool retryNow) {
        Group group = std::move(closed);
        closed.clear();
        bool shares = false;
        for (const auto& [k, e] : group) shares = shares || retry.count(k);
        if (shares) {
            for (auto& [k, e] : retry) group.try_emplace(k, std::move(e));
            retry.clear();
        }
        commit(lk, std::move(group), shares);
        if (retryNow && !shares && !retry.empty()) {
            Group again = std::move(retry);
            retry.clear();
            commit(lk, std::move(again), true);
        }
        done.notify_all();
    }

    // Writes one group; lk is held on entry and exit. waiting: it holds a group that had
    // failed before (already told).
    void commit(std::unique_lock<std::mutex>& lk, Group group, bool waiting) {
        if (group.empty()) return;
        for (const auto& [k, e] : group) inFlight[k];
        std::map<std::string, bool, std::less<>> knownNow = known;
        lk.unlock();
        // Snapshots become text and cipher here, off the game's thread.
        for (auto& [k, e] : group)
            if (e.maker) {
                e.bytes = cipher.encrypt(e.maker());
                e.maker = nullptr;
            }
        const std::string failed = writeGroup(group, knownNow);
        storage::persist();
        lk.lock();
        if (failed.empty()) {
            for (const auto& [k, e] : group) {
                known[k] = true;
                if (failedKeys.count(k) && !recoveredKeys.count(k)) {
                    recoveredKeys.insert(k);
                    messages.push_back("Save: \"" + k + "\" is written again");
                }
            }
        } else {
            // One line per failure: when saving starts failing, once for each file a session.
            const bool told = waiting || !retry.empty();
            if (!stop) {
                // Newer requests that arrived meanwhile stay ahead in closed and win the merge.
                for (auto& [k, e] : group) retry[k] = std::move(e);
            }
            if (!told && failedKeys.insert(failed).second)
                messages.push_back("Save: could not write \"" + failed + "\" (the data folder " +
                                   folder.string() + " is not writable?); its group of " +
                                   std::to_string(group.size()) +
                                   " files is kept and retried quietly");
        }
        inFlight.clear();
    }

    // Inline mode: writes what is closed (and retries what failed) in the calling thread.
    void drain() {
        std::unique_lock lk(m);
        if (!closed.empty() || !retry.empty()) writeQueued(lk, true);
    }

    // One commit. Until the journal is in place a kill leaves the old files (the staged ones
    // are removed at the next start); once it is, the next start makes the renames. An old
    // good file becomes the backup by a rename, so a commit writes each record's bytes once.
    // Returns the first file that could not be written, or empty when the group is on disk.
    std::string writeGroup(const Group& g,
                           const std::map<std::string, bool, std::less<>>& knownNow) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::vector<bool> backup;
        for (const auto& [key, e] : g) {
            const fs::path file = folder / key;
            backup.push_back(fileops::isRegularFile(file) && isGood(key, file, knownNow));
            if (!fileops::writeWholeSynced(folder / (key + ".tmp"), e.bytes))
                return unstage(g), key;
        }
        std::string journal = std::string(kJournalHead) + "\n";
        std::size_t i = 0;
        for (const auto& [key, e] : g) journal += key + (backup[i++] ? " bak\n" : "\n");
        journal += "end\n";
        const fs::path jtmp = folder / (std::string(kJournal) + ".tmp");
        if (!fileops::writeWholeSynced(jtmp, journal) || !fileops::replace(jtmp, folder / kJournal))
            return unstage(g), g.begin()->first;
        fileops::syncFolder(folder);
        i = 0;
        for (const auto& [key, e] : g) {
            if (backup[i++]) fileops::replace(folder / key, folder / (key + ".bak"));
            if (!fileops::replace(folder / (key + ".tmp"), folder / key)) {
                // The journal stays: the next start finishes the group.
                return key;
            }
        }
        fileops::syncFolder(folder);
        fileops::removeFile(folder / kJournal);
        fileops::syncFolder(folder);
        return {};
    }

    // A group that could not be staged leaves nothing behind.
    void unstage(const Group& g) {
        for (const auto& [key, e] : g) fileops::removeFile(folder / (key + ".tmp"));
        fileops::removeFile(folder / (std::string(kJournal) + ".tmp"));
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
        if (fileops::copySynced(folder / name, folder / to, savelimits::kMaxFileBytes)) {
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

    void noteRepair(const std::string& key, bool fromBackup) {
        std::lock_guard lk(m);
        repairs.push_back({key, fromBackup});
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
        const bool hasFile = fileops::isPresent(file);
        const bool hasBak = fileops::isPresent(bak);
        if (!hasFile && !hasBak) return std::nullopt;

        std::string why = "is missing";
        std::optional<std::string> raw;
        if (hasFile) {
            std::optional<std::string> plain;
            RecordCheck check;
            raw = fileops::readWhole(file, savelimits::kMaxFileBytes);
            why = problem(raw, accept, plain, check);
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
            // (A file too large or not a file to copy is moved aside: a missing file with a
            // good backup loads the backup too.)
            const std::string kept =
                !hasFile ? std::string()
                : fileops::isRegularFile(file) && raw && raw->size() <= savelimits::kMaxFileBytes
                    ? "; kept as " + copyAside(key)
                    : "; moved to " + moveAside(key);
            enqueue(key, bytesEntry(std::move(*bakRaw)));
            say(line + kept + "; loaded the backup");
            noteRepair(key, true);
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
        noteRepair(key, false);
        return std::nullopt;
    }
};

SaveStore::SaveStore(fs::path dataFolder, CipherSettings cipher, Log* log, Writes writes)
    : impl_(std::make_unique<Impl>(std::move(dataFolder), cipher, log, writes == Writes::Inline)) {}

SaveStore::~SaveStore() {
    flush();
    impl_->prefetches.clear();  // their threads read with this store's cipher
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
        if (impl_->queued(key) || impl_->retry.count(key)) return true;
    }
    const fs::path file = GetFilePath(key);
    return fileops::isPresent(file) ||
           fileops::isPresent(impl_->folder / (std::string(key) + ".bak"));
}

void SaveStore::write(std::string_view key, std::string_view plainJson) {
    impl_->passMessages();
    impl_->enqueue(key, Impl::bytesEntry(impl_->cipher.encrypt(plainJson)));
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

void SaveStore::prefetch(std::string_view keyView,
                         std::function<Parsed(std::string_view plain)> parse) {
    const std::string key(keyView);
    Impl::Prefetch p;
    {
        std::lock_guard lk(impl_->m);
        if (impl_->retry.count(key)) return;  // the file on disk is older than the record
        p.writes = impl_->writeCount[key];
    }
    impl_->prefetches.erase(key);  // an earlier one not taken (waits for it)
    Impl* impl = impl_.get();
    if (impl->inlineWrites) {
        // No threads: where the platform runs tasks after the frame (the browser page) the
        // read is made in one, else not at all; a load before the task ran makes it itself.
        p.result =
            std::async(std::launch::deferred, [impl, key, parse = std::move(parse)]() -> Parsed {
                {
                    std::lock_guard lk(impl->m);
                    if (impl->queued(key) || impl->retry.count(key)) return nullptr;
                }
                return impl->readParsed(key, parse);
            });
        auto* task = new Impl::PrefetchTask{impl->self, key};
        if (!storage::afterFrame(&Impl::prefetchTask, task)) {
            delete task;
            return;
        }
        impl->prefetches[key] = std::move(p);
        return;
    }
    p.result = std::async(std::launch::async, [impl, key, parse = std::move(parse)]() -> Parsed {
        {
            // A write already asked for lands first (the game loop closes its group).
            std::unique_lock lk(impl->m);
            impl->done.wait(lk, [&] { return impl->stop || !impl->queued(key); });
            if (impl->stop || impl->retry.count(key)) return nullptr;
        }
        return impl->readParsed(key, parse);
    });
    impl_->prefetches[key] = std::move(p);
}

SaveStore::Parsed SaveStore::takePrefetched(std::string_view key) {
    auto it = impl_->prefetches.find(key);
    if (it == impl_->prefetches.end()) return nullptr;
    Impl::Prefetch p = std::move(it->second);
    impl_->prefetches.erase(it);
    impl_->waitFor(key);  // as read() does: a write still waiting is made now
    Parsed parsed = p.result.get();
    if (!parsed) return nullptr;
    {
        std::lock_guard lk(impl_->m);
        if (impl_->writeCount[std::string(key)] != p.writes) return nullptr;
    }
    impl_->setKnown(std::string(key), true);  // read and accepted, as read() would mark it
    return parsed;
}

bool SaveStore::savingFails() const {
    {
        std::lock_guard lk(impl_->m);
        if (!impl_->retry.empty()) return true;
    }
    return storage::failing();  // written here, but not yet where it lasts (the browser)
}

std::uint64_t SaveStore::writesAsked(std::string_view key) const {
    std::lock_guard lk(impl_->m);
    auto it = impl_->writeCount.find(key);
    return it == impl_->writeCount.end() ? 0 : it->second;
}

std::optional<std::string> SaveStore::fileBytes(std::string_view key) {
    impl_->waitFor(key);
    return fileops::readWhole(impl_->folder / std::string(key), savelimits::kMaxFileBytes);
}

void SaveStore::writeLater(std::string_view key, std::function<std::string()> makeJson) {
    impl_->passMessages();
    Impl::Entry e;
    e.maker = std::move(makeJson);
    impl_->enqueue(key, std::move(e));
}

void SaveStore::writeAtClose(std::string_view key, PendingSnapshot& pending,
                             Snapshot takeSnapshot) {
    impl_->passMessages();
    bool mayWait = false;
    {
        std::lock_guard lk(impl_->m);
        mayWait = impl_->idleScope || impl_->purchaseScope;
        // The record's snapshot already waits in the open group: taken at its close, it holds
        // this request too (a burst of purchases asks once each).
        if (mayWait && pending.waiting_ && *pending.waiting_) {
            auto it = impl_->open.find(key);
            if (it != impl_->open.end() && it->second.pending == pending.waiting_) {
                ++impl_->writeCount.find(key)->second;
                const Impl::Wait wait = impl_->idleScope ? Impl::Wait::Idle : Impl::Wait::Purchase;
                if (wait < it->second.wait) it->second.wait = wait;
                return;
            }
        }
    }
    if (!mayWait) {
        // Written with the next group: the record as it is now, like writeLater.
        Impl::Entry e;
        e.maker = takeSnapshot();
        impl_->enqueue(key, std::move(e));
        return;
    }
    if (!pending.waiting_ || !*pending.waiting_) pending.waiting_ = std::make_shared<bool>(true);
    Impl::Entry e;
    e.snapshot = std::move(takeSnapshot);
    e.pending = pending.waiting_;
    impl_->enqueue(key, std::move(e));
}

void SaveStore::PendingSnapshot::settle(SaveStore* store) {
    // Only a waiting snapshot needs the store, which is then still there: its last flush
    // takes every snapshot.
    if (!store || !waiting_ || !*waiting_) return;
    std::lock_guard lk(store->impl_->m);
    for (auto& [k, e] : store->impl_->open)
        if (e.pending == waiting_) Impl::takeSnapshot(e);
}

void SaveStore::writeEnciphered(std::string_view key, std::string bytes) {
    impl_->passMessages();
    impl_->enqueue(key, Impl::bytesEntry(std::move(bytes)));
}

std::string SaveStore::keepCopy(std::string_view key, std::string_view label) {
    impl_->waitFor(key);
    if (!fileops::isRegularFile(impl_->folder / std::string(key))) return {};
    const std::string to = impl_->asideName(std::string(key), label);
    if (!fileops::copySynced(impl_->folder / std::string(key), impl_->folder / to,
                             savelimits::kMaxFileBytes))
        return {};
    fileops::syncFolder(impl_->folder);
    return to;
}

bool SaveStore::flush() {
    const bool ok = impl_->waitAll();
    impl_->passMessages();
    return ok;
}

void SaveStore::closeGroup(double now) {
    impl_->passMessages();
    impl_->close(now);
}

SaveStore::IdleWrites::IdleWrites(SaveStore* store) : store_(store) {
    if (!store_) return;
    std::lock_guard lk(store_->impl_->m);
    store_->impl_->idleScope = true;
}

SaveStore::IdleWrites::~IdleWrites() {
    if (!store_) return;
    std::lock_guard lk(store_->impl_->m);
    store_->impl_->idleScope = false;
}

SaveStore::PurchaseWrites::PurchaseWrites(SaveStore* store) : store_(store) {
    if (!store_) return;
    std::lock_guard lk(store_->impl_->m);
    outer_ = !store_->impl_->purchaseScope;
    store_->impl_->purchaseScope = true;
}

SaveStore::PurchaseWrites::~PurchaseWrites() {
    if (!store_ || !outer_) return;
    std::lock_guard lk(store_->impl_->m);
    store_->impl_->purchaseScope = false;
}

std::vector<SaveStore::Repair> SaveStore::takeRepairs() {
    std::lock_guard lk(impl_->m);
    std::vector<Repair> out;
    out.swap(impl_->repairs);
    return out;
}

bool SaveStore::cipherFits(const fs::path& dataFolder, const CipherSettings& settings,
                           std::string* why) {
    const SaveCipher cipher(settings);
    const fs::path dir = dataFolder / "Data";
    int wrong = 0;
    for (const char* key :
         {"UserData", "AchievmentList", "dices", "Equips", "StoryRead", "DestroyMonster"}) {
        for (const std::string& name : {std::string(key), std::string(key) + ".bak"}) {
            std::optional<std::string> raw =
                fileops::readWhole(dir / name, savelimits::kMaxFileBytes);
            // Text in the files' form (Base64 of whole blocks) that another key would open.
            if (!raw) continue;
            const std::optional<std::string> blocks = base64Decode(*raw);
            if (!blocks || blocks->empty() || blocks->size() % 16 != 0) continue;
            if (cipher.decrypt(*raw)) return true;
            ++wrong;
        }
    }
    // One such file alone is damage, repaired from its backup like any other.
    if (wrong < 2) return true;
    if (why)
        *why = "none of the " + std::to_string(wrong) + " save files in " + dir.string() +
               " opens with the cipher settings (cipherPassphrase, cipherSalt); they belong to "
               "other settings";
    return false;
}

void SaveStore::discardOldCopies() {
    flush();
    std::error_code ec;
    const fs::path dir = folder();
    std::vector<fs::path> old;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".bak") != std::string::npos || name.find(".broken-") != std::string::npos ||
            name.find(".tmp") != std::string::npos || name.find(".before-") != std::string::npos)
            old.push_back(entry.path());
    }
    for (const fs::path& p : old) fileops::removeFile(p);
    fileops::syncFolder(dir);
}

void SaveStore::note(std::string_view line) { impl_->say(std::string(line)); }

std::string SaveStore::EncryptString(std::string_view plain) const {
    return impl_->cipher.encrypt(plain);
}

std::optional<std::string> SaveStore::DecryptString(std::string_view base64) const {
    return impl_->cipher.decrypt(base64);
}

const fs::path& SaveStore::folder() const { return impl_->folder; }

void SaveStore::setClock(const Clock* clock) { impl_->clock = clock; }
