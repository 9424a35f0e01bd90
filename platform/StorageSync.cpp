#include "platform/StorageSync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace storage {

void persist() {
#if defined(__EMSCRIPTEN__)
    // One sync at a time, the last request always reaching IndexedDB (platform/web/pre.js),
    // started just after the frame that wrote.
    EM_ASM({
        if (Module.saveSync && Module.saveSync.soon) Module.saveSync.soon();
    });
#endif
}

void persistNow() {
#if defined(__EMSCRIPTEN__)
    EM_ASM({
        if (Module.saveSync && Module.saveSync.request) Module.saveSync.request();
    });
#endif
}

bool failing() {
#if defined(__EMSCRIPTEN__)
    return EM_ASM_INT({ return Module.saveSync && Module.saveSync.failing ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

}  // namespace storage
