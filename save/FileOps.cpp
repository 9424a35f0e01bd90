#include "save/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/StorageSync.h"

namespace fileops {

namespace {

std::atomic<StepObserver> stepObserver{nullptr};

void told(const char* step, const std::filesystem::path& path) {
    if (StepObserver o = stepObserver.load()) o(step, path);
}

// Closes a descriptor when it leaves scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

}  // namespace

bool isRegularFile(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isPresent(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> readWhole(const std::filesystem::path& file, std::size_t maxBytes) {
    // A FIFO or a device is refused before it is opened (opening a FIFO waits for a writer);
    // O_NONBLOCK and the second look cover a file swapped in between.
    if (!isRegularFile(file)) return std::nullopt;
    Fd f(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (f.fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return std::nullopt;
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return std::nullopt;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

bool writeWholeSynced(const std::filesystem::path& file, std::string_view bytes) {
    // Whatever is there goes first, so the new file is always our own: O_EXCL with
    // O_NOFOLLOW refuses a link or a file that appeared in between.
    if (!removeFile(file)) return false;
    Fd f(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (f.fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    if (!storage::folderInMemory() && ::fsync(f.fd) != 0) return false;
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) return false;
    told("write", file);
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    // The browser's folder is made durable by the page's write of it, after the group.
    if (storage::folderInMemory()) return told("syncFolder", folder);
    Fd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (d.fd >= 0 && ::fsync(d.fd) == 0) told("syncFolder", folder);
}

bool copySynced(const std::filesystem::path& from, const std::filesystem::path& to,
                std::size_t maxBytes) {
    std::optional<std::string> bytes = readWhole(from, maxBytes);
    return bytes && writeWholeSynced(to, *bytes);
}

bool replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    told("replace", to);
    return true;
}

bool removeFile(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) == 0) {
        told("remove", file);
        return true;
    }
    return errno == ENOENT;
}

void observeSteps(StepObserver observer) { stepObserver.store(observer); }

}  // namespace fileops
