/*
 * Fills the pages of the monster book from the monster list and the battle's records. Opening and
 * paging set index and then call ReadMonster, which rewrites the picture and the labels. While a
 * page is open, a subscription made in start refreshes only its defeat count, using the same sum
 * as ReadMonster.
 */
#include "rewards/monsterBook.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "core/GameMain.h"
#include "core/MasterData.h"
#include "core/Monster.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "services/Audio.h"
#include "services/AudioManager.h"

namespace {
void setText(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void monsterBook::awake() {
    if (!main) main = GameMain::find(engine());
    if (main) records = main->records();
}

void monsterBook::start() {
    if (GameMain* m = GameMain::find(engine())) {
        main = m;
        monster = m->records().monster;
        if (!mon) mon = m->mon_object;
        defeats_ = m->events().subscribe<DefeatPaid>([this](const DefeatPaid& d) {
            // Both sides are reduced by the cycle, so a defeat at position 185 refreshes the page
            // of entry 3 on any lap.
            if (!isOpen() || !records.data || d.monster % kCycle != index % kCycle) return;
            // Unreached pages keep the "0" that ReadMonster gave them.
            if (index % kCycle < records.data->stageMax)
                setText(monNum, std::to_string(defeatCount(d.monster % kCycle)));
        });
    }
    index = 0;
}

void monsterBook::OpenBook() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    // The stage counts from 1 and the pages from 0, so stage 5 opens index 4; the maximum keeps a
    // stage of 0 from giving a negative index.
    index = records.data ? std::max(0, records.data->stage - 1) : 0;
    ReadMonster();
    open();
}

void monsterBook::Close() {
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    close();
}

void monsterBook::moveBeforeBook() {
    if (index == 0) return;
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    --index;
    ReadMonster();
}

void monsterBook::moveAfterBook() {
    int entries = monster ? static_cast<int>(monster->monsters.size()) : 0;
    // With a full list of 182 entries this never holds and paging runs on into the next lap; a
    // list of 100 stops at position 100, one page past its last monster.
    if (index % kCycle >= entries) return;
    AudioManager::Play(engine(), AUDIO::SE_BUTTON);
    ++index;
    ReadMonster();
}

int monsterBook::defeatCount(int e) const {
    if (!mon || !mon->destroyMonster) return 0;
    const std::vector<int>& list = mon->destroyMonster->DestroyList;
    int count = 0;
    // For e = 3 this adds positions 3, 185, 367 and so on while the list reaches that far.
    for (std::size_t k = static_cast<std::size_t>(e); k < list.size(); k += kCycle)
        count += list[k];
    return count;
}

void monsterBook::ReadMonster() {
    if (!records.data || !monster) return;
    int e = index % kCycle;
    // A shorter list than the cycle leaves pages without a monster: they show as unreached.
    const MonsterEntry* entry =
        e < static_cast<int>(monster->monsters.size()) ? &monster->monsters[e] : nullptr;
    if (image) {
        image->setPicture(entry ? entry->sprite : "");
        image->setNativeSize();
        Vec2& size = image->node().size;
        // Pictures come in several resolutions: fit the longest side to the page's frame.
        float longest = std::max(size.x, size.y);
        // A 680 by 170 picture with a limit of 340 becomes 340 by 85, and smaller pictures are
        // enlarged; the test avoids dividing by zero when there is no picture size.
        if (longest > 0 && maxPictureSize > 0) {
            size.x *= maxPictureSize / longest;
            size.y *= maxPictureSize / longest;
        }
    }
    int stageNumber = (entry ? entry->id : e) + 1;
    if (!entry || e >= records.data->stageMax) {
        if (image) image->color = Color::black();
        setText(monName, "???");
        setText(monStage, std::to_string(stageNumber));
        setText(monNum, "0");
        setText(monHP, "0");
        setText(monGold, "0");
        setText(monInfo, "???");
        return;
    }
    if (image) image->color = Color::white();
    setText(monName, entry->monName);
    setText(monStage, std::to_string(stageNumber));
    setText(monNum, std::to_string(defeatCount(e)));
    setText(monHP, main->getDigit(main->getMonsterHP(e), 0));
    setText(monGold, main->getDigit(main->getMonsterGold(e), 0));
    setText(monInfo, entry->info);
}
