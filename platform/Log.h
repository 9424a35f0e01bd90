// Diagnostic log lines: standard error, a log file in the data folder, and memory (tests).
// Both stay bounded however long the game runs: the file is rotated once it passes a size
// (the previous one kept as "<name>.1"), and memory keeps the most recent lines. The file is
// never opened through a link, so a link planted in the data folder is not written through.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

class Log {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxLines = 4096;

    explicit Log(std::filesystem::path file = {}, std::size_t maxFileBytes = kMaxFileBytes);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    void line(std::string_view text);
    const std::deque<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void setEcho(bool toStderr) { echo_ = toStderr; }

private:
    void rotate();
    void open(bool truncate);
    std::filesystem::path path_;
    std::size_t maxFileBytes_;
    std::size_t fileBytes_ = 0;
    int fd_ = -1;
    std::deque<std::string> lines_;
    bool echo_ = true;
};
