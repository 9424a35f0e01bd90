#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Log.h"
#include "platform/sdl/SdlInclude.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebAudioDecode.h"
#endif

namespace {
constexpr int kMaxLogicalChannels = 32;
constexpr int kOneShotPool = 48;
// Channels are mixed at half level, so SDL_mixer's sum has 6 dB of room before it clips;
// the post-mix stage doubles it back and applies the game-time mixer's master stage.
constexpr float kDeviceHeadroom = 0.5f;

int deviceVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME * kDeviceHeadroom));
}

void masterStage(void*, Uint8* stream, int len) {
    auto* s = reinterpret_cast<std::int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i)
        s[i] = GameTimeMixer::limit(static_cast<std::int32_t>(s[i] / kDeviceHeadroom));
}

int fadeMs(std::size_t frames) { return static_cast<int>(frames * 1000 / GameTimeMixer::kRate); }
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
        Mix_AllocateChannels(2 * kMaxLogicalChannels + kOneShotPool);
        poolStart_ = 2 * kMaxLogicalChannels;
        oneShotOwner_.assign(kOneShotPool, -1);
        if (audible_) Mix_HookMusic(musicCallback, this);
#if defined(__EMSCRIPTEN__)
        webaudio::install(GameTimeMixer::kRate);
#endif
    }
    if (!dumpPath.empty()) {
        dump_ = std::make_unique<WavWriter>(dumpPath, GameTimeMixer::kRate, 2);
        if (!dump_->ok() && log_) log_->line("audio: cannot write " + dumpPath);
    }
}

SdlAudio::~SdlAudio() {
    if (dump_) dump_->close();
    if (opened_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusic(nullptr, nullptr);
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
    // The speakers hear the same master stage as the dump.
    Mix_SetPostMix(masterStage, nullptr);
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
    std::lock_guard<std::mutex> lock(deviceMutex_);
    outputPaused_ = paused;
}

void SdlAudio::musicCallback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    std::lock_guard<std::mutex> lock(a->deviceMutex_);
    auto frames = static_cast<std::size_t>(len / 4);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    if (a->outputPaused_) {
        std::fill(out, out + 2 * frames, std::int16_t{0});
        return;
    }
    a->deviceMusic_.advance(frames, out);
}

namespace {

#if defined(__EMSCRIPTEN__)
// In the browser memory is tight and most music is heard late or never: decode on first use.
constexpr bool kDecodeOnFirstUse = true;
#else
constexpr bool kDecodeOnFirstUse = false;
#endif

bool emptyFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0;
}

}  // namespace

bool SdlAudio::useSamples(Clip& clip) const {
    // The chunk borrows the samples (freed with the clip, not by the mixer).
    clip.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                       static_cast<Uint32>(clip.samples.size() * 2)));
    if (!clip.chunk) return false;
    clip.mix.samples = clip.samples.data();
    clip.mix.frames = clip.samples.size() / 2;
    return true;
}

#if defined(__EMSCRIPTEN__)
void SdlAudio::prepareClips() {
    if (clipsPrepared_) return;
    constexpr int kAsksPerFrame = 4;
    int asks = 0;
    bool taken = false, more = false;
    for (Clip& c : clips_) {
        if (c.music || c.chunk || c.failed || c.early == Clip::Early::Done) continue;
        more = true;
        if (c.early == Clip::Early::Unasked) {
            if (asks == kAsksPerFrame) continue;
            std::error_code ec;
            const auto size = std::filesystem::file_size(c.path, ec);
            if (ec) {
                c.early = Clip::Early::Done;
            } else if (size > 0) {  // empty: still on its way, asked for once it is in
                ++asks;
                c.early = webaudio::prepare(c.path) == webaudio::Decode::Pending
                              ? Clip::Early::Asked
                              : Clip::Early::Done;
            }
            continue;
        }
        if (taken) continue;
        switch (webaudio::take(c.path, &c.samples, true)) {
            case webaudio::Decode::Pending:
                break;
            case webaudio::Decode::Ready:
                taken = true;
                c.early = Clip::Early::Done;
                if (!useSamples(c)) c.samples.clear();  // decoded here when first used
                break;
            case webaudio::Decode::Unavailable:
                c.early = Clip::Early::Done;
                break;
        }
    }
    clipsPrepared_ = !more;
}
#endif

