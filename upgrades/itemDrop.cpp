#include "upgrades/itemDrop.h"

#include <algorithm>

#include "core/GameMain.h"
#include "platform/Engine.h"

void itemDrop::MakeDrop() {
    offers.clear();
    if (!main || !main->equip) {
        count = 0;
        return;
    }
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(main->equip->Equips.size()); ++i)
        if (main->equip->Equips[i].status == 0) free.push_back(i);
    // Fisher-Yates with the engine's seeded source, then keep the first three.
    for (int i = static_cast<int>(free.size()) - 1; i > 0; --i)
        std::swap(free[i], free[engine().random().range(0, i + 1)]);
    for (int i = 0; i < 3 && i < static_cast<int>(free.size()); ++i) offers.push_back(free[i]);
    count = static_cast<int>(offers.size());
}
