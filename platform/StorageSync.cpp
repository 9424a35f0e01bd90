#include "platform/StorageSync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace storage {

namespace {
TaskScheduler testScheduler = nullptr;
}  // namespace

bool folderInMemory() {
#if defined(__EMSCRIPTEN__)
    // platform/web/pre.js sets Module.saveSync as the module loads, before main.
    static const bool inMemory = EM_ASM_INT({ return Module.saveSync ? 1 : 0; }) != 0;
    return inMemory;
#else
    return false;
#endif
}

bool afterFrame(Task task, void* arg) {
    if (testScheduler) return testScheduler(task, arg);
#if defined(__EMSCRIPTEN__)
    // Only the page has frames to keep short: it is where the folder lives in memory.
    if (!folderInMemory()) return false;
    emscripten_async_call(task, arg, 0);
    return true;
#else
    (void)task;
    (void)arg;
    return false;
#endif
}

void scheduleTasksWith(TaskScheduler scheduler) { testScheduler = scheduler; }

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
        if (Module.saveSync && Module.saveSync.request) Module.saveSync.request(true);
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
