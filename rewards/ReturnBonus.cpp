#include "rewards/ReturnBonus.h"

#include <algorithm>

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "rewards/RewardPopup.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {
// Forgets the pop-up when it goes, so the greeting never points at a freed node.
class ForgetOnDestroy : public Component {
public:
    WelcomeBack* owner = nullptr;
    void onDestroy() override {
        if (owner && owner->returnBonus == &node()) owner->returnBonus = nullptr;
    }
};
}  // namespace

void WelcomeBack::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

BigInteger WelcomeBack::amountFor(const BigInteger& monsterGold, std::int64_t seconds) {
    if (seconds < 600) return 0;
    auto n = std::min(seconds, kMaxDaysAway * 86400) / 600;
    return monsterGold * BigInteger(n) * BigInteger(6) / BigInteger(10);
}

bool WelcomeBack::returnBonusShown() const { return returnBonus && !returnBonus->isDestroyed(); }

void WelcomeBack::raiseReturnBonus() {
    if (returnBonusShown()) returnBonus->setAsLastSibling();
}

void WelcomeBack::ReturnBonus() {
    if (!main || !records.data) return;
    // The gold is saved with the date it was measured to (paid once per absence).
    Wallet::Payment pay = main->wallet().begin(PayKind::Plain);
    UserData& data = pay.user();
    const DateTime now = engine().clock().now();
    // A record from before the paid day was kept apart: its last login was that day.
    if (data.LoginBonusDate == DateTime::MinValue()) data.LoginBonusDate = data.LastLoginDate;
    if (data.LastLoginDate - now > 86400) {
        // A clock that once ran ahead: measured from now on, not from that far date.
        engine().log().line("last login " + data.LastLoginDate.toText() +
                            " lies ahead of the clock; counted as " + now.toText());
        data.LastLoginDate = now;
    }
    std::int64_t s = now - data.LastLoginDate;
    if (s >= 600) {
        // Paid once per absence: the time away is measured from here on, and this date is
        // saved together with the gold below, so a start after a kill pays nothing again.
        data.LastLoginDate = now;
        BigInteger amount = amountFor(main->getMonsterGold(data.stage), s);
        pay.creditGold(amount);
        AudioManager::Play(engine(), AUDIO::SE_GETCOIN);
        if (Node* ui = engine().find("UICanvas")) {
            Node* popup =
                ShowRewardPopup(engine(), *ui, RewardPopupVariant::Bonus, "おかえりボーナス！",
                                "+" + main->getDigit(amount, 0) + "G", "", 2.0f);
            if (popup) {
                popup->setAsLastSibling();
                popup->addComponent<ForgetOnDestroy>()->owner = this;
                returnBonus = popup;
            }
        }
    }
}
