// A kill at every file step of the actions that change several records at once. The file-step
// hook copies the data folder at each step (what a process killed there leaves on disk); each
// copy is then opened as the next start opens it. Every copy must load without repair as one
// of the states the game committed (records and backups), and the action's records must
// change in one commit: BP with the achievement flag or the item bought, gold with the die
// level, tickets with the item taken, the defeat list with the player record, an achievement
// with the purchase or the defeat that earned it, the dimension
// with the dice and the equipment, an import with the whole text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "save/CollectionRecords.h"
#include "save/FileOps.h"
#include "save/SaveTransfer.h"

namespace {

namespace fs = std::filesystem;

const char* const kKeys[] = {"UserData", "AchievmentList", "dices",
                             "Equips",   "StoryRead",      "DestroyMonster"};
using Files = std::map<std::string, std::string>;

// The six records and their backups ("" when missing).
Files mainFiles(const fs::path& data) {
    Files out;
    for (const char* k : kKeys) {
        out[k] = fileops::readWhole(data / "Data" / k).value_or("");
        out[std::string(k) + ".bak"] =
            fileops::readWhole(data / "Data" / (std::string(k) + ".bak")).value_or("");
    }
    return out;
}

// The files on disk are those of a commit: the same records, and each backup there that
// commit's backup (the hard reset removes backups one by one after its commit).
bool sameCommit(const Files& now, const Files& c) {
    for (const auto& [name, bytes] : now) {
        const bool backup = name.size() > 4 && name.compare(name.size() - 4, 4, ".bak") == 0;
        if (bytes != c.at(name) && !(backup && bytes.empty())) return false;
    }
    return true;
}

// What the hook saw: a copy of the folder after each step, and the files after each commit.
struct Recorder {
    fs::path data, out;
    std::mutex m;
    std::vector<fs::path> copies;
    std::vector<Files> committed;
};
Recorder* recorder = nullptr;

void onStep(const char* step, const fs::path& path) {
    Recorder* r = recorder;
    if (!r || (path != r->data / "Data" && path.parent_path() != r->data / "Data")) return;
    std::lock_guard lk(r->m);
    const fs::path to = r->out / std::to_string(r->copies.size());
    fs::create_directories(to / "Data");
    std::error_code ec;
    // (Copied without fileops, which would tell this hook again.)
    for (const auto& e : fs::directory_iterator(r->data / "Data", ec))
        fs::copy_file(e.path(), to / "Data" / e.path().filename(), ec);
    r->copies.push_back(to);
    if (std::string(step) == "remove" && path.filename() == "group.journal")
        r->committed.push_back(mainFiles(r->data));
}

struct Row {
    const char* name;
    std::function<void(SaveStore&)> record;  // the start record
    std::function<void(SceneGame&)> act;
    std::vector<std::string> together;  // records the action changes in one commit
};

void pay(SaveStore& s, const std::function<void(UserData&)>& f) {
    UserData u(&s);
    u.LoadUserData();
    f(u);
    u.SaveUserData();
}

std::vector<Row> rows() {
    const std::string panel = "Canvas/Panels/EquipPanel/";
    std::vector<Row> out;
    out.push_back({"die level bought",
                   [](SaveStore& s) { pay(s, [](UserData& u) { u.gold = 100000; }); },
                   [](SceneGame& g) {
                       g.game.tap("Canvas/DiceButton").stepSeconds(0.6);
                       g.game.tap("Canvas/DicePanel/Row0/Button");
                   },
                   {"UserData", "dices"}});
    out.push_back({"item bought with BP",
                   [](SaveStore& s) {
                       pay(s, [](UserData& u) {
                           u.bp = 100;
                           u.showTutorial5 = 1;
                       });
                   },
                   [panel](SceneGame& g) {
                       g.game.tap("Canvas/MenuBar/EquipMenu/SwordButton").stepFrames(1);
                       g.game.tap(panel + "TabBuy").stepFrames(1);
                       g.game.tap(panel + "Buy/Items/9/sprite").stepSeconds(0.3);
                       g.game.tap(panel + "Buy/BuyDesc/BuyButton").stepFrames(1);
                   },
                   // The first item bought also earns its achievement.
                   {"UserData", "Equips", "AchievmentList"}});
    out.push_back({"drop taken with a ticket",
                   [](SaveStore& s) {
                       pay(s, [](UserData& u) {
                           u.ChestNum = 2;
                           u.showTutorial5 = 1;
                       });
                   },
                   [panel](SceneGame& g) {
                       g.game.tap("Canvas/MenuBar/EquipMenu/SwordButton").stepFrames(1);
                       g.game.tap(panel + "TabDraw").stepFrames(1);
                       std::string card;
                       for (auto& c : g.game.node(panel + "Draw/Box")->children())
                           if (card.empty() && !c->isDestroyed() && c->name.rfind("drop", 0) == 0)
                               card = c->name;
                       g.game.tap(panel + "Draw/Box/" + card + "/button").stepFrames(1);
                   },
                   {"UserData", "Equips"}});
    out.push_back({"defeat earns its achievement",
                   [](SaveStore& s) { pay(s, [](UserData& u) { u.totalDestroyMonster = 49; }); },
                   [](SceneGame& g) {
                       for (int i = 0; i < 60 * 60 && g.data().totalDestroyMonster == 49; ++i)
                           g.game.stepFrames(1);
                   },
                   {"UserData", "DestroyMonster", "AchievmentList"}});
    out.push_back({"achievement paid",
                   {},
                   [](SceneGame& g) {
                       g.data().stageMax = 10;
                       g.game.stepFrames(2);
                   },
                   {"UserData", "AchievmentList"}});
    out.push_back({"defeat paid",
                   {},
                   [](SceneGame& g) {
                       const int before = g.data().totalDestroyMonster;
                       for (int i = 0; i < 60 * 60 && g.data().totalDestroyMonster == before; ++i)
                           g.game.stepFrames(1);
                   },
                   {"UserData", "DestroyMonster"}});
    out.push_back({"dimension reset",
                   [](SaveStore& s) {
                       DiceData d(&s);
                       d.LoadDiceData();
                       d.dices[0].lv = 40;
                       d.SaveDiceData(d);
                       EquipData e(&s);
                       e.LoadEquips();
                       e.Equips[3].status = 1;
                       e.SaveEquips(e);
                   },
                   [](SceneGame& g) {
                       g.data().dim_val = 150;  // the meter full
                       g.main().DimengeonReset();
                       g.game.stepSeconds(1.5);
                   },
                   {"UserData", "dices", "Equips"}});
    out.push_back({"hard reset",
                   [](SaveStore& s) {
                       pay(s, [](UserData& u) {
                           u.gold = 5000;
                           u.stageMax = 30;
                       });
                       DiceData d(&s);
                       d.LoadDiceData();
                       d.dices[1].lv = 12;
                       d.SaveDiceData(d);
                       EquipData e(&s);
                       e.LoadEquips();
                       e.Equips[4].status = 2;
                       e.SaveEquips(e);
                   },
                   [](SceneGame& g) {
                       g.main().HardReset();
                       g.game.stepSeconds(1.5);
                   },
                   {"UserData", "dices", "Equips"}});
    out.push_back({"import",
                   {},
                   [](SceneGame& g) {
                       // A text from another game further on: its gold, dice and items.
                       const fs::path dir = g.game.dataDir().string() + "-other";
                       fs::remove_all(dir);
                       SaveStore s(dir, g.cipher(), nullptr, SaveStore::Writes::Inline);
                       pay(s, [](UserData& u) {
                           u.gold = 777777;
                           u.stage = 9;
                       });
                       DiceData d(&s);
                       d.LoadDiceData();
                       d.dices[2].lv = 33;
                       d.SaveDiceData(d);
                       EquipData e(&s);
                       e.LoadEquips();
                       e.Equips[5].status = 2;
                       e.SaveEquips(e);
                       AchievmentData(&s, 50).LoadAchievment();
                       StoryData(&s).LoadStoryRead();
                       DestroyMonster(&s, 0).LoadDestroyList();
                       const std::string text = savetransfer::exportText(s);
                       const savetransfer::Result done =
                           savetransfer::importText(*gameContext(g.game.engine())->store, text);
                       EXPECT_TRUE(done.ok) << done.message;
                       fs::remove_all(dir);
                   },
                   {"UserData", "dices", "Equips"}});
    return out;
}

TEST(GroupKill, EveryFileStepOfEveryActionLeavesRecordsThatAgree) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        SceneGame g(row.record);
        g.enterBattle();
        g.game.stepSeconds(3);  // the day's login bonus and whatever the start saves
        SaveStore& store = *gameContext(g.game.engine())->store;
        ASSERT_TRUE(store.flush());

