#include <gtest/gtest.h>

#include "StoryTestFixture.h"
#include "platform/Widgets.h"
#include "story/ending.h"

namespace {
const char* kTalk =
    "5,1,lulu_normal,あいう,talk\n"
    "5,2,,えお,\n"
    "5,3,,,fade\n"
    "5,4,,かき,talk\n";
}  // namespace

TEST(StoryEvent, TapsCompleteTypingFirstAndThenMoveOn) {
    StoryGame s(kTalk);
    s.g.main().EventStart(5);
    EXPECT_TRUE(s.g.main().isEvent());
    s.g.game.stepFrames(2);
    s.tap();  // still opening: nothing is read twice
    s.g.game.tap("EventCanvas/Back");
    s.g.game.stepSeconds(0.8);
    Story& st = *s.story();
    EXPECT_EQ(st.count, 1);
    ASSERT_TRUE(st.eventmessage->isShowMsg);
    s.tap();  // while typing: the whole message, no moving on
    EXPECT_EQ(s.shown(), "あいう");
    EXPECT_EQ(st.count, 1);
    s.tap();
    EXPECT_EQ(st.count, 2);
    EXPECT_EQ(st.eventmessage->msg, "えお");
    // The last character is on screen but the tick that ends typing has not come yet.
    while (st.eventmessage->msgCounter < 2) s.g.game.stepFrames(1);
    EXPECT_EQ(s.shown(), "えお");
    s.tap();
    EXPECT_EQ(st.count, 2);
    EXPECT_FALSE(st.eventmessage->isShowMsg);
    EXPECT_GE(s.g.sounds("p"), 2);
}

TEST(StoryEvent, TypingRunsTheSameWithSoundEffectsOff) {
    StoryGame s(kTalk);
    s.g.data().PlaySe = false;
    Story& st = s.start(5);
    s.typeOut();
    EXPECT_EQ(s.shown(), "あいう");
    EXPECT_EQ(s.g.sounds("p"), 0);
    (void)st;
}

TEST(StoryEvent, BackShowsThePreviousEntryAndStepsOverAFade) {
    StoryGame s(kTalk + std::string("6,1,,,fade\n6,2,lulu_smile,X,talk\n"));
    Story& st = s.start(5);
    s.typeOut();
    s.g.game.tap("EventCanvas/Back");  // back on the first message shows it again
    s.g.game.stepFrames(1);
    EXPECT_EQ(st.count, 1);
    EXPECT_EQ(st.eventmessage->msg, "あいう");
    EXPECT_TRUE(st.eventmessage->isShowMsg);
    s.typeOut();
    s.tap();  // "えお"
    s.typeOut();
    s.tap();  // the fade
    EXPECT_TRUE(st.fading());
    s.tap();  // taps during a fade are not taken
    s.g.game.stepSeconds(1.1);
    EXPECT_EQ(st.count, 4);
    EXPECT_EQ(st.eventmessage->msg, "かき");
    s.g.game.tap("EventCanvas/Back");
    EXPECT_EQ(st.count, 2);  // the entry before the fade is on screen again
    EXPECT_EQ(st.eventmessage->msg, "えお");

    // A fade as the first entry: back from the message after it plays the fade again.
    StoryGame t("6,1,,,fade\n6,2,lulu_smile,X,talk\n");
    Story& u = t.start(6);
    t.g.game.stepSeconds(1.1);
    ASSERT_EQ(u.count, 2);
    t.typeOut();
    t.g.game.tap("EventCanvas/Back");
    EXPECT_EQ(u.count, 0);
    EXPECT_TRUE(u.fading());
}

TEST(StoryEvent, SkipDuringTypingOrAFadeEndsTheEventAndSavesItsFlag) {
    for (bool duringFade : {false, true}) {
        StoryGame s(kTalk);
        Story& st = s.start(5);
        if (duringFade) {
            s.tap();
            s.tap();
            s.typeOut();
            s.tap();
            ASSERT_TRUE(st.fading());
        }
        s.g.game.tap("EventCanvas/Skip");
        EXPECT_TRUE(st.finishing());
        EXPECT_FALSE(s.g.main().isEvent());
        EXPECT_TRUE(s.savedFlags().story_reads[5]) << duringFade;
        s.g.game.stepSeconds(1.5);  // the fade cannot finish the event a second time
        EXPECT_TRUE(s.story() && s.story()->hidden());
        s.g.game.stepSeconds(2.1);
        EXPECT_EQ(s.g.game.node("EventCanvas"), nullptr);
        s.g.main().EventStart(5);  // read: nothing starts
        EXPECT_FALSE(s.g.main().isEvent());
    }
}

