#include "rewards/LoginBonus.h"

#include <algorithm>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

std::int64_t LoginBonus::calendarDays(const DateTime& from, const DateTime& to) {
    return (to.endOfDay() - from.endOfDay()) / 86400;
}

bool LoginBonus::isNever(const DateTime& stored, const DateTime& now) {
    return calendarDays(stored, now) > 730000;
}

bool LoginBonus::isAhead(const DateTime& stored, const DateTime& now) {
    return calendarDays(now, stored) > 1;
}

void LoginBonus::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
    if (!main) main = GameMain::find(engine());
    if (!records.data) return;
    UserData& data = *records.data;
    today = engine().clock().now();
    // The day last paid, not the last quit: a quit after midnight must not use up that day.
    lastlogin =
        data.LoginBonusDate == DateTime::MinValue() ? data.LastLoginDate : data.LoginBonusDate;
    if (isNever(lastlogin, today)) {
        DateTime yesterday = today.addSeconds(-86400);
        lastlogin = *DateTime::fromCivil(yesterday.year(), yesterday.month(), yesterday.day());
        newFlg = true;
    } else if (isAhead(lastlogin, today)) {
        engine().log().line("login bonus date " + lastlogin.toText() +
                            " lies ahead of the clock; counted as " + today.toText());
        lastlogin = today;
        data.LoginBonusDate = today;
    }
    if (isAhead(data.LastLoginDate, today)) data.LastLoginDate = today;
    // A clock set back a little never moves the last login back.
    data.LastLoginDate = std::max(data.LastLoginDate, today);
    for (auto* ladder : {&TotalLogins, &ContinueLogins})
        for (Node* slot : *ladder)
            if (Node* check = slot ? slot->child("check") : nullptr) check->setActive(false);
}

void LoginBonus::start() {
    if (!records.data) {
        node().setActive(false);
        return;
    }
    today = today.endOfDay();
    d_ = calendarDays(lastlogin, today);
    if (newFlg || d_ >= 1) {
        ShowLoginBonus();
    } else {
        node().setActive(false);  // the same day (or a clock set back): nothing is paid
    }
}

void LoginBonus::ShowLoginBonus() {
    // The day's BP is saved with the steps and the date that paid it.
    Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
    UserData& data = pay.user();
    AudioManager::Play(engine(), AUDIO::SE_GETCOIN);
    open();
    if (d_ >= 2) data.ContinueLogin = 0;  // a day was missed
    int paid = 0;
    // The counters move on as the day is paid, so a record saved at any moment after this
    // holds both the BP and the steps that paid them; the stamps show the steps reached.
    if (d_ >= 1) {
        int step = std::clamp(data.ContinueLogin, 0, 6);
        paid += BPcontinue[step];
        data.ContinueLogin = (step + 1) % 7;
        startTask(ContinueLogin(step));
    }
    int step = std::clamp(data.TotalLogin, 0, 6);
    paid += BPtotal[step];
    data.TotalLogin = (step + 1) % 7;
    startTask(TotalLogin(step));
    pay.creditBP(paid);
    data.LoginBonusDate = engine().clock().now();
    pay.commit();
    if (rewardText) rewardText->text = "BP +" + std::to_string(paid);
}

Task LoginBonus::ContinueLogin(int upto) { return stamp(ContinueLogins, upto); }
Task LoginBonus::TotalLogin(int upto) { return stamp(TotalLogins, upto); }

Task LoginBonus::stamp(std::array<Node*, 7> slots, int upto) {
    for (int i = 0; i < 7; ++i) {
        if (i > upto) continue;
        Node* check = slots[i] ? slots[i]->child("check") : nullptr;
        if (!check) continue;
        check->localScale = {0, 0, 0};
        check->setActive(true);
        engine().tweens().scale(check, Vec3{1, 1, 1}, 0.5f).ease(Ease::OutBack);
        co_await WaitSeconds{0.2f};
    }
}

void LoginBonus::CloseLoginBonus() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    close();
    node().setActive(false);
}
