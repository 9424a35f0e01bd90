/*
 * Shows one tutorial page at a time over a held battle. Waking takes the records and the hold,
 * start shows the first page, and closing stores the seen mark, saves it and releases the hold.
 * Arrows on the pages get their pulse through the tutorial they point to.
 */
#include "story/tutorial.h"

#include "core/GameMain.h"
#include "platform/Engine.h"
#include "services/Audio.h"
#include "services/AudioManager.h"
#include "ui/Pulse.h"

void tutorial::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
    main = GameMain::find(engine());
    if (main) hold = main->holdBattle();
}

void tutorial::start() {
    if (!main) main = GameMain::find(engine());
    count = 0;
    for (std::size_t i = 0; i < desc.size(); ++i)
        if (desc[i]) desc[i]->setActive(i == 0);
    // A move by 0 plays no sound but sets both buttons for the first page.
    MoveDesc(0);
}

void tutorial::MoveDesc(int arg) {
    if (arg != 0) AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    int pages = static_cast<int>(desc.size());
    int n = count + arg;
    // A step past either end changes no page. This also covers an empty list, where desc[count]
    // would be out of range.
    if (n < 0 || n >= pages) return;
    if (desc[count]) desc[count]->setActive(false);
    if (desc[n]) desc[n]->setActive(true);
    count = n;
    if (btnForward) btnForward->setActive(n != 0);
    // With 3 pages, n = 2 gives 2 < 2, so the last page hides btnNext.
    if (btnNext) btnNext->setActive(n < pages - 1);
}

void tutorial::btnClose() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    engine().tweens().killUnder(&node());
    if (!main) main = GameMain::find(engine());
    if (records.data) {
        records.data->showTutorial = 2;
        records.data->SaveUserData();
    }
    node().destroy();
    hold.release();
}

void tutorial::ArrowAnimation(Node* g) {
    if (!g) return;
    startPulse(engine(), *g, 1.4f, 1.0f, Ease::Default, Ease::Default);
}

void tutorial_arrow::start() {
    if (tutorial_) tutorial_->ArrowAnimation(&node());
}
