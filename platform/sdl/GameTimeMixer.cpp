#include "platform/sdl/GameTimeMixer.h"

#include <algorithm>
#include <cmath>

int GameTimeMixer::addChannel() {
    channels_.emplace_back();
    return channelCount() - 1;
}

void GameTimeMixer::play(int ch, MixClip clip, bool loop) {
    if (!valid(ch)) return;
    Channel& c = channels_[ch];
    c.main = Voice{clip, 0, loop};
    c.mainOn = !clip.empty();
}

void GameTimeMixer::playOneShot(int ch, MixClip clip) {
    if (!valid(ch) || clip.empty()) return;
    channels_[ch].oneShots.push_back(Voice{clip, 0, false});
}

void GameTimeMixer::stop(int ch) {
    if (!valid(ch)) return;
    channels_[ch].mainOn = false;
    channels_[ch].oneShots.clear();
}

bool GameTimeMixer::isPlaying(int ch) const {
    return valid(ch) && (channels_[ch].mainOn || !channels_[ch].oneShots.empty());
}

bool GameTimeMixer::mainPlaying(int ch) const { return valid(ch) && channels_[ch].mainOn; }

void GameTimeMixer::setVolume(int ch, float v) {
    if (valid(ch)) channels_[ch].volume = std::clamp(v, 0.0f, 1.0f);
}

float GameTimeMixer::volume(int ch) const { return valid(ch) ? channels_[ch].volume : 0.0f; }

bool GameTimeMixer::run(Voice& v, std::size_t frames, float gain, std::int32_t* acc) {
    std::size_t done = 0;
    while (done < frames) {
        if (v.pos >= v.clip.frames) {
            if (!v.loop) return false;
            v.pos = 0;
        }
        std::size_t n = std::min(frames - done, v.clip.frames - v.pos);
        if (acc && gain > 0) {
            const std::int16_t* s = v.clip.samples + 2 * v.pos;
            std::int32_t* a = acc + 2 * done;
            for (std::size_t i = 0; i < 2 * n; ++i)
                a[i] += static_cast<std::int32_t>(std::lround(s[i] * gain));
        }
        v.pos += n;
        done += n;
    }
    return v.loop || v.pos < v.clip.frames;
}

// The master stage: a little headroom, then a soft knee instead of hard clipping, so
// effects that land together stay clean.
std::int16_t GameTimeMixer::limit(std::int32_t sample) {
    constexpr float kMaster = 0.8f, kKnee = 0.75f;
    float x = static_cast<float>(sample) / 32768.0f * kMaster;
    float a = std::fabs(x);
    if (a > kKnee) a = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    float y = std::copysign(a, x);
    return static_cast<std::int16_t>(std::clamp(std::lround(y * 32767.0f), -32768L, 32767L));
}

void GameTimeMixer::advance(std::size_t frames, std::int16_t* out) {
    std::int32_t* acc = nullptr;
    if (out) {
        acc_.assign(2 * frames, 0);
        acc = acc_.data();
    }
    for (Channel& c : channels_) {
        if (c.mainOn) c.mainOn = run(c.main, frames, c.volume, acc);
        std::erase_if(c.oneShots, [&](Voice& v) { return !run(v, frames, c.volume, acc); });
    }
    if (out)
        for (std::size_t i = 0; i < 2 * frames; ++i)
            out[i] = masterStage ? limit(acc_[i])
                                 : static_cast<std::int16_t>(std::clamp(acc_[i], -32768, 32767));
}
