#include "platform/Log.h"

#include <iostream>
#include <system_error>

Log::Log(std::filesystem::path file, std::size_t maxFileBytes)
    : path_(std::move(file)), maxFileBytes_(maxFileBytes) {
    if (path_.empty()) return;
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    const auto size = std::filesystem::file_size(path_, ec);
    fileBytes_ = ec ? 0 : static_cast<std::size_t>(size);
    file_.open(path_, std::ios::app);
    if (fileBytes_ >= maxFileBytes_) rotate();
}

// The current file becomes "<name>.1" (replacing an older one) and a new file starts.
void Log::rotate() {
    file_.close();
    std::error_code ec;
    std::filesystem::path old = path_;
    old += ".1";
    std::filesystem::rename(path_, old, ec);
    file_.open(path_, std::ios::trunc);
    fileBytes_ = 0;
}

void Log::line(std::string_view text) {
    if (lines_.size() >= kMaxLines) lines_.pop_front();
    lines_.emplace_back(text);
    if (echo_) std::cerr << text << '\n';
    if (file_.is_open()) {
        if (fileBytes_ + text.size() + 1 > maxFileBytes_) rotate();
        file_ << text << '\n';
        file_.flush();
        fileBytes_ += text.size() + 1;
    }
}

bool Log::contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
