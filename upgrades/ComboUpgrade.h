// The hand upgrade panel: one row per hand (one pair to straight) raising that hand's level
// with gold, and a step selector of its own (1, 10, 100 or as many as the gold pays, up to 999).
#pragma once

#include <array>
#include <vector>

#include "core/GameRecords.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "ui/Panel.h"

class Button;
class GameMain;
class Image;
class comboUpgradeObjectController;

// Parked beyond the left edge; it slides in and out.
class ComboUpgrade : public Panel {
public:
    ComboUpgrade() {
        closedPosition = {-3000, 0, 0};
        slideSeconds = 0.5f;
    }

    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    std::array<comboUpgradeObjectController*, 7> controller{};  // index = hand value - 1
    std::vector<Button*> buttons;
    int btnID = 0;
    Image* btn = nullptr;  // highlight under the selected step
    int MultiButton = 0;   // selected step; not saved
    std::array<int, 4> LvUpCount{1, 10, 100, 999};
    Vec3 pos;

    // Slides the highlight under the start step and prices every row.
    void start() override;

    void ShowComboUpgrade();
    void CloseComboUpgrade();
    // Recomputes the offer and captions of row id (0-6) from the gold in hand now.
    void ViewInfo(int id);
    // Handler of the row buttons; ComboID is the hand value 1-7. Buys the row's offer as it
    // was last computed.
    void ComboLvUp(int ComboID);
    // Handler of the four step buttons, id 0-3.
    void MultiButtonMove(int id);

    static float highlightX(int id) { return static_cast<float>(id) * 75.0f - 150.0f; }

private:
    void playSE(const char* name);
    void slideHighlight(int id);
    Tween highlightSlide_;
};
