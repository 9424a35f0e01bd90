// The small panel that slides in from the side to announce a reward: an achievement unlocked,
// the return bonus, the advert chest. One template ("Prefab/AchievmentGet") with a title line
// ("title"), "info" and "present" labels; two ways of moving it.
#pragma once

#include <string>

class Engine;
class Node;

enum class RewardPopupVariant {
    Unlock,  // from the right at (800, 86) to x 300; title line as the template has it
    Bonus,   // from the left at (-1000, 0) to x -274; the caller sets the title line
};

inline constexpr const char* kRewardPopupTemplate = "Prefab/AchievmentGet";
inline constexpr const char* kRewardPopupLayout = "layouts/achievment_get.json";

// Registers the pop-up template (its layout is kRewardPopupLayout).
void registerRewardPopupTemplate(Engine& e);

// Creates the pop-up from "Prefab/AchievmentGet" under `parent` (placed last among its
// siblings), fills the "info" and "present" labels (and the title line for Bonus), plays the
// variant's slide-in, holds `holdSeconds`, slides out and destroys itself. Pop-ups take turns
// in the order they were made, and one waits while an open dialog or panel lies over its
// resting place, so it never covers a dialog's title or buttons. Returns its node, or null
// when the template is not registered.
Node* ShowRewardPopup(Engine& e, Node& parent, RewardPopupVariant variant, const std::string& title,
                      const std::string& info, const std::string& present, float holdSeconds);
