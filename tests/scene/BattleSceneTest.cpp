#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "SceneFixture.h"
#include "core/DiceRollView.h"
#include "rewards/DimensionReset.h"
#include "rewards/TreasureChest.h"
#include "services/AudioManager.h"

namespace {

int stepUntil(SceneGame& g, const std::function<bool()>& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return i;
        g.game.stepFrames(1);
    }
    return -1;
}

}  // namespace

// The builder fills every widget the battle, the chest meter and the dimension meter draw on.
TEST(BattleScene, TheBuilderFillsEveryWidgetOfTheBattleScreen) {
    SceneGame g;
    g.enterBattle();
    Node* canvas = g.game.node("Canvas");
    const BattleView& v = canvas->getComponent<DiceRollView>()->view;
    for (const Image* i : v.dice_image) EXPECT_NE(i, nullptr);
    for (const Text* t : v.dice_multi_text) EXPECT_NE(t, nullptr);
    for (const std::string& s : v.dice_sprite) EXPECT_FALSE(s.empty());
    EXPECT_FALSE(v.dice_sprite_null.empty());
    EXPECT_NE(v.txtDmg, nullptr);
    EXPECT_NE(v.txtTotalDmg, nullptr);
    EXPECT_NE(v.textRole, nullptr);
    EXPECT_NE(v.RollSlider, nullptr);
    const auto* chest = canvas->getComponent<TreasureChest>();
    for (const void* w :
         {static_cast<const void*>(chest->ChestSlider), static_cast<const void*>(chest->chestNum),
          static_cast<const void*>(chest->fevertext), static_cast<const void*>(chest->fevercount),
          static_cast<const void*>(chest->particle_gold),
          static_cast<const void*>(chest->particle_damage),
          static_cast<const void*>(chest->particle_star)})
        EXPECT_NE(w, nullptr);
    const auto* dim = canvas->getComponent<DimensionReset>();
    for (const void* w :
         {static_cast<const void*>(dim->dim_text), static_cast<const void*>(dim->DimengeonSlider),
          static_cast<const void*>(dim->NextDimengeonText),
          static_cast<const void*>(dim->NextDimengeonButton),
          static_cast<const void*>(dim->DimengeonResetAlert)})
        EXPECT_NE(w, nullptr);
}

TEST(BattleScene, FirstStartPlaysTenMinutesAndTheSavedNumbersAgree) {
    SceneGame g;
    g.enterBattle();
    g.data().AutoNextStage = true;
    g.game.stepSeconds(600);
    UserData& d = g.data();
    EXPECT_GE(d.totalDestroyMonster, 5);  // the starting die alone, nothing bought
    EXPECT_GT(d.stage, 3);
    EXPECT_EQ(d.stage, d.stageMax);
    EXPECT_EQ(d.gold, d.totalGold);  // nothing was bought
    const auto& list = g.monster().destroyMonster->DestroyList;
    EXPECT_EQ(std::accumulate(list.begin(), list.end(), 0), d.totalDestroyMonster);

    g.game.engine().applicationQuit();
    SaveStore store(g.game.dataDir(), g.cipher(), &g.game.log());
    UserData saved(&store);
    saved.LoadUserData();
    EXPECT_EQ(saved.gold, d.gold);
    EXPECT_EQ(saved.totalGold, d.totalGold);
    EXPECT_EQ(saved.totalDestroyMonster, d.totalDestroyMonster);
    EXPECT_EQ(saved.stage, d.stage);
    EXPECT_NE(saved.LastLoginDate, DateTime::MinValue());  // the quit time is stored
    DestroyMonster kills(&store, 182);
    kills.LoadDestroyList();
    EXPECT_EQ(kills.DestroyList, list);
}

TEST(BattleScene, ATapDuringTheBounceChangesNothing) {
    SceneGame g;
    g.enterBattle();
    ASSERT_FALSE(g.main().isEvent());
    int poyo = g.sounds("poyo");
    g.game.tap("Canvas/Roll");
    g.game.stepFrames(2);
    EXPECT_TRUE(g.main().isRollStart);
    EXPECT_EQ(g.data().HandRoll, 1);
    g.game.tap("Canvas/Roll");
    g.game.tap("Canvas/MonsterArea/Tap");
    g.game.stepFrames(2);
    EXPECT_EQ(g.data().HandRoll, 1);
    EXPECT_EQ(g.sounds("poyo"), poyo + 1);
}

