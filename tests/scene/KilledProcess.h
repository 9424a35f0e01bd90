// The save files as a killed process leaves them: no pause or quit hook runs and nothing is
// flushed that the game had not already handed to the save store. The store's writer only
// finishes the writes it was given (they are on their way to the disk); then the data folder
// is copied while the game is still alive, and the copy is read with a fresh store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "save/CollectionRecords.h"

class KilledSnapshot {
public:
    explicit KilledSnapshot(SceneGame& g) : dir_(g.game.dataDir().string() + "-killed") {
        namespace fs = std::filesystem;
        gameContext(g.game.engine())->store->flush();  // only what was already asked for
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(g.game.dataDir() / "Data", dir_ / "Data", fs::copy_options::recursive);
        store_ = std::make_unique<SaveStore>(dir_, g.cipher(), &g.game.log());
    }
    ~KilledSnapshot() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    KilledSnapshot(const KilledSnapshot&) = delete;
    KilledSnapshot& operator=(const KilledSnapshot&) = delete;

    UserData user() {
        UserData u(store_.get());
        u.LoadUserData();
        return u;
    }
    DiceData dice() {
        DiceData d(store_.get());
        d.LoadDiceData();
        return d;
    }
    std::vector<int> defeats() {
        DestroyMonster m(store_.get(), 0);
        m.LoadDestroyList();
        return m.DestroyList;
    }
    AchievmentData achievments() {
        AchievmentData a(store_.get(), 0);
        a.LoadAchievment();
        return a;
    }
    EquipData equips() {
        EquipData e(store_.get());
        e.LoadEquips();
        return e;
    }
    StoryData story() {
        StoryData s(store_.get());
        s.LoadStoryRead();
        return s;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<SaveStore> store_;
};
