#include "options/option.h"

#include "core/GameContext.h"
#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "services/MailComposer.h"

void option::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void option::start() {
    if (!records.data) return;
    const UserData& d = *records.data;
    // Turning a switch here runs its handler as a tap would, but without the tap's click:
    // a player who muted the music would otherwise hear a click at every start.
    syncing_ = true;
    if (!d.PlaySe && tgl_se) tgl_se->setIsOn(false);
    if (!d.PlayBgm && tgl_bgm) tgl_bgm->setIsOn(false);
    if (!d.DigitTypeJpn && tgl_en) tgl_en->setIsOn(true);
    if (tgl_AutoNextStage) tgl_AutoNextStage->setIsOnWithoutNotify(d.AutoNextStage);
    syncing_ = false;
}

void option::click() {
    if (!syncing_) AudioManager::Play(engine(), AUDIO::SE_BUTTON);
}

// On disk before the handler returns, so closing (or killing) the app right after keeps it.
void option::save() {
    if (!records.data) return;
    records.data->SaveUserData();
    if (records.store) records.store->flush();
}

void option::OpenOption() {
    click();
    // The bar's own switch may have changed automatic advance since the last visit.
    if (tgl_AutoNextStage && records.data)
        tgl_AutoNextStage->setIsOnWithoutNotify(records.data->AutoNextStage);
    open();
}

void option::CloseOption() {
    cancelInvokes();
    click();
    close();
}

void option::ChangePlayBGM() {
    click();
    if (!records.data) return;
    if (tgl_bgm && tgl_bgm->isOn()) {
        records.data->PlayBgm = true;
        main->PlayStageMusicForCurrentStage();
    } else {
        if (auto* a = AudioManager::Instance(engine())) a->StopBGM();
        records.data->PlayBgm = false;
    }
    save();
}

void option::ChangePlaySE() {
    if (!records.data) return;
    if (tgl_se && tgl_se->isOn()) {
        click();  // heard only when effects were already on
        records.data->PlaySe = true;
    } else {
        records.data->PlaySe = false;
    }
    save();
}

void option::ChangeDigit(int arg) {
    click();
    if (!records.data) return;
    records.data->DigitTypeJpn = arg == 0;
    save();
}

void option::ChangeAutoNextStage() {
    click();
    if (!records.data || !tgl_AutoNextStage) return;
    records.data->AutoNextStage = tgl_AutoNextStage->isOn();  // the battle's switch follows it
    save();
}

void option::openSetting(const char* key) {
    std::string url = engine().settings().get(key);
    if (url.empty() || !engine().system().openURL(url))
        engine().log().line(std::string("could not open ") + key);
}

void option::ViewHelp() {
    click();
    openSetting("helpUrl");
}

void option::ViewPolicy() {
    click();
    openSetting("privacyPolicyUrl");
}

void option::goReview() {
    click();
    openSetting("storeUrl");
}

void option::sendMail() {
    click();
    MailtoComposer mail(engine().system());
    if (!mail.send(engine().settings().get("supportMail"), "ホルネアバグ報告", ""))
        engine().log().line("could not open the mail composer");
}

void option::HardResetAlert() {
    click();
    openPanel(HardReset);
}

void option::CloseHardResetAlert() {
    click();
    closePanel(HardReset);
}

void option::ConfirmHardReset() {
    click();
    if (main) main->HardReset();
}
