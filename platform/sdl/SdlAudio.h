// Sound on SDL_mixer. Clip timing and the optional WAV dump come from a game-time mixer, so
// isPlaying and the dump are the same whether a sound card plays along or not. Without a
// sound card (or in headless runs) the mixer opens SDL's silent "dummy" driver just to
// decode clips.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/GameTimeMixer.h"
#include "platform/sdl/SdlInclude.h"
#include "platform/sdl/VorbisStream.h"
#include "platform/sdl/WavWriter.h"

class Log;

class SdlAudio : public AudioDevice {
public:
    enum class Output { Speakers, Silent };
    // Speakers falls back to Silent when no device opens. dumpPath empty: no dump.
    SdlAudio(Output output, const std::string& dumpPath, Log* log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool opened() const { return opened_; }    // clips can be decoded
    bool audible() const { return audible_; }  // a real device plays them
    bool dumping() const { return dump_ && dump_->ok(); }
    // Pauses the device's output (application in the background); game time is unaffected.
    void pauseOutput(bool paused);

    ClipId loadClip(const std::string& path) override;
    // Ogg Vorbis at 44.1 kHz stereo streams from its file; anything else is decoded whole.
    ClipId loadStream(const std::string& path) override;
    float clipLength(ClipId clip) const override;
    void prepare(ClipId clip) override;
    int createChannel() override;
    void play(int channel, ClipId clip, bool loop) override;
    void crossFade(int channel, ClipId clip, bool loop, float seconds) override;
    void playOneShot(int channel, ClipId clip) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    float volume(int channel) const override;
    void advance(float dt) override;

#if defined(__EMSCRIPTEN__)
    // The browser compiles code as it is first called, a few milliseconds of a phone's frame
    // for a first play: the calls a play makes are made once here, each with nothing to play
    // so that it returns at once and changes nothing (while the loading screen shows).
    void warmUp();
#endif

    // What the clips hold: bytes of decoded samples (clips held whole) and decoders open now
    // (streamed clips playing, on the speakers and in the dump).
    std::size_t decodedBytes() const;
    int openStreams() const;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    struct Clip {
        std::string path;
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk;  // null until decoded, or streamed
        std::unique_ptr<StreamSource> source;         // a streamed clip's
        MixClip mix;
        bool music = false;      // loaded as a stream (held whole where it cannot stream)
        bool inBrowser = false;  // the source reads the samples the browser decoded
        bool pending = false;    // the browser is decoding it
        // A sound effect the browser decodes ahead of its first use: asked for, taken, or not
        // (music, and clips the browser cannot decode).
        enum class Early : std::uint8_t { Unasked, Asked, Done } early = Early::Unasked;
        std::vector<std::int16_t> samples;  // taken from the browser; the chunk points here
        bool failed = false;                // the file cannot be decoded: not tried again
        bool streamed() const { return source != nullptr; }
    };
    bool decode(Clip& clip) const;
    // In the browser: 1 decoded there (music streams from the page, an effect was taken from
    // it), 0 not yet, -1 decode it here.
    int decodeInBrowser(Clip& clip) const;
    // Sound effects decoded by the browser ahead of their first use: a few asked for and one
    // taken each frame, until every effect is there.
    void prepareClips();
    bool useSamples(Clip& clip) const;  // the chunk made from clip.samples
    bool clipsPrepared_ = false;
    // A clip asked for while the browser still decodes it starts once it is there.
    struct PendingPlay {
        ClipId clip = 0;
        bool loop = false;
        float fade = -1;  // seconds of a cross-fade; < 0: play
    };
    void setPending(int channel, ClipId clip, bool loop, float fade);
    void playPending();
    bool open(const char* driver);
    MixClip mixClip(ClipId id) const;
    int freeOneShotChannel();
    void haltMain(int logical);  // both mixer channels of a logical channel
    void applyVolume(int logical);
    void startMain(int logical, ClipId clip, bool loop);  // on the pair's current channel
    // Streamed clips on the speakers: a second game-time mixer run by the device's music
    // callback, in step with it; calls from the game take the lock.
    static void musicCallback(void* self, Uint8* stream, int len);
    template <class F>
    void withDeviceMusic(F&& f) {
        std::lock_guard<std::mutex> lock(deviceMutex_);
        f(deviceMusic_);
    }

    Log* log_;
    bool opened_ = false;
    bool audible_ = false;
    bool sdlAudioInit_ = false;
    mutable std::vector<Clip> clips_;  // ClipId = index + 1; decoded on first use
    GameTimeMixer mixer_;
    mutable std::mutex deviceMutex_;
    GameTimeMixer deviceMusic_;
    std::vector<std::int16_t> deviceBuffer_;  // the callback's own
    bool outputPaused_ = false;               // under deviceMutex_
    // Real playback: each logical channel owns a pair of mixer channels (2k, 2k+1) for its
    // clip, taking turns on a cross-fade; one-shots take any free channel of a shared pool
    // and remember whose they are.
    std::vector<int> mainChannel_;   // the one of the pair playing now, -1 past the pairs
    std::vector<int> oneShotOwner_;  // per mixer channel of the pool, -1 when free
    int poolStart_ = 0;
    std::unique_ptr<WavWriter> dump_;
    double time_ = 0;
    std::uint64_t framesDone_ = 0;
    std::vector<std::int16_t> buffer_;
    std::vector<PendingPlay> pending_;  // per logical channel
};
