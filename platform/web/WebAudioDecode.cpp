#include "platform/web/WebAudioDecode.h"

#include <emscripten.h>

namespace {

// Module.webAudio, for the game and for the page (web/loader.js: music decoded ahead).
// Each music track: state 0 decoding, 1 ready, 2 the browser cannot decode it. A ready track
// is read from the browser's float samples until they are made 16-bit, half a second at a
// time in tasks of their own, so no task of the page runs long and a track plays as soon as
// it is decoded; the float samples go once the 16-bit copy is whole.
// clang-format off
EM_JS(void, installDecoder, (int rate), {
    if (Module.webAudio) return;
    var ids = {}, tracks = [], context, clock = 0;
    // Tracks kept decoded: the one playing, the one before it (heard again after a rush or a
    // story) and the next area's, decoded ahead.
    var KEEP = 3;
    var s16 = function(x) { return Math.max(-32768, Math.min(32767, Math.round(x * 32767))); };
    // Lets go of the tracks heard longest ago that no voice reads, down to KEEP.
    var room = function(keep) {
        for (;;) {
            var live = 0, oldest = null;
            tracks.forEach(function(t) {
                if (!t || t.state == 2) return;
                live++;
                if (t != keep && t.readers == 0 && (!oldest || t.used < oldest.used)) oldest = t;
            });
            if (live <= KEEP || !oldest) return;
            oldest.dropped = true;
            stats.dropped++;
            tracks[oldest.id] = null;
        }
    };
    var convert = function(t) {
        if (t.dropped) return;
        var n = t.frames, left = t.left, right = t.right, out = t.out, at = t.done;
        for (var end = Math.min(n, at + (rate >> 1)); at < end; at++) {
            out[2 * at] = s16(left[at]);
            out[2 * at + 1] = s16(right[at]);
        }
        t.done = at;
        if (at < n) return setTimeout(function() { convert(t); }, 0);
        t.left = t.right = null;
    };
    // What the page did, for the browser test: tracks decoded (ahead of the game's asking, and
    // again after being let go) and, for each track the game asked for, whether it was ready.
    var stats = { decoded: 0, ahead: 0, dropped: 0, ready: [], waited: [] };
    var browserContext = function() {
        if (context === undefined) {
            var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
            try { context = Offline ? new Offline(2, 1, rate) : null; } catch (e) { context = null; }
        }
        return context;
    };
    // The file read and handed to the browser's decoder in a task of its own, after the
    // frame that asked; then(buffer) or then(null) when it cannot be read or decoded.
    var decodeFile = function(path, then) {
        setTimeout(function() {
            var bytes = null;
            try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
            if (!bytes || !bytes.length) return then(null, "cannot be read");
            new Promise(function(ok, no) { context.decodeAudioData(bytes.buffer, ok, no); })
                .then(function(buffer) { then(buffer); }, function(err) { then(null, err); });
        }, 0);
    };
    var start = function(path, game) {
        var id = ids[path];
        if (id === undefined) id = ids[path] = tracks.push(null) - 1;
        var t = tracks[id];
        if (t) {
            t.used = ++clock;
            if (game && !t.asked) (t.state == 1 ? stats.ready : stats.waited).push(path);
            t.asked = t.asked || game;
            return t;
        }
        if (game) stats.waited.push(path);
        t = tracks[id] = { id: id, state: 0, frames: 0, done: 0, readers: 0, used: ++clock, dropped: false,
                           asked: game, left: null, right: null, out: null };
        if (!browserContext()) {
            t.state = 2;
            return t;
        }
        room(t);
        stats.decoded++;
        if (!game) stats.ahead++;
        decodeFile(path, function(buffer, err) {
            if (t.dropped) return;
            if (!buffer) {
                console.warn("audio: the browser does not decode " + path + " (" + err + "), decoded here");
                t.state = 2;
                return;
            }
            t.frames = buffer.length;
            t.left = buffer.getChannelData(0);
            t.right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : t.left;
            t.out = new Int16Array(2 * t.frames);
            t.state = 1;
            setTimeout(function() { convert(t); }, 0);
        });
        return t;
    };
    // Short clips (sound effects), decoded ahead and then taken whole: 0 decoding, 1 ready,
    // 2 the browser cannot decode it.
    var clips = {};
    var prepare = function(path) {
        var c = clips[path] = { state: 0, out: null };
        if (!browserContext()) return (c.state = 2);
        decodeFile(path, function(buffer) {
            if (!buffer) return (c.state = 2);
            var n = buffer.length, left = buffer.getChannelData(0);
            var right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
            var out = new Int16Array(2 * n);
            for (var i = 0; i < n; i++) {
                out[2 * i] = s16(left[i]);
                out[2 * i + 1] = s16(right[i]);
            }
            c.out = out;
            c.state = 1;
        });
        return c.state;
    };
    Module.webAudio = {
        prepare: prepare,
        clipState: function(path) { return clips[path] ? clips[path].state : 2; },
        clipValues: function(path) { return clips[path] && clips[path].out ? clips[path].out.length : 0; },
        takeClip: function(path, to) {
            if (clips[path] && clips[path].out) HEAP16.set(clips[path].out, to >> 1);
            delete clips[path];
        },
        forgetClip: function(path) { delete clips[path]; },
        stats: stats,
        // The page's own request: only while music plays (a player who turned it off, or a
        // page not yet allowed to sound, decodes nothing ahead).
        ahead: function(path) {
            if (ids[path] !== undefined && tracks[ids[path]]) return;
            if (tracks.some(function(t) { return t && t.readers > 0; })) start(path, false);
        },
        open: function(id) {
            var t = tracks[id];
            if (!t) return 0;
            t.readers++;
            return 1;
        },
        close: function(id) {
            var t = tracks[id];
            if (t && t.readers > 0) t.readers--;
        },
        read: function(id, pos, n, to) {
            var t = tracks[id];
            if (!t || t.state != 1) return 0;
            t.used = ++clock;
            n = Math.max(0, Math.min(n, t.frames - pos));
            var at = to >> 1, ready = Math.max(pos, Math.min(t.done, pos + n));
            if (ready > pos) HEAP16.set(t.out.subarray(2 * pos, 2 * ready), at);
            for (var i = ready, k = at + 2 * (ready - pos); i < pos + n; i++, k += 2) {
                HEAP16[k] = s16(t.left[i]);
                HEAP16[k + 1] = s16(t.right[i]);
            }
            return n;
        },
        game: function(path) { return start(path, true); },
    };
    browserContext();  // made now, before the first frame
});

EM_JS(int, trackState, (const char* file, int* id, int* frames), {
    var t = Module.webAudio.game(UTF8ToString(file));
    HEAP32[id >> 2] = t.id;
    HEAP32[frames >> 2] = t.frames;
    return t.state;
});

EM_JS(void, trackAhead, (const char* file), {
    if (Module.webAudio) Module.webAudio.ahead(UTF8ToString(file));
});
EM_JS(int, prepareClip, (const char* file), { return Module.webAudio.prepare(UTF8ToString(file)); });
EM_JS(int, clipState, (const char* file), { return Module.webAudio.clipState(UTF8ToString(file)); });
EM_JS(int, clipValues, (const char* file), { return Module.webAudio.clipValues(UTF8ToString(file)); });
EM_JS(void, takeClip, (const char* file, std::int16_t* to), { Module.webAudio.takeClip(UTF8ToString(file), to); });
EM_JS(void, forgetClip, (const char* file), { Module.webAudio.forgetClip(UTF8ToString(file)); });

EM_JS(int, openTrack, (int id), { return Module.webAudio.open(id); });
EM_JS(void, closeTrack, (int id), { Module.webAudio.close(id); });
EM_JS(int, readTrack, (int id, int pos, int frames, std::int16_t* to), {
    return Module.webAudio.read(id, pos, frames, to);
});
// clang-format on

class TrackStream : public ClipStream {
public:
    explicit TrackStream(int id) : id_(id), counted_(openTrack(id) != 0) {}
    ~TrackStream() override {
        if (counted_) closeTrack(id_);
    }
    TrackStream(const TrackStream&) = delete;
    TrackStream& operator=(const TrackStream&) = delete;

