/*
 * Keeps a list of voices per channel and moves them through their clips by frame counts alone. The
 * control calls only set voices up or drop them; advance() then passes each one to run(), which
 * moves its position and gain ramp and, for a mix, adds its samples to a shared 32-bit sum. That
 * sum is limited or clipped to 16 bits at the very end. Calls with a channel index out of range do
 * nothing.
 */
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
    // A plain start cuts off clips still fading out, but one-shots on the channel play on.
    c.fading.clear();
    c.main = Voice{clip, 0, loop, 1, 1, 0, 0, nullptr, 0};
    c.mainOn = !clip.empty();
}

void GameTimeMixer::crossFade(int ch, MixClip clip, bool loop, std::size_t frames) {
    if (!valid(ch)) return;
    Channel& c = channels_[ch];
    if (!c.mainOn || frames == 0) {
        play(ch, clip, loop);
        return;
    }
    // The outgoing clip fades from wherever its own ramp stands.
    Voice out = std::move(c.main);
    // Must be read before the ramp fields below are overwritten. A clip only half faded in starts
    // its way out at 0.5, so the level does not jump.
    out.from = out.gainAt(0);
    out.to = 0;
    out.rampFrames = frames;
    out.rampDone = 0;
    // New fades go to the back, so the front one is the oldest.
    if (c.fading.size() >= kMaxFading) c.fading.erase(c.fading.begin());
    c.fading.push_back(std::move(out));
    // An empty clip is allowed here: the old one fades out and nothing follows it.
    c.main = Voice{clip, 0, loop, 0, 1, frames, 0, nullptr, 0};
    c.mainOn = !clip.empty();
}

bool GameTimeMixer::playOneShot(int ch, MixClip clip) {
    if (!valid(ch) || clip.empty()) return false;
    // Starts are counted by clip across all channels, so the same clip on two channels shares one
    // allowance.
    if (std::count(startedThisFrame_.begin(), startedThisFrame_.end(), clip.id()) >=
        kMaxStartsPerFrame)
        return false;
    startedThisFrame_.push_back(clip.id());
    channels_[ch].oneShots.push_back(Voice{clip, 0, false, 1, 1, 0, 0, nullptr, 0});
    return true;
}

void GameTimeMixer::stop(int ch) {
    if (!valid(ch)) return;
    channels_[ch].mainOn = false;
    channels_[ch].main = Voice{};  // lets go of its decoder
    channels_[ch].fading.clear();
    channels_[ch].oneShots.clear();
}

bool GameTimeMixer::isPlaying(int ch) const {
    if (!valid(ch)) return false;
    const Channel& c = channels_[ch];
    return c.mainOn || !c.fading.empty() || !c.oneShots.empty();
}

bool GameTimeMixer::mainPlaying(int ch) const { return valid(ch) && channels_[ch].mainOn; }

void GameTimeMixer::setVolume(int ch, float v) {
    if (valid(ch)) channels_[ch].volume = std::clamp(v, 0.0f, 1.0f);
}

float GameTimeMixer::volume(int ch) const { return valid(ch) ? channels_[ch].volume : 0.0f; }

// From 1 to 0 over 4 frames, frame 1 gets 0.75 and frame 4 onwards 0. A ramp of 0 frames gives
// `to` at once, which also avoids the division by zero.
float GameTimeMixer::Voice::gainAt(std::size_t i) const {
    std::size_t k = rampDone + i;
    if (k >= rampFrames) return to;
    return from + (to - from) * static_cast<float>(k) / static_cast<float>(rampFrames);
}

const std::int16_t* GameTimeMixer::Voice::samplesAt(std::size_t n, std::vector<std::int16_t>& buf) {
    if (clip.samples) return clip.samples + 2 * pos;
    // Zeroed first, so a failed open or seek, or a short read, leaves silence in the rest.
    buf.assign(2 * n, 0);
    if (!stream) {
        stream = clip.source->open();
        streamPos = 0;
    }
    if (!stream) return buf.data();  // the file went away: silence
    // The two differ after a loop back to 0, after time passed without a mix, or after a short
    // read; only then is a seek needed.
    if (streamPos != pos) {
        if (!stream->seek(pos)) return buf.data();
        streamPos = pos;
    }
    streamPos += stream->read(buf.data(), n);
    return buf.data();
}