TEST(StoryEvent, PicturesStayAcrossAFadeAndAnUnknownNameClearsThePicture) {
    StoryGame s("5,1,lulu_normal,A,talk\n5,2,,,fade\n5,3,,B,talk\n5,4,nobody,C,talk\n");
    Story& st = s.start(5);
    ASSERT_TRUE(st.eventChar->enabled);
    EXPECT_EQ(st.eventChar->picture.path, "event/lulu_normal");
    EXPECT_EQ(st.eventChar->node().size.x, st.eventChar->picture.width);
    s.tap();
    s.tap();
    s.g.game.stepSeconds(1.1);
    EXPECT_EQ(st.eventmessage->msg, "B");
    EXPECT_EQ(st.eventChar->picture.path, "event/lulu_normal");
    s.typeOut();
    s.tap();
    EXPECT_FALSE(st.eventChar->enabled);
    EXPECT_EQ(st.eventmessage->msg, "C");
}

TEST(StoryEvent, AFadeNamingAPictureChangesItOnlyWhileTheScreenIsDark) {
    for (const char* type : {"fade", "fade_in"}) {
        SCOPED_TRACE(type);
        StoryGame s(std::string("5,1,lulu_normal,A,talk\n5,2,maou_normal,,") + type +
                    "\n5,3,,B,talk\n");
        Story& st = s.start(5);
        s.typeOut();
        s.tap();  // into the fade
        ASSERT_TRUE(st.fading());
        // The old picture and line stay until the panel covers the screen.
        bool changed = false;
        for (int f = 0; f < 120 && !changed; ++f) {
            s.g.game.stepFrames(1);
            changed = st.eventChar->picture.path != "event/lulu_normal";
            if (!changed) EXPECT_EQ(s.shown(), "A");
        }
        ASSERT_TRUE(changed);
        EXPECT_EQ(st.eventChar->picture.path, "event/maou_normal");
        EXPECT_GE(st.FadePanel->color.a, 0.99f);
        EXPECT_NE(s.shown(), "A");
    }
}

TEST(StoryEvent, AnEventPlaysOnItsOwnStageNotOverTheBattle) {
    for (int id : {5, 11}) {
        SCOPED_TRACE(id);
        StoryGame s(std::to_string(id) + ",1,lulu_normal,A,talk\n");
        Story& st = s.start(id);
        ASSERT_NE(st.bg, nullptr);
        // Opaque, so the battle's labels and buttons never show behind the speaker.
        EXPECT_FLOAT_EQ(st.bg->color.a, 1.0f);
        if (id == 11) {
            EXPECT_EQ(st.bg->color, (Color{0, 0, 0, 1}));
        } else {
            EXPECT_EQ(st.bg->picture.path, s.g.monster().bg_image->picture.path);
        }
    }
}

TEST(StoryEvent, ABgEntryHoldsUntilSkip) {
    StoryGame s("5,1,,A,talk\n5,2,scene_finale,,bg\n");
    Story& st = s.start(5);
    s.typeOut();
    s.tap();
    EXPECT_TRUE(st.holding());
    for (int i = 0; i < 5; ++i) s.tap();
    EXPECT_EQ(st.count, 1);
    EXPECT_FALSE(st.finishing());
    EXPECT_EQ(s.g.game.textAt("EventCanvas/Skip/Label"), "つぎへ");
    s.g.game.tap("EventCanvas/Skip");
    EXPECT_TRUE(st.finishing());
}

TEST(StoryEvent, AStoryOpensWithTheScriptReadInTheBattlesBuild) {
    // Read once, ahead: the opening frame reads no file, and every event plays from it.
    StoryGame s(std::string(kTalk) + "6,1,maou_normal,さしす,talk\n");
    std::filesystem::remove(s.assets() / "story.txt");
    for (int id : {5, 6}) {
        Story& st = s.start(id);
        ASSERT_EQ(st.events.size(), id == 5 ? 4u : 1u) << id;
        s.typeOut();
        EXPECT_EQ(s.shown(), id == 5 ? "あいう" : "さしす") << id;
        EXPECT_EQ(st.eventChar->picture.path, id == 5 ? "event/lulu_normal" : "event/maou_normal");
        s.g.game.tap("EventCanvas/Skip");
        s.g.game.stepSeconds(3);
    }
    EXPECT_FALSE(s.g.game.log().contains("story is missing"));
}

