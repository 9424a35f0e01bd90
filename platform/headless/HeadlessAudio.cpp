/*
 * Simulates audio playback without producing sound, for runs where only timing and the record of
 * plays matter. Starting a clip sets the time until which its channel counts as busy, taken from
 * the clip's length and the simulated clock, and logs the play through record(). advance() moves
 * that clock, so a clip that doesn't loop ends once enough time has been handed in.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <filesystem>

#include "platform/headless/ClipLength.h"

ClipId HeadlessAudio::loadClip(const std::string& path) {
    // Ids are the index plus one, leaving 0 for a clip that can't be read; loading the same path
    // again returns its first id.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].path == path) return static_cast<ClipId>(i + 1);
    auto len = readClipLength(path);
    if (!len) return 0;
    clips_.push_back({path, std::filesystem::path(path).stem().string(), static_cast<float>(*len)});
    return static_cast<ClipId>(clips_.size());
}

float HeadlessAudio::clipLength(ClipId clip) const {
    return validClip(clip) ? clips_[clip - 1].length : 0;
}

int HeadlessAudio::createChannel() {
    channels_.push_back({});
    return static_cast<int>(channels_.size()) - 1;
}

void HeadlessAudio::play(int channel, ClipId clip, bool loop) {
    if (!validChannel(channel)) return;
    Channel& c = channels_[channel];
    c.clip = clip;
    c.looping = loop && validClip(clip);
    // An invalid clip leaves the channel idle from now on, cutting off what was playing, and is
    // not logged.
    c.busyUntil = validClip(clip) ? now_ + clipLength(clip) : now_;
    if (validClip(clip)) record({now_, channel, clip, clipName(clip), loop, false});
}

void HeadlessAudio::crossFade(int channel, ClipId clip, bool loop, float seconds) {
    if (!validChannel(channel)) return;
    // Must be asked before play(), which overwrites the channel's state.
    bool fades = isPlaying(channel) && seconds > 0;
    play(channel, clip, loop);
    // An invalid clip logs nothing, so back() would then be some earlier play.
    if (fades && validClip(clip)) played_.back().fade = seconds;
}

void HeadlessAudio::record(Played p) {
    // Counts cover every recorded play, while the list keeps just the latest kRecentPlays.
    ++counts_[p.name];
    played_.push_back(std::move(p));
    if (played_.size() > kRecentPlays) played_.pop_front();
}

void HeadlessAudio::playOneShot(int channel, ClipId clip) {
    if (!validChannel(channel) || !validClip(clip)) return;
    Channel& c = channels_[channel];
    // A one-shot can only extend the busy time: at 10 with the channel busy until 12, a 1-second
    // clip leaves 12 and a 5-second one gives 15.
    c.busyUntil = std::max(c.busyUntil, now_ + clipLength(clip));
    record({now_, channel, clip, clipName(clip), false, true});
}

void HeadlessAudio::stop(int channel) {
    if (!validChannel(channel)) return;
    channels_[channel].looping = false;
    channels_[channel].busyUntil = now_;
}

bool HeadlessAudio::isPlaying(int channel) const {
    if (!validChannel(channel)) return false;
    const Channel& c = channels_[channel];
    return c.looping || now_ < c.busyUntil;
}

void HeadlessAudio::setVolume(int channel, float volume) {
    if (validChannel(channel)) channels_[channel].volume = std::clamp(volume, 0.0f, 1.0f);
}

float HeadlessAudio::volume(int channel) const {
    return validChannel(channel) ? channels_[channel].volume : 0;
}

void HeadlessAudio::advance(float dt) { now_ += dt; }

void HeadlessAudio::prepare(ClipId clip) {
    if (validClip(clip)) ++prepared_[clipName(clip)];
}

int HeadlessAudio::prepareCount(const std::string& name) const {
    auto it = prepared_.find(name);
    return it == prepared_.end() ? 0 : it->second;
}

int HeadlessAudio::playCount(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

const std::string& HeadlessAudio::clipName(ClipId clip) const {
    static const std::string none;
    return validClip(clip) ? clips_[clip - 1].name : none;
}

ClipId HeadlessAudio::currentClip(int channel) const {
    return validChannel(channel) ? channels_[channel].clip : 0;
}
