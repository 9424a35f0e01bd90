// What the page knows of an asset file, without looking at the file: in the browser each look
// (a file's size, a picture's first bytes) is a slow call out of WebAssembly, and a panel or
// a story looks at dozens of pictures in one frame. The page (web/loader.js) tells each packed
// file's size, and a picture's pixel size, from the bytes as they arrive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace webfiles {

struct Info {
    bool exists = false;
    std::uintmax_t bytes = 0;   // 0: still on its way
    int width = 0, height = 0;  // a picture's pixel size; 0 when it is none or cannot be told
    bool jpeg = false;
};

// nullopt when the page cannot tell (a path outside the assets, or no page, as in Node.js):
// the file system answers.
std::optional<Info> info(const std::string& path);

}  // namespace webfiles