TEST(BattleScene, StageButtonsAreRefusedWhereTheyMustBe) {
    SceneGame g;
    g.enterBattle();
    Monster& m = g.monster();
    // Stage 1, previous: the sound plays, nothing moves.
    int button = g.sounds("button");
    g.game.tap("Canvas/PrevStage");
    g.game.stepFrames(1);
    EXPECT_EQ(g.data().stage, 1);
    EXPECT_EQ(g.sounds("button"), button + 1);
    // Next before the first defeat.
    g.game.tap("Canvas/NextStage");
    g.game.stepFrames(1);
    EXPECT_EQ(g.data().stage, 1);
    // Defeat once, then next works.
    ASSERT_GE(stepUntil(g, [&] { return g.data().totalDestroyMonster >= 1 && !m.isDamage; }), 0);
    ASSERT_GE(stepUntil(g, [&] { return !g.main().isRollStart && !m.isDamage; }), 0);
    g.game.tap("Canvas/NextStage");
    g.game.stepFrames(1);
    EXPECT_EQ(g.data().stage, 2);
    // During a roll and during a hit the buttons do nothing, not even the sound.
    g.main().RollCounter = -100;  // no roll of the timer's own from here on
    ASSERT_GE(stepUntil(g, [&] { return !g.main().isRollStart && !m.isDamage; }), 0);
    g.main().isRollStart = true;
    button = g.sounds("button");
    m.PressStageMoveButton(-1);
    g.main().isRollStart = false;
    m.isDamage = true;
    m.PressStageMoveButton(-1);
    m.isDamage = false;
    g.game.stepFrames(1);
    EXPECT_EQ(g.data().stage, 2);
    EXPECT_EQ(g.sounds("button"), button);
    // Back and forth works after the first defeat.
    ASSERT_FALSE(g.main().isRollStart || m.isDamage);
    m.PressStageMoveButton(-1);
    EXPECT_EQ(g.data().stage, 1);
    m.PressStageMoveButton(1);
    EXPECT_EQ(g.data().stage, 2);
}

TEST(BattleScene, AHitWhileTheMonsterDiesDoesNotPayTwice) {
    SceneGame g;
    g.enterBattle();
    Monster& m = g.monster();
    BattleHold hold = g.main().holdBattle();  // hold the roll timer so only our hits land
    g.game.stepFrames(1);
    BigInteger before = g.data().gold;
    const int deaths = g.sounds("monster_dead");
    m.isDamage = true;
    m.HitEffectComplete(m.hp, Hand::none);
    m.HitEffectComplete(BigInteger(5), Hand::OnePair);  // arrives while dying
    g.game.stepSeconds(0.2);
    m.HitEffectComplete(BigInteger(5), Hand::OnePair);  // and another half way through the fade
    hold.release();
    g.main().RollCounter = -100;  // no roll of its own for a while
    g.game.stepSeconds(1.0);
    EXPECT_EQ(g.sounds("monster_dead"), deaths + 1);  // one death, not restarted by each hit
    EXPECT_EQ(m.defeatsPaid(), 1);
    EXPECT_EQ(g.data().totalDestroyMonster, 1);
    EXPECT_EQ(g.data().gold - before, g.data().totalGold);
    EXPECT_EQ(m.hp, m.hp_max);  // the next monster came with full HP
    EXPECT_FALSE(m.isDamage);
}

TEST(BattleScene, AHitLeavingExactlyZeroHpDefeats) {
    SceneGame g;
    g.enterBattle();
    Monster& m = g.monster();
    g.main().RollCounter = -100;
    m.isDamage = true;
    m.HitEffectComplete(m.hp, Hand::none);
    g.game.stepSeconds(0.6);
    EXPECT_EQ(g.data().totalDestroyMonster, 1);
}

