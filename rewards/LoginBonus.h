// The login-bonus panel: decides whether a new calendar day has begun, pays the day's BP on
// the two seven-step ladders (consecutive days, total days) and stamps them.
#pragma once

#include <array>
#include <cstdint>

#include "core/GameRecords.h"
#include "platform/DateTime.h"
#include "platform/Task.h"
#include "ui/Panel.h"

class GameMain;
class Node;
class Text;

class LoginBonus : public Panel {
public:
    GameMain* main = nullptr;
    GameRecords records;                 // the battle's records, taken from the hub on waking
    std::array<Node*, 7> TotalLogins{};  // each with a child "check", the stamp
    std::array<Node*, 7> ContinueLogins{};
    Text* rewardText = nullptr;  // "BP +n" of the day, when the layout has one
    DateTime today;
    DateTime lastlogin;
    static constexpr std::array<int, 7> BPtotal{1, 2, 3, 4, 5, 8, 15};
    static constexpr std::array<int, 7> BPcontinue{1, 2, 3, 5, 7, 10, 18};
    bool newFlg = false;

    void awake() override;  // the panel's creation
    void start() override;  // its first frame
    void ShowLoginBonus();
    void CloseLoginBonus();

    // Whole days between the two dates, each moved to 23:59:59 of its own day.
    static std::int64_t calendarDays(const DateTime& from, const DateTime& to);
    // A stored date this far back (more than 730000 days) means "never".
    static bool isNever(const DateTime& stored, const DateTime& now);
    // A stored date more than a calendar day ahead of the clock (a clock that once jumped
    // forward, or a record carried from such a phone) counts as the clock's date: otherwise no
    // day would be paid until the clock caught up with it. A day or less ahead stays, so a
    // clock set back a little never pays a day twice.
    static bool isAhead(const DateTime& stored, const DateTime& now);

    std::int64_t days() const { return d_; }

private:
    Task ContinueLogin(int upto);
    Task TotalLogin(int upto);
    Task stamp(std::array<Node*, 7> slots, int upto);
    std::int64_t d_ = 0;
};
