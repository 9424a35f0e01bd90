/*
 * Plays music on one looping channel and effects on a pool of channels, finding clips by name in
 * two maps. awake has to run first: it turns away a second copy, picks the record, creates the
 * channels and fills the maps. PlaySE tests the record's switch and schedules DelayPlaySE, which
 * thins out repeats and takes a free channel, while PlayBGM acts at once. FadeOutBGM only sets a
 * flag and a rate; update does the fading.
 */
#include "services/AudioManager.h"

#include <algorithm>
#include <iterator>

#include "platform/Engine.h"
#include "save/UserData.h"

// Defined here, where UserData is a complete type: the header only declares it, and destroying the
// unique_ptr that holds it needs the full definition.
AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::awake() {
    // A copy met on a later visit to the title removes itself.
    for (Node* r : engine().roots()) {
        for (AudioManager* other : r->getComponentsInChildren<AudioManager>()) {
            // Skipping copies already marked keeps two of them from removing each other. A
            // duplicate returns before data is set, so its PlaySE and PlayBGM do nothing.
            if (other != this && !other->duplicate_ && !other->node().isDestroyed()) {
                duplicate_ = true;
                node().destroy();
                return;
            }
        }
    }
    ownData_ = std::make_unique<UserData>(store);
    if (store) ownData_->LoadUserData();
    data = ownData_.get();
    if (!node().parent() || node().parent()->parent() == nullptr)
        engine().dontDestroyOnLoad(&node());

    AudioDevice& dev = engine().audio();
    // Eleven passes: channels 0 and 1 are set apart for music, which leaves nine for effects.
    for (int i = 0; i < SE_SOURCE_NUM + 1; ++i) {
        int ch = dev.createChannel();
        if (i == 0) {
            _bgmSource = ch;
            dev.setVolume(ch, BGM_VOLUME_KEY);
        } else if (i == 1) {
            _battlebgmSource = ch;
            dev.setVolume(ch, BGM_VOLUME_KEY);
        } else {
            _seSourceList.push_back(ch);
            dev.setVolume(ch, SE_VOLUME_KEY);
            seVolume_ = SE_VOLUME_KEY;
        }
    }
    for (auto& [name, clip] : engine().resources().loadAudioFolder(BGM_PATH, true))
        _bgmDic[name] = clip;
    for (auto& [name, clip] : engine().resources().loadAudioFolder(SE_PATH)) _seDic[name] = clip;
}

void AudioManager::update(float dt) {
    if (!_isFadeOut) return;
    AudioDevice& dev = engine().audio();
    float v = dev.volume(_bgmSource) - dt * _bgmFadeSpeedRate;
    dev.setVolume(_bgmSource, v);
    // The volume goes back up only after the stop, so the next track is audible. At the default
    // rate of 0.2 a fade from volume 1 takes about five seconds.
    if (v <= 0) {
        dev.stop(_bgmSource);
        dev.setVolume(_bgmSource, BGM_VOLUME_KEY);
        _isFadeOut = false;
        if (!_nextBGMName.empty()) PlayBGM(_nextBGMName);
    }
}

void AudioManager::PlaySE(const std::string& seName, float delay) {
    if (!data || !data->PlaySe) return;
    if (!_seDic.count(seName)) {
        engine().log().line(seName + "という名前のSEがありません");
        return;
    }
    _nextSEName = seName;
    // Each scheduled call plays the name of its own request.
    invoke([this, seName] { DelayPlaySE(seName); }, delay);
}

void AudioManager::DelayPlaySE(const std::string& seName) {
    auto it = _seDic.find(seName);
    if (it == _seDic.end()) return;
    float gain = 1.0f;
    const bool limited = std::find(std::begin(kRepeatLimited), std::end(kRepeatLimited), seName) !=
                         std::end(kRepeatLimited);
    const double now = engine().time();
    // With "lvup" started at 10.00, a second at 10.05 is dropped and one at 10.20 plays at a
    // quarter of the volume. "GetAchievment" at 10.20 would be quiet too, because the window is
    // shared.
    if (limited) {
        if (auto last = lastStart_.find(seName);
            last != lastStart_.end() && now - last->second < kRepeatMinGap)
            return;
        if (now - lastLimitedStart_ < kRepeatQuietWindow) gain = kRepeatQuietGain;
    }
    AudioDevice& dev = engine().audio();
    for (int ch : _seSourceList) {
        if (!dev.isPlaying(ch)) {
            // A channel keeps its volume: set it for every start, so a quiet repeat's level
            // never carries over to the next effect on the same channel.
            dev.setVolume(ch, seVolume_ * gain);
            dev.playOneShot(ch, it->second);
            // Noted only once a channel has taken the clip, so a dropped request does not prolong
            // the limit.
            if (limited) lastStart_[seName] = lastLimitedStart_ = now;
            return;
        }
    }
    // Every effect channel is busy: the effect is dropped.
}

void AudioManager::PlayBGM(const std::string& bgmName, float /*fadeSpeedRate*/) {
    if (!data || !data->PlayBgm) return;
    auto it = _bgmDic.find(bgmName);
    if (it == _bgmDic.end()) return;
    AudioDevice& dev = engine().audio();
    bool change = dev.isPlaying(_bgmSource);
    if (change) {
        // Asking for the track already playing leaves it running instead of restarting it.
        if (bgmClipName_ == bgmName) return;
        _nextBGMName = bgmName;
    }
    _nextBGMName.clear();
    bgmClipName_ = bgmName;
    // A change of track cross-fades briefly instead of cutting; from silence it starts at once.
    if (change)
        dev.crossFade(_bgmSource, it->second, true, kTrackCrossFadeSeconds);
    else
        dev.play(_bgmSource, it->second, true);
}

void AudioManager::PrepareBGM(const std::string& bgmName) {
    if (!data || !data->PlayBgm) return;
    if (auto it = _bgmDic.find(bgmName); it != _bgmDic.end()) engine().audio().prepare(it->second);
}

void AudioManager::StopBGM() { engine().audio().stop(_bgmSource); }

void AudioManager::FadeOutBGM(float fadeSpeedRate) {
    _bgmFadeSpeedRate = fadeSpeedRate;
    _isFadeOut = true;
}

void AudioManager::BGMVolumeChange(float value) { engine().audio().setVolume(_bgmSource, value); }

void AudioManager::ChangeVolume(float BGMVolume, float SEVolume) {
    AudioDevice& dev = engine().audio();
    dev.setVolume(_bgmSource, BGMVolume);
    // DelayPlaySE sets the volume from this at every start, so changing the channels alone would
    // last only until their next effect.
    seVolume_ = SEVolume;
    for (int ch : _seSourceList) dev.setVolume(ch, SEVolume);
}

// Only the pointer is kept, so the record must outlive its use here or be given back through
// releaseRecord first. Null keeps the current record.
void AudioManager::useRecord(UserData* record) {
    if (record) data = record;
}

void AudioManager::releaseRecord(const UserData* record) {
    if (data != record || !ownData_ || !record) return;
    *ownData_ = *record;  // a copy: the store may already be gone when the app shuts down
    data = ownData_.get();
}

std::string AudioManager::currentBGM() const {
    if (_bgmSource < 0 || !engine().audio().isPlaying(_bgmSource)) return {};
    return bgmClipName_;
}
