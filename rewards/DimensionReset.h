// The dimension meter and the two resets. The meter follows this dimension's gold up to the
// target and then grows by a little per kill; moving on (DimengeonReset) starts the stages
// again with the overflow above 100 % kept as a lasting bonus; HardReset starts a new game.
#pragma once

#include <functional>
#include <string>

#include "core/EventHub.h"
#include "core/GameRecords.h"
#include "core/RewardMeters.h"
#include "core/Wallet.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"

class GameMain;
class Node;
class Slider;
class Text;

class DimensionReset : public Component, public DimensionMeters {
public:
    GameMain* main = nullptr;
    GameRecords records;                  // the battle's records, taken from the hub on waking
    Text* dim_text = nullptr;             // the lasting bonus in percent
    Slider* DimengeonSlider = nullptr;    // the meter
    Text* NextDimengeonText = nullptr;    // the meter in percent
    Node* NextDimengeonButton = nullptr;  // shown from 100 % on
    Node* DimengeonResetAlert = nullptr;  // asks before the move
    BigInteger dim_base = 1500000;        // this dimension's gold target (x3 per dimension)

    // The target of this dimension, the lasting bonus shown and the button hidden until the
    // meter shows it.
    void awake() override;
    void start() override;  // from here each defeat paid moves the meter
    void DimengeonMeter(const BigInteger& gold) override;
    void DimengeonReset() override;
    void HardReset() override;
    void ShowDimengeonResetAlert() override;
    void CloseDimengeonResetAlert() override;

private:
    // Moves the meter by a kill's gold; its changes are saved with pay.
    void moveMeter(Wallet::Payment& pay, const BigInteger& gold);
    void closeRun();  // the battle stops for good; pending hits and kills pay nothing
    // Fades to the scene; the records change once the cover is complete.
    void moveOn(const std::string& scene, std::function<void()> change);
    Subscription defeats_;
};