#if defined(__EMSCRIPTEN__)
void SdlAudio::warmUp() {
    if (!opened_) return;
    play(-1, 0, false);
    crossFade(-1, 0, false, 0);
    playOneShot(-1, 0);
    stop(-1);
    setVolume(-1, 1);
    mixClip(0);
    Clip none;
    decodeInBrowser(none);  // an effect never asked for: -1 at once
    none.failed = true;
    decode(none);
    setPending(-1, 0, false, -1);
    playPending();
    mixer_.play(-1, MixClip{}, false);
    withDeviceMusic([](GameTimeMixer& m) {
        m.play(-1, MixClip{}, false);
        m.crossFade(-1, MixClip{}, false, 0);
    });
    if (audible_) {
        Mix_HaltChannel(-1);  // nothing plays yet
        Mix_Volume(-1, -1);   // a question only
    }
}
#endif

int SdlAudio::decodeInBrowser(Clip& clip) const {
#if defined(__EMSCRIPTEN__)
    if (!clip.music) {
        // An effect used before the browser had it ready: decoded here.
        if (clip.early != Clip::Early::Asked) return -1;
        clip.early = Clip::Early::Done;
        if (webaudio::take(clip.path, &clip.samples, false) != webaudio::Decode::Ready) return -1;
        if (useSamples(clip)) return 1;
        clip.samples.clear();
        return -1;
    }
    if (!clip.inBrowser) {
        // Music still on its way (the browser's background download): played once it is in.
        if (emptyFile(clip.path)) {
            clip.pending = true;
            return 0;
        }
    }
    // Asked on every use: the page keeps the track it was asked for last, and decodes it again
    // when it let go of it to make room.
    webaudio::Track track;
    switch (webaudio::poll(clip.path, &track)) {
        case webaudio::Decode::Pending:
            clip.pending = true;
            return 0;
        case webaudio::Decode::Ready:
            clip.pending = false;
            if (!clip.inBrowser) {
                clip.inBrowser = true;
                clip.source = webaudio::source(track);
                clip.mix.source = clip.source.get();
                clip.mix.frames = track.frames;
            }
            return 1;
        case webaudio::Decode::Unavailable:
            clip.pending = false;
            if (!clip.inBrowser) return -1;
            // Decoded once, not again: the voices keep pointing at the source, which reads
            // silence.
            clip.failed = true;
            return 0;
    }
#endif
    (void)clip;
    return -1;
}

bool SdlAudio::decode(Clip& clip) const {
    if (clip.failed) return false;
    if (kDecodeOnFirstUse && !clip.chunk && (clip.inBrowser || !clip.streamed())) {
        const int inBrowser = decodeInBrowser(clip);
        if (inBrowser >= 0) return inBrowser == 1;
    }
    if (clip.chunk || clip.streamed()) return true;
    Mix_Chunk* c = Mix_LoadWAV(clip.path.c_str());
    if (!c) {
        // An empty file is a clip still on its way (the browser's background download).
        if (!emptyFile(clip.path)) {
            clip.failed = true;
            if (log_) log_->line("audio: cannot load " + clip.path + ": " + Mix_GetError());
        }
        return false;
    }
    clip.chunk.reset(c);
    clip.mix.samples = reinterpret_cast<const std::int16_t*>(c->abuf);
    clip.mix.frames = c->alen / 4;  // 16-bit stereo
    return true;
}

ClipId SdlAudio::loadClip(const std::string& path) {
    if (!opened_) return 0;
    Clip clip;
    clip.path = path;
    std::error_code ec;
    if (kDecodeOnFirstUse ? !std::filesystem::is_regular_file(path, ec)
                          : !decode(clip) && (clip.failed || !emptyFile(path))) {
        if (!clip.failed && log_) log_->line("audio: cannot load " + path);
        return 0;
    }
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size());
}

