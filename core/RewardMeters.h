// What the battle asks of the reward meters: the treasure chest meter with its rushes, and the
// dimension meter with the two resets. The rewards feature implements them and the scene
// builder hands them to GameMain, whose operations of the same names delegate here.
#pragma once

#include "platform/BigInteger.h"

class ChestMeters {
public:
    virtual ~ChestMeters() = default;
    // One chest step earned (a die evolution): the meter fills by 100 and may pay a chest.
    virtual void ChestMeter() = 0;
    // The requirement of the current chest level (also the meter's maximum).
    virtual float getChestMeter() = 0;
    virtual void TweenChestSlider(int start, int end) = 0;
    virtual void CompleteChestSlider() = 0;
    virtual void GetChest() = 0;
    virtual void startChestBonus() = 0;
    virtual void finishChestBonus() = 0;
    // Every battle frame: starts a rush that was asked for, counts a running one down.
    virtual void updateRush(float dt) = 0;
    // Every battle frame: the star burst of a filled step goes out after two seconds.
    virtual void updateStarBurst(float dt) = 0;
    // A rush is running (it keeps its own music over the stage's).
    virtual bool rushRunning() const = 0;
};

class DimensionMeters {
public:
    virtual ~DimensionMeters() = default;
    // Adds a kill's gold to this dimension's total and moves the meter.
    virtual void DimengeonMeter(const BigInteger& gold) = 0;
    virtual void DimengeonReset() = 0;
    virtual void HardReset() = 0;
    virtual void ShowDimengeonResetAlert() = 0;
    virtual void CloseDimengeonResetAlert() = 0;
};
