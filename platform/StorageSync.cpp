#include "platform/StorageSync.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace storage {

void persist() {
#if defined(__EMSCRIPTEN__)
    // One sync at a time: a request during a sync is remembered and run after it, so the
    // last write always reaches IndexedDB.
    EM_ASM({
        var s = Module.saveSync || (Module.saveSync = {running : false, again : false});
        if (s.running) {
            s.again = true;
            return;
        }
        var run = function() {
            s.running = true;
            s.again = false;
            FS.syncfs(
                false, function(err) {
                    s.running = false;
                    if (err) console.error("save sync failed", err);
                    s.done = (s.done || 0) + 1;
                    if (s.again) run();
                });
        };
        run();
    });
#endif
}

}  // namespace storage
