// One row of the dice upgrade panel: shows a die's level, strength and next price, and buys
// the die, its levels or its evolution when the row's button is pressed.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameRecords.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Tween.h"

class Button;
class DiceControllerMaster;
class Panel;
class GameMain;
class Text;

class DiceController : public Component {
public:
    int DiceID = 0;
    DiceControllerMaster* master = nullptr;
    Node* Dice_Image = nullptr;   // the die picture of the row
    Text* UpgradeText = nullptr;  // caption of the button
    Node* info = nullptr;         // level and multiplier area
    Text* LvText = nullptr;
    Text* MultiText = nullptr;
    Button* button = nullptr;
    GameMain* main = nullptr;
    GameRecords records;  // the battle's records, taken from the hub on waking
    void awake() override;
    BigInteger multi;        // last strength factor drawn
    BigInteger prise;        // price of the next press, as shown (not made when unseen)
    bool evolution = false;  // waits for an evolution press (not saved)
    bool buy = false;        // locked but may be bought now (not saved)
    bool isAnim = false;     // the affordability pulse runs
    bool EnableSe = false;   // something was bought during the current press
    Sequence seq;            // the running pulse
    bool pending = false;    // the caption waits for its price (shown as "…", not affordable)
    // Rows from this level up make their first price for each step (x1, x10, x100, max) one
    // a frame (several milliseconds each at the far end, with an empty memo), so neither the
    // battle's first frame nor the first choice of another step prices all eight; the rows
    // wait as pending meanwhile.
    static constexpr std::int64_t kSlowFirstPriceLevel = 10000;

    void start() override;
    // Keeps the pulse in step with whether the shown price is affordable.
    void update(float dt) override;

    // Redraws the row from the records (locked, evolution, buyable or normal).
    void SetView();
    // The row's button: evolve, buy the die, or buy up to the selected number of levels.
    void PushLvUp();
    // The same press buying up to count levels (one purchase, saved as one), whatever the step.
    void buyLevels(int count);
    // Letter part of a level caption for a count of at least 1 (1 -> "a", 27 -> "aa").
    static std::string ToAscii(std::int64_t i);

private:
    unsigned pricedSteps_ = 0;  // a bit for each step that has shown a price since the scene began
    bool waitsItsTurn(std::int64_t lv, int step);
    // Nobody looks at the row (its panel is closed): the row keeps the strength the damage reads
    // and what a press needs, not its texts, caption price or pulse; they are made when the panel
    // opens.
    bool unseen() const;
    bool stale_ = false;            // changed while unseen: redrawn once seen
    const Panel* panel_ = nullptr;  // the panel the row is on, if any (found at start)
    std::int64_t level() const;
    void setShown(bool shown);
    std::string levelCaption(std::int64_t lv) const;
    bool isEvolutionLevel(std::int64_t lv) const;
    void unlockNextDie(std::int64_t lv);
    void playSE(const char* name);
    void startPulse();
    void stopPulse();
};
