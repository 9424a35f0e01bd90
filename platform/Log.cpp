/*
 * Sends each line to memory, to standard error when echo is on, and to a file when a path was
 * given and could be opened. A negative fd_ means there is no file, and lines then go to the other
 * places only. The constructor picks up the size of an existing file, so the limit holds across
 * runs.
 */
#include "platform/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>

Log::Log(std::filesystem::path file, std::size_t maxFileBytes)
    : path_(std::move(file)), maxFileBytes_(maxFileBytes) {
    if (path_.empty()) return;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    const auto size = std::filesystem::file_size(path_, ec);
    // A file that does not exist yet gives an error here and counts as 0 bytes.
    fileBytes_ = ec ? 0 : static_cast<std::size_t>(size);
    open(false);
    if (fileBytes_ >= maxFileBytes_) rotate();
}

Log::~Log() {
    if (fd_ >= 0) ::close(fd_);
}

void Log::open(bool truncate) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(),
                 O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : 0),
                 0644);
}

// The current file becomes "<name>.1" (replacing an older one) and a new file starts.
void Log::rotate() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::path old = path_;
    old += ".1";
    std::filesystem::rename(path_, old, ec);
    open(true);
    fileBytes_ = 0;
}

void Log::line(std::string_view text) {
    if (lines_.size() >= kMaxLines) lines_.pop_front();
    lines_.emplace_back(text);
    if (echo_) std::cerr << text << '\n';
    if (fd_ >= 0) {
        // The 1 is the newline: at a limit of 100, 95 bytes and a 5-byte line make 101, so the
        // file rotates first.
        if (fileBytes_ + text.size() + 1 > maxFileBytes_) rotate();
        if (fd_ < 0) return;
        std::string out(text);
        out += '\n';
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        fileBytes_ += out.size();
    }
}

bool Log::contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
