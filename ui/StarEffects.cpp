/*
 * One component shows star nodes one by one on a countdown; the other swaps effect templates in
 * the scene. Each selector change stores its index and runs PlayStarFX, which clears the nodes
 * tagged "Effects", instantiates the chosen templates if their indexes are in range, and passes
 * the level on as the number of stars.
 */
#include "ui/StarEffects.h"

#include "platform/Engine.h"

void starFxController::start() {
    for (std::size_t i = 0; i < starFX.size() && i < 3; ++i)
        if (starFX[i]) starFX[i]->setActive(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

void starFxController::restart() { start(); }

void starFxController::update(float dt) {
    if (isEnd) return;
    currentDelay -= dt;
    if (currentDelay > 0) return;
    // With ea 3 and delay 0.3 the stars come at about 0.3, 0.6 and 0.9 seconds, and the sequence
    // ends one delay later, at about 1.2.
    if (currentEa == ea) {
        isEnd = true;
        currentEa = 0;
        currentDelay = delay;
        return;
    }
    currentDelay = delay;
    if (currentEa < static_cast<int>(starFX.size()) && starFX[currentEa])
        starFX[currentEa]->setActive(true);
    // Counts empty or missing slots too, so a gap costs one delay but the sequence still reaches
    // ea.
    ++currentEa;
}

void vfxController::start() {
    currentStarImage = 0;
    currentStarFx = 0;
    currentLevel = 3;
    currentBgFx = 1;
}

void vfxController::PlayStarFX() {
    for (Node* r : engine().roots()) {
        std::vector<Node*> stack{r};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->tag == "Effects") n->destroy();
            for (auto& c : n->children()) stack.push_back(c.get());
        }
    }
    // Index 0 means no background effect, so the first entry of the list is not used here.
    if (currentBgFx != 0 && currentBgFx < static_cast<int>(bgFxPrefabs.size()))
        engine().instantiate(bgFxPrefabs[currentBgFx]);
    if (currentStarImage >= 0 && currentStarImage < 5) {
        auto& list = starFxPrefabs[currentStarImage];
        if (currentStarFx >= 0 && currentStarFx < static_cast<int>(list.size()))
            engine().instantiate(list[currentStarFx]);
    }
    if (auto* star = engine().findComponent<starFxController>()) star->ea = currentLevel;
}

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