TEST(BattleScene, WhileATutorialShowsTheRollTimerStandsStill) {
    SceneGame g;
    g.enterBattle(false);
    ASSERT_NE(g.game.node("TutorialCanvas"), nullptr);
    EXPECT_TRUE(g.main().isEvent());
    float counter = g.main().RollCounter;
    g.game.stepSeconds(10);
    EXPECT_EQ(g.main().RollCounter, counter);
    EXPECT_EQ(g.data().totalDestroyMonster, 0);
    g.game.tap("TutorialCanvas/Panel/Close");
    g.game.stepSeconds(1);
    EXPECT_FALSE(g.main().isEvent());
    EXPECT_GT(g.main().RollCounter, counter);

    // A hold whose screen went without letting go never stands the battle still for good.
    g.main().ShowTutorial();
    g.game.stepFrames(2);
    ASSERT_TRUE(g.main().isEvent());
    g.game.node("TutorialCanvas")->destroy();
    g.game.stepSeconds(1.5);
    EXPECT_FALSE(g.main().isEvent());
    const int defeats = g.data().totalDestroyMonster;
    g.game.stepSeconds(40);
    EXPECT_GT(g.data().totalDestroyMonster, defeats);
}

TEST(BattleScene, PauseSavesThePlayerRecord) {
    SceneGame g;
    g.enterBattle();
    g.data().gold = BigInteger::Parse("123456789012345678901234567890");
    g.game.engine().applicationPause(true);
    EXPECT_TRUE(g.game.log().contains("Pause()"));
    SaveStore store(g.game.dataDir(), g.cipher(), &g.game.log());
    UserData saved(&store);
    saved.LoadUserData();
    EXPECT_EQ(saved.gold.toString(), "123456789012345678901234567890");
}

TEST(BattleScene, FirstRunGoldOfTheShopIsPaidOnce) {
    SceneGame g([](SaveStore& s) {
        UserData u(&s);
        u.BPShopLv[4] = 2;
        u.SaveUserData();
    });
    g.enterBattle();
    EXPECT_EQ(g.data().gold, BigInteger(200));
    EXPECT_FALSE(g.data().first);
}

TEST(Sound, TheSameMusicIsNotRestartedAndNineEffectsAtMost) {
    SceneGame g;
    g.enterBattle();
    auto* audio = AudioManager::Instance(g.game.engine());
    ASSERT_NE(audio, nullptr);
    audio->PlayBGM("5");
    int starts = g.sounds("5");
    audio->PlayBGM("5");
    audio->PlayBGM("5");
    EXPECT_EQ(g.sounds("5"), starts);
    EXPECT_EQ(audio->currentBGM(), "5");

    BattleHold hold = g.main().holdBattle();  // keep the battle quiet
    g.game.stepSeconds(3);
    int before = g.sounds("attack6");
    for (int i = 0; i < 10; ++i) audio->PlaySE("attack6");
    g.game.stepFrames(1);
    EXPECT_EQ(g.sounds("attack6") - before, 9);
}

