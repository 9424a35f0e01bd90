/*
 * Turns an amount of gold into a number of coins and flies each one to the counter. A coin's
 * flight is a chain of callbacks: CoinMove throws it, seq1 carries it to the target, seq2 fades it
 * out, and FinishMove hides it for the next burst.
 */
#include "ui/CoinBurst.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Transform.h"
#include "platform/Widgets.h"

void GetCoinMover::start() {
    if (!image) image = node().getComponent<Image>();
    // A coin thrown before its first frame (the first defeat after the scene loads) flies on.
    if (!flying_) node().setActive(false);
}

void GetCoinMover::CoinMove() {
    if (!image) image = node().getComponent<Image>();
    // Set before the node is activated, so that a start() running afterwards sees the flight and
    // leaves the coin visible.
    flying_ = true;
    node().setActive(true);
    node().localPosition = pos;
    if (image) {
        image->color = normal;
        if (!sprites.empty())
            image->setPicture(
                sprites[engine().random().range(0, static_cast<int>(sprites.size()))]);
    }
    float x = static_cast<float>(engine().random().range(-125, 125));
    stoppable(engine().tweens().jump(&node(), Vec3{x, -18, 0}, 60, 1, 0.6f)).onComplete([this] {
        seq1();
    });
}

Tween GetCoinMover::stoppable(Tween t) {
    // Stopped from outside (closing a tutorial stops every tween): the coin lands at once.
    return t.onKill([this] { FinishMove(); });
}

Vec3 GetCoinMover::destination() const {
    const Node* parent = node().parent();
    if (!target || !parent) return coinPos;
    // Where the target really is on this screen shape (anchored HUD), in the parent's space.
    WorldTransform to = worldTransform(*target);
    WorldTransform from = worldTransform(*parent);
    // A parent scaled to zero would divide by zero, so its scale counts as 1.
    float sx = from.scale.x != 0 ? from.scale.x : 1;
    float sy = from.scale.y != 0 ? from.scale.y : 1;
    return {(to.pos.x - from.pos.x) / sx, (to.pos.y - from.pos.y) / sy, 0};
}

void GetCoinMover::seq1() {
    stoppable(engine().tweens().move(&node(), destination(), 0.3f).ease(Ease::InCirc))
        .onComplete([this] { seq2(); });
}

void GetCoinMover::seq2() {
    if (!image) return FinishMove();
    stoppable(engine().tweens().fade(image, 0, 0.2f)).onComplete([this] { FinishMove(); });
}

void GetCoinMover::FinishMove() {
    // The fade left the picture transparent; the colour is put back for the next throw.
    if (image) image->color = normal;
    flying_ = false;
    node().setActive(false);
}

CoinMoverController::CoinMoverController() {
    // The thresholds run from 10^11 down to 10^2. An amount of 5000 reaches 1000 and 100, which
    // with the first coin makes three.
    BigInteger t = BigInteger::Pow(10, 11);
    for (auto& m : moveCoins) {
        m = t;
        t /= 10;
    }
}

int CoinMoverController::coinCount(const BigInteger& getGold) const {
    if (getGold.isZero()) return 0;
    int n = 1;
    for (const auto& m : moveCoins)
        if (getGold >= m) ++n;
    return n;
}

void CoinMoverController::StartCoin(const BigInteger& getGold) {
    int n = coinCount(getGold);
    // The burst is also limited by how many coins the list holds, and empty slots are skipped.
    for (int i = 0; i < n && i < static_cast<int>(coins.size()); ++i)
        if (coins[i]) coins[i]->CoinMove();
}
