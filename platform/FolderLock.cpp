#include "platform/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

std::unique_ptr<FolderLock> FolderLock::take(const std::filesystem::path& folder,
                                             std::string* why) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    (void)why;
    return std::unique_ptr<FolderLock>(new FolderLock(-1));
#else
    const std::filesystem::path file = folder / "dicebattle.lock";
    // Only another holder stops the game: a folder where no lock can be made (read-only, or
    // a file system without locks) is played as before, and saving there reports itself.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::unique_ptr<FolderLock>(new FolderLock(-1));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return std::unique_ptr<FolderLock>(new FolderLock(-1));
        if (why)
            *why = "another game is already running on the data folder " + folder.string() +
                   "; this one exits and leaves it alone";
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}
