#include "platform/Log.h"

#include <iostream>
#include <system_error>

Log::Log(std::filesystem::path file) {
    if (file.empty()) return;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    file_.open(file, std::ios::app);
}

void Log::line(std::string_view text) {
    lines_.emplace_back(text);
    if (echo_) std::cerr << text << '\n';
    if (file_.is_open()) {
        file_ << text << '\n';
        file_.flush();
    }
}

bool Log::contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
