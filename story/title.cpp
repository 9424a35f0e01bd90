#include "story/title.h"

#include "core/Wallet.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "save/DestroyMonster.h"
#include "save/UserData.h"
#include "services/AdService.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "services/FadeManager.h"

title::title() = default;
title::~title() = default;

void title::awake() {
    screenWidth = engine().system().screenResolution().x;
    if (adUtility) {
        float k = screenWidth / 854.0f;
        for (const BannerConfig& cfg : adUtility->bannerConfigs())
            adUtility->showBanner(cfg.androidAppId, screenWidth - 320 * k, 0, 320 * k, 50 * k);
    }
}

void title::start() {
    res = engine().prefs().getInt("Reserve", 0);
    if (version) version->text = "Version " + engine().system().appVersion();
    // The title is not silent: the field theme plays, and the first stage carries it on.
    if (auto* a = AudioManager::Instance(engine())) a->PlayBGM(AUDIO::BGM_1);
    // The battle's two long records (100,000-digit gold, a list entry per stage) are read
    // while the title shows, so the battle's first frame does not wait on them.
    UserData::Prefetch(store);
    DestroyMonster::Prefetch(store);
}

void title::PressStartButton() {
    AudioManager::Play(engine(), AUDIO::SE_TITLE);
    if (auto* f = FadeManager::Instance(engine()))
        if (!f->isFading) f->LoadScene("MainGame", 0.3f);
}

void title::Reservation() {
    if (res != 0) return;
    Reserve += 1;
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    if (Reserve >= 10) {
        res = 1;
        AudioManager::Play(engine(), AUDIO::SE_LVUP);
        // Read only for the reward: the 100,000-digit gold of a late record would take the
        // title's first frame.
        if (!data) {
            data = std::make_unique<UserData>(store);
            data->LoadUserData();
        }
        Wallet wallet(data.get(), data->store());
        Wallet::Payment pay = wallet.begin(PayKind::Plain);
        pay.creditBP(20);
        engine().prefs().setInt("Reserve", 1);
    }
}