TEST(Sound, PurchaseAndRewardRepeatsAreMergedOrSofter) {
    SceneGame g;
    g.enterBattle();
    const BattleHold quiet = g.main().holdBattle();  // keep the battle quiet
    g.game.stepSeconds(3);
    auto* audio = AudioManager::Instance(g.game.engine());
    ASSERT_NE(audio, nullptr);
    const HeadlessAudio& dev = g.game.audio();
    constexpr float kDropped = -1, kFull = 1, kSoft = AudioManager::kRepeatQuietGain;
    struct Step {
        double wait;  // seconds before the request
        const char* name;
        float volume;  // of its start, or kDropped
    };
    const Step steps[] = {
        {0, "lvup", kFull},            // the first purchase of a spree
        {0, "lvup", kDropped},         // the next frame: the same sound again
        {0.2, "lvup", kSoft},          // a spree goes on softly
        {0, "GetAchievment", kSoft},   // a reward with it is heard, softly
        {0, "button", kFull},          // other effects are never touched
        {0.05, "attack1", kFull},      //
        {0.05, "attack1", kFull},      //
        {1.0, "lvup", kSoft},          // still within the spree's window
        {1.6, "lvup", kFull},          // a pause ends the spree
        {0.1, "GetAchievment", kSoft}  // a different sound is never dropped
    };
    int i = 0;
    for (const Step& s : steps) {
        if (s.wait > 0) g.game.stepSeconds(s.wait);
        const int before = g.sounds(s.name);
        audio->PlaySE(s.name);
        g.game.stepFrames(1);
        SCOPED_TRACE(testing::Message() << "step " << i++ << " " << s.name);
        if (s.volume == kDropped) {
            EXPECT_EQ(g.sounds(s.name), before);
            continue;
        }
        ASSERT_EQ(g.sounds(s.name), before + 1);
        auto last = std::find_if(dev.played().rbegin(), dev.played().rend(),
                                 [&](const HeadlessAudio::Played& p) { return p.name == s.name; });
        ASSERT_NE(last, dev.played().rend());
        EXPECT_FLOAT_EQ(dev.volume(last->channel), s.volume);
    }
}

TEST(Sound, EffectsOffMeansNoSoundAndNoLogLine) {
    SceneGame g;
    g.enterBattle();
    auto* audio = AudioManager::Instance(g.game.engine());
    g.data().PlaySe = false;
    audio->PlaySE("no-such-clip");
    audio->PlaySE("button");
    g.game.stepFrames(1);
    EXPECT_FALSE(g.game.log().contains("no-such-clipという名前のSEがありません"));
    g.data().PlaySe = true;
    audio->PlaySE("no-such-clip");
    EXPECT_TRUE(g.game.log().contains("no-such-clipという名前のSEがありません"));
}

TEST(Sound, MusicSwitchedOffLeavesWhatPlays) {
    SceneGame g;
    g.enterBattle();
    auto* audio = AudioManager::Instance(g.game.engine());
    audio->PlayBGM("3");
    g.data().PlayBgm = false;
    audio->PlayBGM("4");
    EXPECT_EQ(audio->currentBGM(), "3");
    audio->StopBGM();
    EXPECT_EQ(audio->currentBGM(), "");
}

TEST(Sound, AChangeOfTrackCrossFadesAndAStartFromSilenceDoesNot) {
    SceneGame g;
    g.enterBattle();
    auto* audio = AudioManager::Instance(g.game.engine());
    audio->StopBGM();
    audio->PlayBGM("3");
    EXPECT_EQ(g.game.audio().played().back().name, "3");
    EXPECT_EQ(g.game.audio().played().back().fade, 0);
    audio->PlayBGM("GoldRush");
    EXPECT_EQ(g.game.audio().played().back().name, "GoldRush");
    EXPECT_FLOAT_EQ(g.game.audio().played().back().fade, AudioManager::kTrackCrossFadeSeconds);
    EXPECT_EQ(audio->currentBGM(), "GoldRush");
}

TEST(BattleScene, DamagedSaveFilesNeverStopTheGame) {
    HeadlessGame::Config cfg;
    SceneGame g(
        [](SaveStore& s) {
            UserData u(&s);
            u.stage = 7;
            u.stageMax = 7;
            u.gold = 4242;
            u.showTutorial = 2;
            u.SaveUserData();  // a good copy first, so a backup exists
            s.flush();         // (saves within one frame would coalesce into one write)
            u.gold = 4343;
            u.SaveUserData();
        },
        cfg);
    namespace fs = std::filesystem;
    fs::path folder = g.game.dataDir() / "Data";
    // Garbage over the player record, a truncated dice file, an empty defeat list file.
    { std::ofstream(folder / "UserData", std::ios::trunc) << "not base64 at all \x01\x02"; }
    { std::ofstream(folder / "dices", std::ios::trunc) << "QUJD"; }
    { std::ofstream(folder / "DestroyMonster", std::ios::trunc) << ""; }
    g.enterBattle();
    g.game.stepSeconds(10);
    EXPECT_EQ(g.game.engine().activeSceneName(), "MainGame");
    EXPECT_GE(g.data().gold, BigInteger(4242));  // restored from the backup
    EXPECT_EQ(g.data().stageMax, 7);
    EXPECT_EQ(g.main().records().dice->dices.size(), 8u);
    EXPECT_TRUE(g.main().records().dice->dices[0].enable);
    int broken = 0;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".broken-") != std::string::npos) ++broken;
    EXPECT_GE(broken, 2);
}