int GameTimeMixer::openStreams() const {
    int n = 0;
    for (const Channel& c : channels_) {
        n += c.main.stream != nullptr;
        for (const Voice& v : c.fading) n += v.stream != nullptr;
        for (const Voice& v : c.oneShots) n += v.stream != nullptr;
    }
    return n;
}

// Works in pieces that end at the clip's end. A 100-frame clip advanced by 160 mixes 100 frames
// and ends; looping, it mixes 60 more from the start and stands at 60. The clip must not be empty,
// or a loop would never finish; play(), crossFade() and playOneShot() see to that.
bool GameTimeMixer::run(Voice& v, std::size_t frames, float gain, std::int32_t* acc) {
    // Streamed clips are decoded in blocks of at most this many frames.
    constexpr std::size_t kBlockFrames = 4096;
    std::size_t done = 0;
    while (done < frames) {
        if (v.pos >= v.clip.frames) {
            if (!v.loop) return false;
            v.pos = 0;
        }
        std::size_t n = std::min(frames - done, v.clip.frames - v.pos);
        if (acc && !v.clip.samples) n = std::min(n, kBlockFrames);
        // A streamed clip decodes even when silent, so its decoder stays in step.
        const std::int16_t* s = acc ? v.samplesAt(n, block_) : nullptr;
        if (acc && gain > 0) {
            std::int32_t* a = acc + 2 * done;
            // Past its ramp a voice has one constant gain, so it needn't be worked out per frame.
            if (v.rampDone >= v.rampFrames) {
                float g = gain * v.to;
                for (std::size_t i = 0; i < 2 * n; ++i)
                    a[i] += static_cast<std::int32_t>(std::lround(s[i] * g));
            } else {
                for (std::size_t i = 0; i < n; ++i) {
                    float g = gain * v.gainAt(i);
                    a[2 * i] += static_cast<std::int32_t>(std::lround(s[2 * i] * g));
                    a[2 * i + 1] += static_cast<std::int32_t>(std::lround(s[2 * i + 1] * g));
                }
            }
        }
        // The ramp moves on without a mix too, so fades end at the same game time either way.
        v.rampDone = std::min(v.rampFrames, v.rampDone + n);
        v.pos += n;
        done += n;
    }
    // A clip that doesn't loop counts as ended in the very call that plays its last frame.
    return v.loop || v.pos < v.clip.frames;
}

// Full scale, 32767, is about 1.0 and comes out near 0.85, roughly 27800; samples below the knee
// keep their level.
std::int16_t GameTimeMixer::limit(std::int32_t sample) {
    constexpr float kSpan = kCeiling - kKnee;
    float x = static_cast<float>(sample) / 32768.0f;
    float a = std::fabs(x);
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    if (a > kKnee) a = kKnee + kSpan * std::tanh((a - kKnee) / kSpan);
    float y = std::copysign(a, x);
    return static_cast<std::int16_t>(std::lround(y * 32767.0f));
}

void GameTimeMixer::advance(std::size_t frames, std::int16_t* out) {
    // Each advance() opens a new frame for the limit on one-shot starts.
    startedThisFrame_.clear();
    std::int32_t* acc = nullptr;
    if (out) {
        // 32 bits leave room for many full-scale voices to add up without overflow before the
        // final stage.
        acc_.assign(2 * frames, 0);
        acc = acc_.data();
    }
    for (Channel& c : channels_) {
        if (c.mainOn && !(c.mainOn = run(c.main, frames, c.volume, acc))) c.main.stream.reset();
        // A fading voice goes when its ramp is done, even if its clip has more to play; erasing it
        // also frees its decoder.
        std::erase_if(c.fading, [&](Voice& v) {
            bool on = run(v, frames, c.volume, acc);
            return !on || v.rampDone >= v.rampFrames;
        });
        std::erase_if(c.oneShots, [&](Voice& v) { return !run(v, frames, c.volume, acc); });
    }
    if (out)
        for (std::size_t i = 0; i < 2 * frames; ++i)
            out[i] = masterStage ? limit(acc_[i])
                                 : static_cast<std::int16_t>(std::clamp(acc_[i], -32768, 32767));
}
