// Plays clips in game time: decides when each channel's clips end and, on request, mixes
// them into 16-bit stereo. The same steps give the same samples on every machine, with or
// without a sound card, which is what the audio dump and isPlaying rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/ClipStream.h"

// Interleaved 16-bit stereo samples owned elsewhere, held whole or read from a stream source
// (owned elsewhere too) by each voice that plays it.
struct MixClip {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    const StreamSource* source = nullptr;
    bool empty() const { return (samples == nullptr && source == nullptr) || frames == 0; }
    const void* id() const { return samples ? static_cast<const void*>(samples) : source; }
};

class GameTimeMixer {
public:
    // The master stage: unity gain up to the knee, then a soft knee that bends towards the
    // ceiling and never reaches it, so effects landing together stay clean and below -1 dBFS.
    static constexpr float kKnee = 0.6f;      // -4.4 dBFS
    static constexpr float kCeiling = 0.88f;  // -1.1 dBFS
    static std::int16_t limit(std::int32_t sample);
    // Apply limit() to the output (the game's mix); off, the sum is only clipped.
    bool masterStage = false;
    static constexpr int kRate = 44100;
    // Starts of one clip as a one-shot between two advance() calls (one frame); more are
    // dropped: ten purchases in a frame sound like a few, not ten times as loud.
    static constexpr int kMaxStartsPerFrame = 2;

    int addChannel();  // returns its index
    int channelCount() const { return static_cast<int>(channels_.size()); }
    void play(int ch, MixClip clip, bool loop);  // replaces the channel's own clip
    // Replaces the channel's own clip over `frames`: the old one fades out while the new one
    // fades in (both linear). With nothing playing, or frames 0, the clip starts at once.
    void crossFade(int ch, MixClip clip, bool loop, std::size_t frames);
    // Plays beside the channel's clip; false when dropped by the limit of starts per frame.
    bool playOneShot(int ch, MixClip clip);
    void stop(int ch);  // the clip, a fading clip and every one-shot
    bool isPlaying(int ch) const;
    bool mainPlaying(int ch) const;
    void setVolume(int ch, float v);
    float volume(int ch) const;
    // Moves time on by `frames`; when `out` is given it receives the mix (frames * 2 samples).
    // Streamed clips are decoded only for a mix; without one they only keep time.
    void advance(std::size_t frames, std::int16_t* out);
    // Decoders held by the voices now (a streamed clip playing, fading or as a one-shot).
    int openStreams() const;
    // Fading clips kept per channel; a change of track beyond that drops the oldest (the
    // quietest), so quick changes never pile up decoders.
    static constexpr std::size_t kMaxFading = 2;

private:
    struct Voice {
        MixClip clip;
        std::size_t pos = 0;
        bool loop = false;
        // A linear ramp of gain from `from` to `to` over `rampFrames`; done = frames into it.
        float from = 1, to = 1;
        std::size_t rampFrames = 0, rampDone = 0;
        // A streamed clip's decoder, opened at the first mix; at streamPos when in step.
        std::unique_ptr<ClipStream> stream;
        std::size_t streamPos = 0;
        float gainAt(std::size_t i) const;
        // Interleaved samples of frames [pos, pos + n): the clip's own or decoded into buf.
        const std::int16_t* samplesAt(std::size_t n, std::vector<std::int16_t>& buf);
    };
    struct Channel {
        Voice main;
        bool mainOn = false;
        std::vector<Voice> fading;  // clips on their way out, removed at the ramp's end
        std::vector<Voice> oneShots;
        float volume = 1;
    };
    bool valid(int ch) const { return ch >= 0 && ch < channelCount(); }
    // Advances one voice; returns false when it has ended. Adds to acc when given.
    bool run(Voice& v, std::size_t frames, float gain, std::int32_t* acc);

    std::vector<Channel> channels_;
    std::vector<std::int32_t> acc_;
    std::vector<std::int16_t> block_;  // one decoded block of a streamed clip
    std::vector<const void*> startedThisFrame_;
};
