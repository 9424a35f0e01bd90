// The options screen: music, effects, number style and automatic advance switches, the help,
// policy and store pages, the problem-report mail and the entry to the hard reset. Every
// switch writes its field of the player record and saves it before the handler returns.
#pragma once

#include <functional>

#include "core/GameRecords.h"
#include "ui/Panel.h"

class GameMain;
class Node;
class Toggle;
class ToggleGroup;

class option : public Panel {
public:
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    Toggle* tgl_bgm = nullptr;
    Toggle* tgl_se = nullptr;
    ToggleGroup* tgl_digit = nullptr;
    Toggle* tgl_jp = nullptr;
    Toggle* tgl_en = nullptr;
    Toggle* tgl_AutoNextStage = nullptr;
    Node* HardReset = nullptr;

    void start() override;  // the switches take the record's values
    void OpenOption();
    void CloseOption();
    void ChangePlayBGM();
    void ChangePlaySE();
    void ChangeDigit(int arg);
    void ChangeAutoNextStage();
    void ViewHelp();
    void ViewPolicy();
    void goReview();
    void sendMail();
    void HardResetAlert();
    void CloseHardResetAlert();
    void ConfirmHardReset();  // the confirmation panel's confirm control

private:
    void click();  // the "button" effect, except while the first frame sets the switches
    void save();
    void openSetting(const char* key);
    bool syncing_ = false;
};
