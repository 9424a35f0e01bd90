#include "save/SaveStore.h"

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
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

namespace fs = std::filesystem;

// One writer thread owns the disk. The main thread only enciphers and queues; a request for a
// file that is still queued replaces the queued bytes, so a burst of saves costs one write.
struct SaveStore::Impl {
    fs::path folder;
    SaveCipher cipher;
    Log* log;
    const Clock* clock = nullptr;

    std::mutex m;
    std::condition_variable wake;  // the writer has work or must stop
    std::condition_variable done;  // a write finished
    std::deque<std::string> order;
    std::map<std::string, std::string, std::less<>> pending;
    std::string inFlight;
    bool busy = false;
    bool stop = false;
    std::vector<std::string> messages;  // writer's log lines, passed on by the main thread

    std::set<std::string> trusted;  // writer only: files this writer put on disk
    std::thread writer;

    Impl(fs::path dataFolder, const CipherSettings& settings, Log* l)
        : folder(std::move(dataFolder) / "Data"), cipher(settings), log(l) {
        if (!storage::kWriteOnCallerThread) writer = std::thread([this] { run(); });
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

    void enqueue(std::string_view key, std::string bytes) {
        if (storage::kWriteOnCallerThread) {
            std::string error = writeFile(std::string(key), bytes);
            if (!error.empty()) say(error);
            storage::persist();
            return;
        }
        {
            std::lock_guard lk(m);
            auto it = pending.find(key);
            if (it != pending.end()) {
                it->second = std::move(bytes);
            } else {
                order.emplace_back(key);
                pending.emplace(std::string(key), std::move(bytes));
            }
        }
        wake.notify_one();
    }

    bool queued(std::string_view key) const {
        return pending.find(key) != pending.end() || (busy && inFlight == key);
    }

    void waitFor(std::string_view key) {
        std::unique_lock lk(m);
        done.wait(lk, [&] { return !queued(key); });
    }

    void waitAll() {
        std::unique_lock lk(m);
        done.wait(lk, [&] { return order.empty() && !busy; });
    }

    void run() {
        std::unique_lock lk(m);
        for (;;) {
            wake.wait(lk, [&] { return stop || !order.empty(); });
            if (order.empty()) return;
            std::string key = std::move(order.front());
            order.pop_front();
            auto node = pending.extract(key);
            inFlight = key;
            busy = true;
            lk.unlock();
            std::string error = writeFile(key, node.mapped());
            lk.lock();
            if (!error.empty()) messages.push_back(std::move(error));
            busy = false;
            inFlight.clear();
            done.notify_all();
        }
    }

    // Temp file, fsync, keep the old good file as ".bak", rename over. At every instant the
    // file or its backup is complete: the old file stays in place until the rename, and the
    // backup is replaced by a rename too.
    std::string writeFile(const std::string& key, const std::string& bytes) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        const fs::path file = folder / key;
        const fs::path tmp = folder / (key + ".tmp");
        if (!fileops::writeWholeSynced(tmp, bytes)) {
            fs::remove(tmp, ec);
            return "Save \"" + key + "\": could not write the file; the previous one is kept";
        }
        if (fs::exists(file, ec) && isGood(key, file)) {
            const fs::path bakTmp = folder / (key + ".bak.tmp");
            fs::remove(bakTmp, ec);
            if (fileops::linkOrCopy(file, bakTmp)) {
                fileops::replace(bakTmp, folder / (key + ".bak"));
            }
        }
        if (!fileops::replace(tmp, file)) {
            fs::remove(tmp, ec);
            return "Save \"" + key + "\": could not replace the file; the previous one is kept";
        }
        fileops::syncFolder(folder);
        trusted.insert(key);
        return {};
    }

    // Only a file that deciphers may become the backup, so a damaged file never displaces it.
    bool isGood(const std::string& key, const fs::path& file) {
        if (trusted.count(key) != 0) return true;
        std::optional<std::string> raw = fileops::readWhole(file);
        return raw && cipher.decrypt(*raw).has_value();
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
                                      tm.tm_min, tm.tm_sec)
                      .value_or(DateTime());
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", now.year(), now.month(),
                      now.day(), now.hour(), now.minute(), now.second());
        return buf;
    }

    // Moves a damaged file out of the way under a name no other file has; returns that name.
    std::string moveAside(const std::string& key) {
        const fs::path file = folder / key;
        const std::string base = key + ".broken-" + timestamp();
        std::string name = base;
        std::error_code ec;
        for (int n = 2; fs::exists(folder / name, ec); ++n) name = base + "-" + std::to_string(n);
        if (fileops::replace(file, folder / name)) return name;
        if (fileops::linkOrCopy(file, folder / name)) return name;
        return "(could not be moved)";
    }

    // Why the text of a file is unusable, or empty when it is fine.
    std::string problem(const std::optional<std::string>& raw,
                        const std::function<bool(std::string_view)>& accept,
                        std::optional<std::string>& plain) const {
        if (!raw) return "cannot be read";
        if (!base64Decode(*raw)) return "is not Base64 text";
        plain = cipher.decrypt(*raw);
        if (!plain) return "cannot be deciphered";
        if (accept && !accept(*plain)) return "cannot be parsed";
        return {};
    }

    std::optional<std::string> read(std::string_view keyView,
                                    const std::function<bool(std::string_view)>& accept) {
        passMessages();
        waitFor(keyView);
        const std::string key(keyView);
        std::error_code ec;
        fs::create_directories(folder, ec);
        const fs::path file = folder / key;
        if (!fs::exists(file, ec)) return std::nullopt;

        std::optional<std::string> plain;
        const std::string why = problem(fileops::readWhole(file), accept, plain);
        if (why.empty()) return plain;

        const std::string movedTo = moveAside(key);
        std::string line = "Save \"" + key + "\": file " + why + "; moved to " + movedTo;
        const fs::path bak = folder / (key + ".bak");
        std::optional<std::string> bakRaw;
        if (fs::exists(bak, ec)) bakRaw = fileops::readWhole(bak);
        std::optional<std::string> bakPlain;
        if (bakRaw && problem(bakRaw, accept, bakPlain).empty()) {
            enqueue(key, std::move(*bakRaw));  // the backup becomes the file again
            say(line + "; loaded the backup");
            return bakPlain;
        }
        say(line + (bakRaw ? "; the backup is unusable too, defaults used"
                           : "; no backup, defaults used"));
        return std::nullopt;
    }
};

SaveStore::SaveStore(fs::path dataFolder, CipherSettings cipher, Log* log)
    : impl_(std::make_unique<Impl>(std::move(dataFolder), cipher, log)) {}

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
        if (impl_->queued(key)) return true;
    }
    std::error_code ec;
    return fs::exists(GetFilePath(key), ec);
}

void SaveStore::write(std::string_view key, std::string_view plainJson) {
    impl_->passMessages();
    impl_->enqueue(key, impl_->cipher.encrypt(plainJson));
}

std::optional<std::string> SaveStore::read(std::string_view key) { return impl_->read(key, {}); }

std::optional<std::string> SaveStore::read(std::string_view key,
                                           const std::function<bool(std::string_view)>& accept) {
    return impl_->read(key, accept);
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