TEST(BattleScene, TheAutomaticAdvanceSwitchClicksAndIsKeptAtOnce) {
    SceneGame g;
    g.enterBattle();
    for (bool expected : {true, false}) {
        const int clicks = g.sounds("button");
        g.game.tap("Canvas/AutoNext");
        EXPECT_EQ(g.sounds("button"), clicks + 1);
        UserData onDisk(g.main().context->store.get());
        onDisk.LoadUserData();
        EXPECT_EQ(onDisk.AutoNextStage, expected);
    }
}

TEST(BattleScene, TheAutomaticAdvanceSwitchFollowsTheRecordWhoeverChangesIt) {
    SceneGame g;
    g.enterBattle();
    Toggle* battleSwitch = g.game.node("Canvas/AutoNext")->getComponent<Toggle>();
    for (bool on : {true, false, true}) {
        g.data().AutoNextStage = on;  // as the options screen or the automatic player does
        g.game.stepFrames(1);
        EXPECT_EQ(battleSwitch->isOn(), on);
    }
}

// Roll faces from a fixed seed: a table of the first rolls, and every face of a die turns up.
TEST(BattleScene, RollFacesFromAFixedSeed) {
    SceneGame g;
    g.enterBattle();
    GameMain& main = g.main();
    for (Dice& d : main.records().dice->dices) {
        d.enable = true;
        d.lv = 1;
    }
    main.RollCounter = -1e9f;  // no roll of the timer's own
    auto roll = [&] {
        main.RollDice();
        return main.dices;
    };
    main.engine().random().seed(7);
    const std::array<std::array<int, 8>, 4> expected{{
        {5, 6, 1, 6, 1, 1, 2, 2},
        {2, 5, 5, 4, 3, 1, 2, 1},
        {6, 6, 6, 2, 4, 1, 1, 1},
        {1, 2, 3, 2, 5, 2, 2, 1},
    }};
    for (const auto& want : expected) {
        EXPECT_EQ(roll(), want);
    }
    // Over 600 rolls each face of a die shows about a sixth of the time; a multiplier die at
    // its first level shows 1 to AddDiceMulti[0] (2).
    std::array<int, 7> seen{};
    const int top = main.formulas.AddDiceMulti[0];
    for (int r = 0; r < 600; ++r) {
        const auto faces = roll();
        for (int i = 0; i < 5; ++i) ++seen.at(static_cast<std::size_t>(faces[i]));
        for (int i = 5; i < 8; ++i) {
            EXPECT_GE(faces[i], 1);
            EXPECT_LE(faces[i], top);
        }
    }
    EXPECT_EQ(seen[0], 0);
    for (int f = 1; f <= 6; ++f) EXPECT_NEAR(seen[f], 500, 100) << "face " << f;
}

TEST(BattleScene, TheStageArrowAndTheAutoSwitchBreatheUntilANewcomerUsesThem) {
    SceneGame g;
    g.enterBattle();
    Node* arrow = g.game.node("Canvas/NextStage");
    auto biggest = [&](double seconds) {
        float most = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            g.game.stepFrames(1);
            most = std::max(most, arrow->localScale.x);
        }
        return most;
    };
    EXPECT_FLOAT_EQ(biggest(2), 1.0f);  // nothing to teach before stage 2 is open
    g.data().stageMax = 2;
    EXPECT_GT(biggest(2), 1.1f);
    g.game.tap("Canvas/AutoNext");  // the player turns the advance on: the lesson is over
    g.game.stepFrames(1);
    EXPECT_FLOAT_EQ(biggest(2), 1.0f);
    EXPECT_FLOAT_EQ(g.game.node("Canvas/AutoNext")->localScale.x, 1.0f);
}