void SdlAudio::prepare(ClipId id) {
#if defined(__EMSCRIPTEN__)
    if (id <= 0 || id > static_cast<ClipId>(clips_.size())) return;
    const Clip& c = clips_[id - 1];
    // Music the page decodes: asked for ahead (once its file is in).
    if (c.music && !c.failed && !emptyFile(c.path)) webaudio::ahead(c.path);
#else
    (void)id;  // streamed from its file as it plays
#endif
}

ClipId SdlAudio::loadStream(const std::string& path) {
    if (!opened_) return 0;
    auto source = VorbisSource::probe(path);
    if (!source) {
        const ClipId id = loadClip(path);
        if (id != 0) clips_[id - 1].music = true;
        return id;
    }
    Clip clip;
    clip.path = path;
    clip.mix.frames = source->frames();
    clip.mix.source = source.get();
    clip.source = std::move(source);
    clips_.push_back(std::move(clip));
    return static_cast<ClipId>(clips_.size());
}

std::size_t SdlAudio::decodedBytes() const {
    std::size_t n = 0;
    for (const Clip& c : clips_)
        if (c.chunk) n += c.chunk->alen;
    return n;
}

int SdlAudio::openStreams() const {
    std::lock_guard<std::mutex> lock(deviceMutex_);
    return mixer_.openStreams() + deviceMusic_.openStreams();
}

MixClip SdlAudio::mixClip(ClipId id) const {
    if (id <= 0 || id > static_cast<int>(clips_.size())) return {};
    Clip& clip = clips_[id - 1];
    if (!decode(clip)) return {};
    return clip.mix;
}

float SdlAudio::clipLength(ClipId clip) const {
    return static_cast<float>(mixClip(clip).frames) / GameTimeMixer::kRate;
}

int SdlAudio::createChannel() {
    int ch = mixer_.addChannel();
    withDeviceMusic([](GameTimeMixer& m) { m.setVolume(m.addChannel(), kDeviceHeadroom); });
    mainChannel_.push_back(ch < kMaxLogicalChannels ? 2 * ch : -1);
    return ch;
}

void SdlAudio::haltMain(int channel) {
    int mc = mainChannel_[channel];
    if (mc < 0) return;
    Mix_HaltChannel(mc);
    Mix_HaltChannel(mc ^ 1);
    // The clip and fading clips; one-shots go on, as on the mixer's channels.
    withDeviceMusic([&](GameTimeMixer& m) { m.play(channel, MixClip{}, false); });
}

void SdlAudio::setPending(int channel, ClipId clip, bool loop, float fade) {
    if (pending_.size() <= static_cast<std::size_t>(channel)) {
        if (clip == 0) return;
        pending_.resize(static_cast<std::size_t>(channel) + 1);
    }
    pending_[channel] = PendingPlay{clip, loop, fade};
}

void SdlAudio::playPending() {
    for (std::size_t ch = 0; ch < pending_.size(); ++ch) {
        const PendingPlay p = pending_[ch];
        if (p.clip == 0 || mixClip(p.clip).empty()) continue;
        if (p.fade < 0)
            play(static_cast<int>(ch), p.clip, p.loop);
        else
            crossFade(static_cast<int>(ch), p.clip, p.loop, p.fade);
    }
}

void SdlAudio::play(int channel, ClipId clip, bool loop) {
    if (channel < 0 || channel >= mixer_.channelCount()) return;
    MixClip m = mixClip(clip);
    const bool waits = m.empty() && clip > 0 && clip <= static_cast<ClipId>(clips_.size()) &&
                       clips_[clip - 1].pending;
    setPending(channel, waits ? clip : 0, loop, -1);
    mixer_.play(channel, m, loop);
    if (!audible_ || mainChannel_[channel] < 0) return;
    haltMain(channel);
    if (m.empty()) return;
    applyVolume(channel);
    startMain(channel, clip, loop);
}

