#include "platform/web/WebFiles.h"

#include <emscripten.h>

namespace {

// out: exists, bytes, width, height, jpeg. 0 when the page cannot tell.
// clang-format off
EM_JS(int, assetInfo, (const char* file, double* out), {
    var i = Module.assetInfo ? Module.assetInfo(UTF8ToString(file)) : null;
    if (!i) return 0;
    HEAPF64[out >> 3] = i.bytes >= 0 ? 1 : 0;
    HEAPF64[(out >> 3) + 1] = Math.max(0, i.bytes);
    HEAPF64[(out >> 3) + 2] = i.width;
    HEAPF64[(out >> 3) + 3] = i.height;
    HEAPF64[(out >> 3) + 4] = i.jpeg ? 1 : 0;
    return 1;
});
// clang-format on

}  // namespace

namespace webfiles {

std::optional<Info> info(const std::string& path) {
    double v[5] = {};
    if (!assetInfo(path.c_str(), v)) return std::nullopt;
    Info i;
    i.exists = v[0] != 0;
    i.bytes = static_cast<std::uintmax_t>(v[1]);
    i.width = static_cast<int>(v[2]);
    i.height = static_cast<int>(v[3]);
    i.jpeg = v[4] != 0;
    return i;
}

}  // namespace webfiles
