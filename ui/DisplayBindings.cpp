/*
 * Connects records and battle events to what the main screen shows. The gold, stage and bp labels
 * observe their record and rewrite their text from it. The gold gain, the coins and the slash run
 * as chains of tween or animation callbacks that end by hiding their node, and the slash also
 * reports its damage to the monster there. The star effects are rebuilt by vfxController, which
 * passes the number of stars to starFxController. Missing references generally make a piece do
 * nothing.
 */
#include "ui/DisplayBindings.h"

#include "core/GameMain.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"

// ---- ChangeGold ----
void ChangeGold::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!main || !main->data || !txt) return;
    node().localScale = scaleNORMAL;
    // The text is written through setString, so each value delivered here also makes the counter
    // bounce.
    gold_.observe(
        engine(), [this] { return main->data->gold; },
        [this](const BigInteger& v) { txt->text = setString(v); });
}

// Formats the amount and also starts the bounce, so a call made just for the text still animates
// the node.
std::string ChangeGold::setString(const BigInteger& x) {
    AnimGoldString();
    return main->getDigit(x, 0);
}

// Grows for 0.2 s and shrinks back for 0.2 s, ending at the scale that start() set.
void ChangeGold::AnimGoldString() {
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.scale(&node(), scaleBIG, 0.2f));
    s.append(tw.scale(&node(), scaleNORMAL, 0.2f));
}

// ---- ChangeStage ----
void ChangeStage::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    if (!main || !main->data || !txt) return;
    stage_.observe(
        engine(), [this] { return main->data->stage; },
        [this](const int& v) { txt->text = std::to_string(v); });
}

// ---- getGoldAnimation ----
void getGoldAnimation::start() {
    if (!main) main = GameMain::find(engine());
    if (!txt) txt = node().getComponent<Text>();
    node().setActive(false);
}

// Shows the gain as "+", the shortened amount and "G", then lets it rise and fade from startPos.
// Both lookups are repeated here because a call may come before start().
void getGoldAnimation::StartAnimation(const BigInteger& gold) {
    if (!txt) txt = node().getComponent<Text>();
    if (!main) main = GameMain::find(engine());
    if (!txt || !main) return;
    node().setActive(true);
    std::string label(1, '+');
    label += main->getDigit(gold, 0);
    label += 'G';
    txt->text = std::move(label);
    node().localPosition = startPos;
    auto& tw = engine().tweens();
    Sequence s = tw.sequence(&node());
    s.append(tw.moveY(&node(), 25, 0.2f));
    s.append(tw.moveY(&node(), 50, 0.1f));
    // The fade starts with the second move, at 0.2 s, and ends at 0.4 s, after the rise has
    // finished at 0.3 s. Completion therefore hangs on the fade, not on the move.
    s.join(tw.fade(txt, 0, 0.2f).onComplete([this] { CompleteAnimation(); }));
    // Stopped from outside (closing a tutorial stops every tween): hide as the fade would.
    s.onKill([this] { CompleteAnimation(); });
}

void getGoldAnimation::CompleteAnimation() {
    // The fade made the text transparent, so its colour is restored or the next gain would be
    // invisible.
    if (txt) txt->style.color = col;
    node().setActive(false);
}

// ---- GetCoinMover ----
void GetCoinMover::start() {
    if (!image) image = node().getComponent<Image>();
    node().setActive(false);
}