TEST(StoryEvent, MalformedLinesAreNamedAndNeverHoldTheBattle) {
    // Every line of the event is broken: nothing to read, a tap finishes it.
    StoryGame s("5,1\n5,x,,A,talk\n6,1,,B,talk\n");
    Story& st = s.start(5);
    EXPECT_TRUE(st.events.empty());
    EXPECT_TRUE(s.g.game.log().contains("story line 1: fewer than five fields: 5,1"));
    EXPECT_TRUE(s.g.game.log().contains("story line 2: the entry number is not a number"));
    s.tap();
    EXPECT_FALSE(s.g.main().isEvent());
    EXPECT_TRUE(s.savedFlags().story_reads[5]);
    s.g.game.stepSeconds(3);
    EXPECT_EQ(s.g.game.node("EventCanvas"), nullptr);
}

TEST(StoryEvent, TheOpeningHandsOverToTheFirstTutorialOnlyWhenItWasNeverClosed) {
    for (int seen : {0, 2}) {
        StoryGame s("0,1,lulu_smile,A,talk\n", false, [seen](SaveStore& st) {
            UserData u(&st);
            u.LoadUserData();
            u.showTutorial = seen;
            u.SaveUserData();
        });
        s.g.game.stepSeconds(0.8);
        ASSERT_NE(s.story(), nullptr);
        s.g.game.tap("EventCanvas/Skip");
        s.g.game.stepFrames(2);
        EXPECT_EQ(s.g.game.node("TutorialCanvas") != nullptr, seen == 0);
        EXPECT_EQ(s.g.main().isEvent(), seen == 0);
        if (seen == 0) {
            // Closing the tutorial at once leaves the event's closing fade running (the
            // tutorial stops only its own tweens); the event screen goes when it has faded.
            s.g.game.tap("TutorialCanvas/Panel/Close");
            EXPECT_FALSE(s.g.main().isEvent());
            s.g.game.stepSeconds(3.0);
            EXPECT_EQ(s.g.game.node("EventCanvas"), nullptr);
            EXPECT_FALSE(s.g.main().isEvent());
        }
    }
}

TEST(StoryEvent, TheFinaleOpensTheEndingOnce) {
    for (bool seen : {false, true}) {
        StoryGame s("11,1,maou_weak,A,talk\n");
        s.g.data().isShowEnding = seen;
        Story& st = s.start(11);
        EXPECT_EQ(st.bg->color.a, 1.0f);
        EXPECT_EQ(st.bg->color.r, 0.0f);
        // The ending's music is made ready while the finale is read.
        EXPECT_GE(s.g.game.audio().prepareCount("ending"), 1);
        s.g.game.tap("EventCanvas/Skip");
        s.g.game.stepFrames(2);
        EXPECT_EQ(s.g.game.engine().findComponent<ending>() != nullptr, !seen);
        EXPECT_EQ(s.g.main().isEvent(), !seen);
    }
}

TEST(Ending, ScrollsHoldSpeedsItUpAndItMovesOneStageOn) {
    StoryGame s("11,1,maou_weak,A,talk\n", true, [](SaveStore& st) {
        UserData u(&st);
        u.LoadUserData();
        u.stage = 182;
        u.stageMax = 182;
        u.AutoNextStage = false;
        u.SaveUserData();
        StoryData sd(&st);
        sd.LoadStoryRead();
        sd.story_reads[10] = true;  // the last boss's own event is behind us
        sd.SaveStoryRead();
        DestroyMonster d(&st, 182);
        d.LoadDestroyList();
        d.DestroyList[181] = 1;
        d.SaveDestroyList();
    });
    Story& st = s.start(11);
    (void)st;
    s.g.game.tap("EventCanvas/Skip");
    s.g.game.stepFrames(2);
    auto* end = s.g.game.engine().findComponent<ending>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(s.g.sounds("ending"), 1);  // the music starts in the ending's first frame
    s.g.game.stepSeconds(2.2);
    ASSERT_EQ(end->status, 2);
    float y0 = end->txt->localPosition.y;
    s.g.game.stepFrames(10);
    EXPECT_FLOAT_EQ(end->txt->localPosition.y - y0, 5.0f);
    s.g.game.engine().pushPointer({PointerEvent::Kind::Down, {568, 320}});
    s.g.game.stepFrames(1);
    y0 = end->txt->localPosition.y;
    s.g.game.stepFrames(10);
    EXPECT_FLOAT_EQ(end->txt->localPosition.y - y0, 20.0f);
    s.g.game.engine().pushPointer({PointerEvent::Kind::Up, {568, 320}});
    s.g.game.stepFrames(1);
    EXPECT_FALSE(end->isPush);
    EXPECT_TRUE(s.g.main().isEvent());
    s.g.game.stepSeconds(140);  // the rest of the scroll and the white cover
    EXPECT_EQ(s.g.game.engine().findComponent<ending>(), nullptr);
    EXPECT_FALSE(s.g.main().isEvent());
    EXPECT_TRUE(s.g.data().isShowEnding);
    EXPECT_EQ(s.g.data().stage, 183);
}
