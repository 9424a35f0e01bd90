// One game per data folder: a lock held on "<folder>/dicebattle.lock" for as long as the game
// runs (released by the system when the process ends, however it ends). In the browser, where
// file locks do not exist, the page's own lock does this and this one always succeeds.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class FolderLock {
public:
    // Null with *why when another process holds the folder. Where no lock can be made the
    // game goes on without one.
    static std::unique_ptr<FolderLock> take(const std::filesystem::path& folder, std::string* why);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};
