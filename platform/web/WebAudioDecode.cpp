#include "platform/web/WebAudioDecode.h"

#include <emscripten.h>

namespace {

// 0 pending, 1 ready, 2 unavailable. The samples are made 16-bit a second at a time, so no
// task of the page runs long either.
// clang-format off
EM_JS(int, decodeState, (const char* file, int rate), {
    var path = UTF8ToString(file), all = Module.audioDecodes || (Module.audioDecodes = {});
    var e = all[path];
    if (e) return e.state;
    e = all[path] = { state: 0 };
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    var context = null;
    try { context = Offline ? new Offline(2, 1, rate) : null; } catch (err) { /* below */ }
    if (!context) return (e.state = 2);
    var bytes = FS.readFile(path);
    new Promise(function(ok, no) { context.decodeAudioData(bytes.buffer, ok, no); }).then(function(buffer) {
        var n = buffer.length, left = buffer.getChannelData(0);
        var right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
        var out = new Int16Array(2 * n), at = 0;
        var part = function() {
            for (var end = Math.min(n, at + rate); at < end; at++) {
                out[2 * at] = Math.max(-32768, Math.min(32767, Math.round(left[at] * 32767)));
                out[2 * at + 1] = Math.max(-32768, Math.min(32767, Math.round(right[at] * 32767)));
            }
            if (at < n) return setTimeout(part, 0);
            e.samples = out;
            e.state = 1;
        };
        part();
    }, function(err) {
        console.warn("audio: the browser does not decode " + path + " (" + err + "), decoded here");
        e.state = 2;
    });
    return e.state;
});

EM_JS(int, decodedValues, (const char* file), {
    var e = Module.audioDecodes[UTF8ToString(file)];
    return e && e.samples ? e.samples.length : 0;
});

EM_JS(void, takeDecoded, (const char* file, std::int16_t* to), {
    var path = UTF8ToString(file);
    HEAP16.set(Module.audioDecodes[path].samples, to >> 1);
    delete Module.audioDecodes[path];
});
// clang-format on

}  // namespace

namespace webaudio {

Decode poll(const std::string& path, int rate, std::vector<std::int16_t>* samples) {
    const int state = decodeState(path.c_str(), rate);
    if (state == 0) return Decode::Pending;
    if (state == 2) return Decode::Unavailable;
    samples->assign(static_cast<std::size_t>(decodedValues(path.c_str())), 0);
    takeDecoded(path.c_str(), samples->data());
    return Decode::Ready;
}

}  // namespace webaudio
