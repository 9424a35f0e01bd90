// Diagnostic log lines: standard error, a log file in the data folder, and memory (tests).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class Log {
public:
    explicit Log(std::filesystem::path file = {});
    void line(std::string_view text);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void setEcho(bool toStderr) { echo_ = toStderr; }

private:
    std::ofstream file_;
    std::vector<std::string> lines_;
    bool echo_ = true;
};