// Throws the coin from pos in a 0.6 s jump to a random x. With the 0.3 s flight and the 0.2 s fade
// that follow, a full run takes 1.1 s.
void GetCoinMover::CoinMove() {
    if (!image) image = node().getComponent<Image>();
    node().setActive(true);
    node().localPosition = pos;
    if (image) {
        // A coin is reused between bursts, so it starts again from full colour and a newly drawn
        // picture.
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

void GetCoinMover::seq1() {
    stoppable(engine().tweens().move(&node(), coinPos, 0.3f).ease(Ease::InCirc)).onComplete([this] {
        seq2();
    });
}

void GetCoinMover::seq2() {
    // With no picture there is nothing to fade, so the coin lands at once.
    if (!image) return FinishMove();
    stoppable(engine().tweens().fade(image, 0, 0.2f)).onComplete([this] { FinishMove(); });
}

void GetCoinMover::FinishMove() {
    if (image) image->color = normal;
    node().setActive(false);
}

// ---- CoinMoverController ----
CoinMoverController::CoinMoverController() {
    // Fills the ten thresholds from the largest, 10^11, to the smallest, 100.
    BigInteger t = BigInteger::Pow(10, 11);
    for (auto& m : moveCoins) {
        m = t;
        t /= 10;
    }
}

int CoinMoverController::coinCount(const BigInteger& getGold) const {
    if (getGold.isZero()) return 0;
    // Any amount but zero gives one coin, plus one for each threshold reached: 99 gives one, 100
    // gives two, and 10^11 or more gives eleven.
    int n = 1;
    for (const auto& m : moveCoins)
        if (getGold >= m) ++n;
    return n;
}

void CoinMoverController::StartCoin(const BigInteger& getGold) {
    int n = coinCount(getGold);
    for (int i = 0; i < n && i < static_cast<int>(coins.size()); ++i)
        if (coins[i]) coins[i]->CoinMove();
}

// ---- effect_slash ----
void effect_slash::awake() {
    // The clip drives the rest of the effect through these names, so they must match the events
    // set in the animation.
    if (auto* anim = node().getComponent<AnimationPlayer>()) {
        anim->eventHandlers["startEffect_hit"] = [this] { startEffect_hit(); };
        anim->eventHandlers["endEffect"] = [this] { endEffect(); };
        anim->eventHandlers["endEffect_Hit"] = [this] { endEffect_Hit(); };
    }
}

void effect_slash::startEffect() {
    node().setActive(true);
    if (auto* anim = node().getComponent<AnimationPlayer>()) {
        anim->play("effect_slash");
    } else {
        // Without a player no event would ever call endEffect, and the monster would not get its
        // damage.
        endEffect();  // no animation: deliver the hit at once
    }
}

void effect_slash::startEffect_hit() {
    // The separate hit picture is optional; the damage does not depend on it, as endEffect
    // delivers that.
    if (!hit) return;
    hit->node().setActive(true);
    if (auto* anim = hit->node().getComponent<AnimationPlayer>()) anim->play("hit_effect");
}

void effect_slash::endEffect() {
    node().setActive(false);
    if (monster) monster->HitEffectComplete(damage, role);
}

void effect_slash::endEffect_Hit() { node().setActive(false); }

// ---- TextLocalize ----
void TextLocalize::awake() {
    auto* t = node().getComponent<Text>();
    if (!t) return;
    std::string lang = engine().system().language();
    // In any other language the text set in the scene stays.
    if (lang == "en")
        t->text = eng;
    else if (lang == "ja")
        t->text = jpn;
}

// ---- starFxController ----
void starFxController::start() {
    for (std::size_t i = 0; i < starFX.size() && i < 3; ++i)
        if (starFX[i]) starFX[i]->setActive(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void starFxController::restart() { start(); }

// Shows one star per delay and then waits one more before ending. With ea 3 the stars come at 1, 2
// and 3 delays, and isEnd is set at 4.
void starFxController::update(float dt) {
    if (isEnd) return;
    currentDelay -= dt;
    if (currentDelay > 0) return;
    if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
        return;
    }
    currentDelay = delay;
    // A missing star still counts as a step, so the timing stays the same when the list is shorter
    // than ea.
    if (currentEa < static_cast<int>(starFX.size()) && starFX[currentEa])
        starFX[currentEa]->setActive(true);
    ++currentEa;
}

// ---- vfxController ----
void vfxController::start() {
    currentStarImage = 0;
    currentStarFx = 0;
    currentLevel = 3;
    currentBgFx = 1;
}

// Replaces the effects on screen with the current selection: removes every node tagged "Effects",
// then creates the background and the stars.
void vfxController::PlayStarFX() {
    for (Node* r : engine().roots()) {
        std::vector<Node*> stack{r};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->tag == "Effects") n->destroy();
            // The children are read after destroy() was called on their parent, so this walk needs
            // the node to stay readable until then.
            for (auto& c : n->children()) stack.push_back(c.get());
        }
    }
    // Index 0 stands for no background, so the first prefab in the list is not used.
    if (currentBgFx != 0 && currentBgFx < static_cast<int>(bgFxPrefabs.size()))
        engine().instantiate(bgFxPrefabs[currentBgFx]);
    if (currentStarImage >= 0 && currentStarImage < 5) {
        auto& list = starFxPrefabs[currentStarImage];
        if (currentStarFx >= 0 && currentStarFx < static_cast<int>(list.size()))
            engine().instantiate(list[currentStarFx]);
    }
    // The star component is looked up in the scene, so this has to follow the instantiation above.
    if (auto* star = engine().findComponent<starFxController>()) star->ea = currentLevel;
}

// Like the other three setters, it stores the choice and rebuilds all the effects, not just the
// part that changed.
void vfxController::ChangedStarImage(int i) {
    currentStarImage = i;
    PlayStarFX();
}
void vfxController::ChangedStarFX(int i) {
    currentStarFx = i;
    PlayStarFX();
}
void vfxController::ChangedLevel(int i) {
    currentLevel = i;
    PlayStarFX();
}
void vfxController::ChangedBgFx(int i) {
    currentBgFx = i;
    PlayStarFX();
}

// ---- BpLabel ----
void BpLabel::start() {
    if (!main) main = GameMain::find(engine());
    auto* t = node().getComponent<Text>();
    if (!main || !main->data || !t) return;
    // The second callback holds the Text pointer itself, so the label must live as long as the
    // observation.
    bp_.observe(
        engine(), [this] { return main->data->bp; },
        [t](const int& v) { t->text = std::to_string(v); });
}
