#include "platform/sdl/SdlAudio.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SdlInclude.h"

namespace {
constexpr int kMaxLogicalChannels = 32;
constexpr int kOneShotPool = 48;
}  // namespace

SdlAudio::SdlAudio(Output output, const std::string& dumpPath, Log* log) : log_(log) {
    if (output == Output::Speakers && open(nullptr)) {
        audible_ = true;
    } else if (open("dummy")) {
        if (output == Output::Speakers && log_)
            log_->line("audio: no sound device, playing silently");
    } else if (log_) {
        log_->line(std::string("audio: mixer unavailable: ") + Mix_GetError());
    }
    if (opened_) {
        Mix_AllocateChannels(kMaxLogicalChannels + kOneShotPool);
        poolStart_ = kMaxLogicalChannels;
        oneShotOwner_.assign(kOneShotPool, -1);
    }
    if (!dumpPath.empty()) {
        dump_ = std::make_unique<WavWriter>(dumpPath, GameTimeMixer::kRate, 2);
        if (!dump_->ok() && log_) log_->line("audio: cannot write " + dumpPath);
    }
}

SdlAudio::~SdlAudio() {
    if (dump_) dump_->close();
    if (opened_) {
        Mix_HaltChannel(-1);
        clips_.clear();  // chunks go before the mixer closes
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open(const char* driver) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The format is fixed (no changes allowed) so decoded chunks are the mixer's own format.
    if (Mix_OpenAudioDevice(GameTimeMixer::kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    // The same headroom as the game-time mixer, so effects landing together do not clip.
    Mix_MasterVolume(MIX_MAX_VOLUME * 4 / 5);
#endif
    sdlAudioInit_ = true;
    opened_ = true;
    return true;
}

void SdlAudio::pauseOutput(bool paused) {
    if (!audible_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

ClipId SdlAudio::loadClip(const std::string& path) {
    if (!opened_) return 0;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        if (log_) log_->line("audio: cannot load " + path + ": " + Mix_GetError());
        return 0;
    }
    Clip clip;
    clip.chunk.reset(c);
    clip.mix.samples = reinterpret_cast<const std::int16_t*>(c->abuf);
    clip.mix.frames = c->alen / 4;  // 16-bit stereo
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size());
}

MixClip SdlAudio::mixClip(ClipId id) const {
    if (id <= 0 || id > static_cast<int>(clips_.size())) return {};
    return clips_[id - 1].mix;
}

float SdlAudio::clipLength(ClipId clip) const {
    return static_cast<float>(mixClip(clip).frames) / GameTimeMixer::kRate;
}

int SdlAudio::createChannel() {
    int ch = mixer_.addChannel();
    mainChannel_.push_back(ch < kMaxLogicalChannels ? ch : -1);
    return ch;
}

void SdlAudio::play(int channel, ClipId clip, bool loop) {
    if (channel < 0 || channel >= mixer_.channelCount()) return;
    MixClip m = mixClip(clip);
    mixer_.play(channel, m, loop);
    int mc = mainChannel_[channel];
    if (!audible_ || mc < 0) return;
    Mix_HaltChannel(mc);
    if (m.empty()) return;
    applyVolume(channel);
    Mix_PlayChannel(mc, clips_[clip - 1].chunk.get(), loop ? -1 : 0);
}

int SdlAudio::freeOneShotChannel() {
    for (int i = 0; i < kOneShotPool; ++i) {
        if (oneShotOwner_[i] >= 0 && !Mix_Playing(poolStart_ + i)) oneShotOwner_[i] = -1;
        if (oneShotOwner_[i] < 0) return i;
    }
    return -1;
}

void SdlAudio::playOneShot(int channel, ClipId clip) {
    if (channel < 0 || channel >= mixer_.channelCount()) return;
    MixClip m = mixClip(clip);
    if (m.empty()) return;
    mixer_.playOneShot(channel, m);
    if (!audible_) return;
    int slot = freeOneShotChannel();
    if (slot < 0) return;  // every voice busy: heard in the dump, skipped on the speakers
    oneShotOwner_[slot] = channel;
    Mix_Volume(poolStart_ + slot, static_cast<int>(std::lround(mixer_.volume(channel) * 128)));
    Mix_PlayChannel(poolStart_ + slot, clips_[clip - 1].chunk.get(), 0);
}

void SdlAudio::stop(int channel) {
    mixer_.stop(channel);
    if (!audible_ || channel < 0 || channel >= mixer_.channelCount()) return;
    if (mainChannel_[channel] >= 0) Mix_HaltChannel(mainChannel_[channel]);
    for (int i = 0; i < kOneShotPool; ++i)
        if (oneShotOwner_[i] == channel) {
            Mix_HaltChannel(poolStart_ + i);
            oneShotOwner_[i] = -1;
        }
}

bool SdlAudio::isPlaying(int channel) const { return mixer_.isPlaying(channel); }

void SdlAudio::setVolume(int channel, float v) {
    mixer_.setVolume(channel, v);
    if (audible_) applyVolume(channel);
}

void SdlAudio::applyVolume(int channel) {
    if (channel < 0 || channel >= mixer_.channelCount()) return;
    int vol = static_cast<int>(std::lround(mixer_.volume(channel) * 128));
    if (mainChannel_[channel] >= 0) Mix_Volume(mainChannel_[channel], vol);
    for (int i = 0; i < kOneShotPool; ++i)
        if (oneShotOwner_[i] == channel) Mix_Volume(poolStart_ + i, vol);
}

float SdlAudio::volume(int channel) const { return mixer_.volume(channel); }

void SdlAudio::advance(float dt) {
    if (dt <= 0) return;
    // Frames from the running total, so rounding never drifts over a long run.
    time_ += dt;
    auto target = static_cast<std::uint64_t>(std::llround(time_ * GameTimeMixer::kRate));
    if (target <= framesDone_) return;
    auto frames = static_cast<std::size_t>(target - framesDone_);
    framesDone_ = target;
    if (dumping()) {
        mixer_.masterStage = true;  // the dump hears what the speakers hear
        buffer_.resize(2 * frames);
        mixer_.advance(frames, buffer_.data());
        dump_->write(buffer_.data(), buffer_.size());
    } else {
        mixer_.advance(frames, nullptr);
    }
}
