// An audio device with no sound: channels are busy for a clip's length in game time, and
// every clip played is recorded with the game time it started at.
#pragma once

#include <string>
#include <vector>

#include "platform/Backend.h"

class HeadlessAudio : public AudioDevice {
public:
    struct Played {
        double time = 0;      // game time (sum of advance())
        int channel = 0;
        ClipId clip = 0;
        std::string name;     // file name without extension
        bool loop = false;
        bool oneShot = false;
    };

    ClipId loadClip(const std::string& path) override;
    float clipLength(ClipId clip) const override;
    int createChannel() override;
    void play(int channel, ClipId clip, bool loop) override;
    void playOneShot(int channel, ClipId clip) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    float volume(int channel) const override;
    void advance(float dt) override;

    const std::vector<Played>& played() const { return played_; }
    int playCount(const std::string& name) const;  // times a clip of that name started
    const std::string& clipName(ClipId clip) const;
    ClipId currentClip(int channel) const;          // what play() last put on it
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
    std::vector<Played> played_;
    double now_ = 0;
};
