// What the battle's start-up asks of the greeting feature: the return bonus for the time the
// game was away. The reward feature's component derives from this; the builder hands it over.
#pragma once

class Greeting {
public:
    virtual ~Greeting() = default;
    // Pays and shows the return bonus when at least ten minutes passed; saves the record.
    virtual void ReturnBonus() = 0;
    // Its pop-up is on screen (the login panel waits until it has gone).
    virtual bool returnBonusShown() const = 0;
    // Keeps the pop-up above whatever opened after it.
    virtual void raiseReturnBonus() = 0;
};
