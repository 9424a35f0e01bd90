// An audio device with no sound: channels are busy for a clip's length in game time. It
// counts every start per clip name and keeps the most recent starts with the game time they
// began at; the record stays the same size however long the game runs.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Backend.h"

class HeadlessAudio : public AudioDevice {
public:
    struct Played {
        double time = 0;  // game time (sum of advance())
        int channel = 0;
        ClipId clip = 0;
        std::string name;  // file name without extension
        bool loop = false;
        bool oneShot = false;
        float fade = 0;  // seconds of cross-fade it started with
    };
    static constexpr std::size_t kRecentPlays = 256;

    ClipId loadClip(const std::string& path) override;
    float clipLength(ClipId clip) const override;
    void prepare(ClipId clip) override;  // counted per clip name
    int createChannel() override;
    void play(int channel, ClipId clip, bool loop) override;
    void crossFade(int channel, ClipId clip, bool loop, float seconds) override;
    void playOneShot(int channel, ClipId clip) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    float volume(int channel) const override;
    void advance(float dt) override;

    // The last kRecentPlays starts, oldest first.
    const std::deque<Played>& played() const { return played_; }
    int playCount(const std::string& name) const;     // times a clip of that name ever started
    int prepareCount(const std::string& name) const;  // times it was asked to be made ready
    const std::string& clipName(ClipId clip) const;
    ClipId currentClip(int channel) const;  // what play() last put on it
    double now() const { return now_; }
    int channelCount() const { return static_cast<int>(channels_.size()); }

private:
    struct Clip {
        std::string path, name;
        float length = 0;
    };
    struct Channel {
        ClipId clip = 0;
        bool looping = false;
        double busyUntil = 0;
        float volume = 1;
    };
    bool validChannel(int c) const { return c >= 0 && c < static_cast<int>(channels_.size()); }
    bool validClip(ClipId c) const { return c > 0 && c <= static_cast<int>(clips_.size()); }
    std::vector<Clip> clips_;
    std::vector<Channel> channels_;
    void record(Played p);
    std::deque<Played> played_;
    std::map<std::string, int> counts_;    // one entry per clip name
    std::map<std::string, int> prepared_;  // one entry per clip name
    double now_ = 0;
};