void SdlAudio::startMain(int channel, ClipId clip, bool loop) {
    const Clip& c = clips_[clip - 1];
    if (c.streamed())
        withDeviceMusic([&](GameTimeMixer& m) { m.play(channel, c.mix, loop); });
    else
        Mix_PlayChannel(mainChannel_[channel], c.chunk.get(), loop ? -1 : 0);
}

void SdlAudio::crossFade(int channel, ClipId clip, bool loop, float seconds) {
    if (channel < 0 || channel >= mixer_.channelCount()) return;
    MixClip m = mixClip(clip);
    const bool waits = m.empty() && clip > 0 && clip <= static_cast<ClipId>(clips_.size()) &&
                       clips_[clip - 1].pending;
    setPending(channel, waits ? clip : 0, loop, std::max(0.0f, seconds));
    auto frames =
        static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * GameTimeMixer::kRate));
    bool fades = mixer_.mainPlaying(channel) && frames > 0;
    mixer_.crossFade(channel, m, loop, frames);
    if (!audible_ || mainChannel_[channel] < 0) return;
    if (!fades) {
        haltMain(channel);
        if (m.empty()) return;
        applyVolume(channel);
        startMain(channel, clip, loop);
        return;
    }
    // The two mixer channels of a logical channel take turns: the old one fades out while
    // the new clip fades in on the other.
    // Streamed clips cross-fade inside the device's music mixer, the same way as in game time.
    int old = mainChannel_[channel], next = old ^ 1;
    Mix_FadeOutChannel(old, fadeMs(frames));
    Mix_HaltChannel(next);
    mainChannel_[channel] = next;
    bool streamed = !m.empty() && clips_[clip - 1].streamed();
    withDeviceMusic(
        [&](GameTimeMixer& d) { d.crossFade(channel, streamed ? m : MixClip{}, loop, frames); });
    if (m.empty() || streamed) return;
    Mix_Volume(next, deviceVolume(mixer_.volume(channel)));
    Mix_FadeInChannel(next, clips_[clip - 1].chunk.get(), loop ? -1 : 0, fadeMs(frames));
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
    // The game-time mixer decides (limit of starts per frame), so both outputs agree.
    if (!mixer_.playOneShot(channel, m)) return;
    if (!audible_) return;
    if (clips_[clip - 1].streamed()) {
        withDeviceMusic([&](GameTimeMixer& d) { d.playOneShot(channel, m); });
        return;
    }
    int slot = freeOneShotChannel();
    if (slot < 0) return;  // every voice busy: heard in the dump, skipped on the speakers
    oneShotOwner_[slot] = channel;
    Mix_Volume(poolStart_ + slot, deviceVolume(mixer_.volume(channel)));
    Mix_PlayChannel(poolStart_ + slot, clips_[clip - 1].chunk.get(), 0);
}

void SdlAudio::stop(int channel) {
    if (channel >= 0) setPending(channel, 0, false, -1);
    mixer_.stop(channel);
    if (!audible_ || channel < 0 || channel >= mixer_.channelCount()) return;
    haltMain(channel);
    withDeviceMusic([&](GameTimeMixer& m) { m.stop(channel); });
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
    int vol = deviceVolume(mixer_.volume(channel));
    if (mainChannel_[channel] >= 0) {
        Mix_Volume(mainChannel_[channel], vol);
        Mix_Volume(mainChannel_[channel] ^ 1, vol);
    }
    float v = mixer_.volume(channel) * kDeviceHeadroom;
    withDeviceMusic([&](GameTimeMixer& d) { d.setVolume(channel, v); });
    for (int i = 0; i < kOneShotPool; ++i)
        if (oneShotOwner_[i] == channel) Mix_Volume(poolStart_ + i, vol);
}

float SdlAudio::volume(int channel) const { return mixer_.volume(channel); }

void SdlAudio::advance(float dt) {
#if defined(__EMSCRIPTEN__)
    prepareClips();
#endif
    if (!pending_.empty()) playPending();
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
