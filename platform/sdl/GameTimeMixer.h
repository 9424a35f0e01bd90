// Plays clips in game time: decides when each channel's clips end and, on request, mixes
// them into 16-bit stereo. The same steps give the same samples on every machine, with or
// without a sound card, which is what the audio dump and isPlaying rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Interleaved 16-bit stereo samples owned elsewhere.
struct MixClip {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    bool empty() const { return samples == nullptr || frames == 0; }
};

class GameTimeMixer {
public:
    // Master gain and soft limiter applied to every mixed sample.
    static std::int16_t limit(std::int32_t sample);
    // Apply limit() to the output (the game's mix); off, the sum is only clipped.
    bool masterStage = false;
    static constexpr int kRate = 44100;

    int addChannel();  // returns its index
    int channelCount() const { return static_cast<int>(channels_.size()); }
    void play(int ch, MixClip clip, bool loop);  // replaces the channel's own clip
    void playOneShot(int ch, MixClip clip);      // plays beside it
    void stop(int ch);                           // the clip and every one-shot
    bool isPlaying(int ch) const;
    bool mainPlaying(int ch) const;
    void setVolume(int ch, float v);
    float volume(int ch) const;
    // Moves time on by `frames`; when `out` is given it receives the mix (frames * 2 samples).
    void advance(std::size_t frames, std::int16_t* out);

private:
    struct Voice {
        MixClip clip;
        std::size_t pos = 0;
        bool loop = false;
    };
    struct Channel {
        Voice main;
        bool mainOn = false;
        std::vector<Voice> oneShots;
        float volume = 1;
    };
    bool valid(int ch) const { return ch >= 0 && ch < channelCount(); }
    // Advances one voice; returns false when it has ended. Adds to acc when given.
    static bool run(Voice& v, std::size_t frames, float gain, std::int32_t* acc);

    std::vector<Channel> channels_;
    std::vector<std::int32_t> acc_;
};