    bool seek(std::size_t frame) override {
        pos_ = frame;
        return true;
    }
    std::size_t read(std::int16_t* out, std::size_t frames) override {
        const int n = readTrack(id_, static_cast<int>(pos_), static_cast<int>(frames), out);
        pos_ += static_cast<std::size_t>(n);
        return static_cast<std::size_t>(n);
    }

private:
    int id_;
    bool counted_;  // the page counts this reader (keeps the track while it reads)
    std::size_t pos_ = 0;
};

class TrackSource : public StreamSource {
public:
    explicit TrackSource(const webaudio::Track& t) : track_(t) {}
    std::size_t frames() const override { return track_.frames; }
    std::unique_ptr<ClipStream> open() const override {
        return std::make_unique<TrackStream>(track_.id);
    }

private:
    webaudio::Track track_;
};

}  // namespace

namespace webaudio {

void install(int rate) { installDecoder(rate); }

Decode prepare(const std::string& path) {
    return prepareClip(path.c_str()) == 2 ? Decode::Unavailable : Decode::Pending;
}

Decode take(const std::string& path, std::vector<std::int16_t>* samples, bool wait) {
    const int state = clipState(path.c_str());
    if (state == 0 && wait) return Decode::Pending;
    if (state != 1) {
        forgetClip(path.c_str());
        return Decode::Unavailable;
    }
    samples->assign(static_cast<std::size_t>(clipValues(path.c_str())), 0);
    takeClip(path.c_str(), samples->data());
    return Decode::Ready;
}

Decode poll(const std::string& path, Track* track) {
    int id = -1, frames = 0;
    const int state = trackState(path.c_str(), &id, &frames);
    if (state == 2) return Decode::Unavailable;
    if (state == 0) return Decode::Pending;
    track->id = id;
    track->frames = static_cast<std::size_t>(frames);
    return Decode::Ready;
}

void ahead(const std::string& path) { trackAhead(path.c_str()); }

std::unique_ptr<StreamSource> source(const Track& track) {
    return std::make_unique<TrackSource>(track);
}

}  // namespace webaudio
