// The one sound service: looping music on one channel, effects on a pool of nine, every clip
// known by name. Lives from the title scene to the end of the app.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Component.h"
#include "services/SceneSingleton.h"

class UserData;
class SaveStore;

class AudioManager : public Component, public SceneSingleton<AudioManager> {
public:
    static constexpr const char* kTypeName = "AudioManager";
    static constexpr const char* BGM_PATH = "Audio/BGM";
    static constexpr const char* SE_PATH = "Audio/SE";
    static constexpr float BGM_FADE_SPEED_RATE_HIGH = 1.0f;
    static constexpr float BGM_FADE_SPEED_RATE_LOW = 0.2f;
    static constexpr int SE_SOURCE_NUM = 10;
    // Length of the cross-fade when one piece of music replaces another.
    static constexpr float kTrackCrossFadeSeconds = 0.6f;
    // The purchase and reward sounds, which a buying spree (or a run of chests and
    // achievements) sets off many times a second. Each copy would add to the last until the
    // effects stood far over the music, so a repeat closer than kRepeatMinGap to the last
    // start of the same sound is dropped (purchases a few frames apart are one sound), and a
    // start within kRepeatQuietWindow of the last start of any of them plays kRepeatQuietGain
    // lower.
    // A spree is one full level-up and a trail of soft ones; the mix stays near the music.
    static constexpr const char* kRepeatLimited[] = {"lvup", "GetAchievment"};
    static constexpr double kRepeatMinGap = 0.12;
    static constexpr double kRepeatQuietWindow = 1.5;
    static constexpr float kRepeatQuietGain = 0.25f;  // -12 dB

    AudioManager();
    ~AudioManager() override;

    float BGM_VOLUME_KEY = 1.0f;
    float BGM_VOLUME_DEFULT = 1.0f;
    float SE_VOLUME_KEY = 1.0f;
    float SE_VOLUME_DEFULT = 1.0f;

    // The record whose sound switches apply: the service's own, or the battle's record between
    // useRecord and releaseRecord. Only those two calls change it.
    UserData* data = nullptr;
    SaveStore* store = nullptr;  // set by the builder, for the service's own record

    void awake() override;
    void update(float dt) override;

    void PlaySE(const std::string& seName, float delay = 0);
    // Plays an effect through the one sound service, when there is one.
    static void Play(Engine& e, const std::string& seName) {
        if (auto* a = Instance(e)) a->PlaySE(seName, 0);
    }
    void DelayPlaySE(const std::string& seName);
    // Makes bgmName the music; a different track playing now cross-fades into it.
    void PlayBGM(const std::string& bgmName, float fadeSpeedRate = BGM_FADE_SPEED_RATE_LOW);
    // Music likely to be made the music soon (a rush's, the ending's): where tracks are
    // decoded in the background, it starts on time.
    void PrepareBGM(const std::string& bgmName);
    void StopBGM();
    void FadeOutBGM(float fadeSpeedRate = BGM_FADE_SPEED_RATE_LOW);
    void BGMVolumeChange(float value);
    void ChangeVolume(float BGMVolume, float SEVolume);

    // Name of the music on the music channel while it plays, "" otherwise.
    std::string currentBGM() const;
    // The battle hands over its record: its switches apply from now on.
    void useRecord(UserData* record);
    // The battle's record is going away: go back to the service's own record, updated from
    // it so the switches changed in the battle still apply.
    void releaseRecord(const UserData* record);
    bool duplicate() const { return duplicate_; }

private:
    float _bgmFadeSpeedRate = BGM_FADE_SPEED_RATE_HIGH;
    std::string _nextBGMName;
    std::string _nextSEName;
    bool _isFadeOut = false;
    int _bgmSource = -1;
    int _battlebgmSource = -1;
    std::vector<int> _seSourceList;
    std::map<std::string, ClipId> _bgmDic;
    std::map<std::string, ClipId> _seDic;
    std::string bgmClipName_;
    float seVolume_ = 1.0f;                    // what ChangeVolume last gave the effects
    std::map<std::string, double> lastStart_;  // game time of each one's last start
    double lastLimitedStart_ = -1e9;           // game time of the last start of any of them
    std::unique_ptr<UserData> ownData_;
    bool duplicate_ = false;
};