        Recorder r;
        r.data = g.game.dataDir();
        r.out = g.game.dataDir().string() + "-steps";
        fs::remove_all(r.out);
        r.committed.push_back(mainFiles(r.data));
        {
            // Stops recording however the action ends (a failed tap throws).
            struct Recording {
                explicit Recording(Recorder* rec) {
                    recorder = rec;
                    fileops::observeSteps(onStep);
                }
                ~Recording() {
                    fileops::observeSteps(nullptr);
                    recorder = nullptr;
                }
            } recording(&r);
            row.act(g);
            store.flush();
        }
        const Files after = mainFiles(r.data);

        // The first commit that changed one of the action's records changed all of them.
        const Files& before = r.committed.front();
        bool changed = false;
        for (std::size_t c = 1; c < r.committed.size() && !changed; ++c) {
            int moved = 0;
            for (const std::string& k : row.together) moved += r.committed[c][k] != before.at(k);
            changed = moved > 0;
            if (changed) EXPECT_EQ(moved, static_cast<int>(row.together.size())) << "commit " << c;
        }
        EXPECT_TRUE(changed) << "the action changed nothing";
        for (const std::string& k : row.together)
            EXPECT_TRUE(after.at(k) != before.at(k)) << k << " did not change";

        int agree = 0;
        for (std::size_t i = 0; i < r.copies.size(); ++i) {
            SCOPED_TRACE("kill after step " + std::to_string(i));
            {
                // The next start: an interrupted group finished or dropped, every record read.
                Log quiet;
                quiet.setEcho(false);
                SaveStore next(r.copies[i], g.cipher(), &quiet, SaveStore::Writes::Inline);
                UserData(&next).LoadUserData();
                AchievmentData(&next, 50).LoadAchievment();
                DiceData(&next).LoadDiceData();
                EquipData(&next).LoadEquips();
                StoryData(&next).LoadStoryRead();
                DestroyMonster(&next, 0).LoadDestroyList();
                EXPECT_TRUE(next.takeRepairs().empty());
            }
            const Files now = mainFiles(r.copies[i]);
            bool known = false;
            for (const Files& c : r.committed) known = known || sameCommit(now, c);
            EXPECT_TRUE(known) << "the records on disk are no state the game committed";
            agree += known;
            for (const auto& e : fs::directory_iterator(r.copies[i] / "Data")) {
                const std::string n = e.path().filename().string();
                EXPECT_TRUE(e.path().extension() != ".tmp" && n != "group.journal")
                    << "left behind: " << n;
            }
        }
        std::printf("kills at file steps, %s: %d of %zu agree (%zu commits)\n", row.name, agree,
                    r.copies.size(), r.committed.size() - 1);
        EXPECT_GT(r.copies.size(), 4u);
        fs::remove_all(r.out);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
