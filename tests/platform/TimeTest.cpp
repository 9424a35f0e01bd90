// Delayed and repeating calls, tasks and observers, all in game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/BigInteger.h"
#include "platform/Observer.h"
#include "platform/Task.h"
#include "platform/TaskScheduler.h"
#include "tests/platform/PlatformTestUtil.h"

namespace {
struct TimeFixture : ::testing::Test {
    static HeadlessGame::Config tenthSecondFrames() {
        HeadlessGame::Config c;
        c.dt = 0.1f;
        return c;
    }
    HeadlessGame g{tenthSecondFrames()};
    Hooks* owner = nullptr;
    void SetUp() override {
        loadSceneWith(g, "s", [this](Engine&, Node& root) {
            owner = root.createChild("Owner")->addComponent<Hooks>();
        });
    }
};

Task counter(std::vector<double>* at, Engine* e, float wait, int times) {
    for (int i = 0; i < times; ++i) {
        co_await WaitSeconds{wait};
        at->push_back(e->time());
    }
}

// Holds a flag that tells the test when the coroutine frame was destroyed.
struct Sentinel {
    bool* gone;
    ~Sentinel() { *gone = true; }
};
Task forever(bool* gone, int* resumes) {
    Sentinel s{gone};
    for (;;) {
        co_await NextFrame{};
        ++*resumes;
    }
}
}  // namespace

TEST_F(TimeFixture, InvokeAndRepeatFollowGameTime) {
    std::vector<double> once, rep;
    owner->invoke([&] { once.push_back(g.engine().time()); }, 0.25f);  // made before frame 1
    owner->invokeRepeating([&] { rep.push_back(0); }, 0.2f, 0.3f);
    // Time is 0.1 per frame: due 0.25 -> frame 3; 0.2, 0.5, 0.8 -> frames 2, 5, 8.
    std::vector<int> onceFrames, repFrames;
    for (int i = 1; i <= 9; ++i) {
        const auto o = once.size(), r = rep.size();
        g.stepFrames(1);
        if (once.size() > o) onceFrames.push_back(i);
        if (rep.size() > r) repFrames.push_back(i);
    }
    EXPECT_EQ(onceFrames, (std::vector<int>{3}));
    EXPECT_EQ(repFrames, (std::vector<int>{2, 5, 8}));
    owner->cancelInvokes();
    g.stepFrames(5);
    EXPECT_EQ(rep.size(), 3u);
}

TEST_F(TimeFixture, RepeatingCatchesUpWhenAFrameIsLong) {
    int calls = 0;
    owner->invokeRepeating([&] { ++calls; }, 0, 0.25f);
    g.engine().step(1.0f);  // 0, 0.25, 0.5, 0.75, 1.0 are all due
    EXPECT_EQ(calls, 5);
}

// One long frame with many calls due: they run by due time, then by request, a repeating one
// between the others each time it is due again, and a call cancelled by an earlier one in the
// same frame does not run.
TEST_F(TimeFixture, CallsDueInOneFrameRunInDueOrder) {
    std::vector<std::string> ev;
    Hooks* other = owner->node().createChild("Other")->addComponent<Hooks>();
    g.stepFrames(1);
    const double t0 = g.engine().time();
    // Asked before the frame, due at t0 + delay (the frame below moves time by 1.0).
    owner->invoke([&] { ev.push_back("b 0.30"); }, 0.3f);
    owner->invoke([&] { ev.push_back("a 0.30"); }, 0.3f);             // same time, asked later
    owner->invokeRepeating([&] { ev.push_back("r"); }, 0.1f, 0.25f);  // 0.1 0.35 0.6 0.85
    owner->invoke(
        [&] {
            ev.push_back("c 0.50 cancels other");
            other->cancelInvokes();
        },
        0.5f);
    other->invoke([&] { ev.push_back("other 0.70"); }, 0.7f);
    for (int i = 0; i < 20; ++i) owner->invoke([&, i] { ev.push_back(std::to_string(i)); }, 0);
    g.engine().step(1.0f);
    std::vector<std::string> want;
    for (int i = 0; i < 20; ++i) want.push_back(std::to_string(i));
    for (const char* e : {"r", "b 0.30", "a 0.30", "r", "c 0.50 cancels other", "r", "r"})
        want.push_back(e);
    EXPECT_EQ(ev, want) << t0;
}

TEST_F(TimeFixture, ZeroDelayRunsInThisFramesTimerPhase) {
    std::vector<std::string> ev;
    owner->onUpdate = [&](float) {
        if (g.engine().frameCount() != 1) return;
        owner->invoke(
            [&] {
                ev.push_back("call");
                owner->invoke([&] { ev.push_back("nested"); }, 0);  // made in the phase: next frame
            },
            0);
        ev.push_back("update");
    };
    g.stepFrames(1);
    EXPECT_EQ(ev, (std::vector<std::string>{"update", "call"}));
    g.stepFrames(1);
    EXPECT_EQ(ev.back(), "nested");
}

TEST_F(TimeFixture, TasksWaitInGameTimeAndEndWithTheirOwner) {
    std::vector<double> at;
    owner->startTask(counter(&at, &g.engine(), 0.3f, 3));
    g.stepFrames(10);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.3, 1e-5);
    EXPECT_NEAR(at[1], 0.6, 1e-5);
    EXPECT_NEAR(at[2], 0.9, 1e-5);
    EXPECT_EQ(g.engine().tasks().count(), 0);  // finished tasks are gone

    bool gone = false;
    int resumes = 0;
    owner->startTask(forever(&gone, &resumes));
    g.stepFrames(3);
    EXPECT_EQ(resumes, 3);
    EXPECT_FALSE(gone);
    owner->node().destroy();
    g.stepFrames(1);
    EXPECT_TRUE(gone);      // the suspended frame was destroyed with its owner
    EXPECT_EQ(resumes, 4);  // resumed in the timer phase before the removal phase
    g.stepFrames(2);
    EXPECT_EQ(resumes, 4);
}

TEST_F(TimeFixture, TaskRunsAtOnceUntilItsFirstWait) {
    std::vector<std::string> ev;
    auto t = [](std::vector<std::string>* ev) -> Task {
        ev->push_back("begin");
        co_await NextFrame{};
        ev->push_back("resumed");
    };
    owner->startTask(t(&ev));
    EXPECT_EQ(ev, (std::vector<std::string>{"begin"}));
    g.stepFrames(1);
    EXPECT_EQ(ev.back(), "resumed");
    Task unstarted = t(&ev);  // never started: destroyed with the handle, body never runs
    EXPECT_EQ(ev.size(), 2u);
}

// A long amount watched in place is compared only when its mark moved; every way of changing
// it must still be seen: arithmetic, assignment, a move into or out of it, and another object
// made where the watched one was.
TEST_F(TimeFixture, ObserverOfALongAmountSeesEveryKindOfChange) {
    struct Watcher : Component {
        Observer<BigInteger> o;
    };
    auto held = std::make_unique<BigInteger>(BigInteger::Pow(10, 5000) * 3);
    const BigInteger* at = held.get();
    std::vector<std::string> seen;
    auto* w = owner->node().addComponent<Watcher>();
    w->o.observeRef(
        g.engine(), [&]() -> const BigInteger& { return *held; },
        [&](const BigInteger& v) { seen.push_back(v.toString().substr(0, 3)); });
    const auto frame = [&] {
        g.stepFrames(1);
        return seen.back();
    };
    EXPECT_EQ(frame(), "300");
    *held += BigInteger::Pow(10, 4999);
    EXPECT_EQ(frame(), "310");
    *held = BigInteger::Pow(10, 5000) * 5;  // a move from a temporary
    EXPECT_EQ(frame(), "500");
    const BigInteger six = BigInteger::Pow(10, 5000) * 6;
    *held = six;
    EXPECT_EQ(frame(), "600");
    BigInteger taken = std::move(*held);  // the watched one is left at 0
    EXPECT_EQ(frame(), "0");
    *held = taken;
    const std::size_t calls = seen.size();
    *held = taken;  // the same value again: no call
    g.stepFrames(2);
    EXPECT_EQ(seen.size(), calls + 1);
    // A new object where the old one was (the allocator hands the same place back).
    held.reset();
    held = std::make_unique<BigInteger>(BigInteger::Pow(10, 5000) * 7);
    if (held.get() == at) EXPECT_EQ(frame(), "700");
    *held *= 2;
    EXPECT_EQ(frame(), "140");
}

TEST_F(TimeFixture, ObserverReportsFirstValueChangesAndEndsWithOwner) {
    struct Watcher : Component {
        Observer<int> o;
    };
    int value = 7;
    std::vector<int> seen;
    auto* w = owner->node().addComponent<Watcher>();
    w->o.observe(
        g.engine(), [&] { return value; }, [&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{7}));  // the first value at once
    g.stepFrames(2);
    value = 8;
    g.stepFrames(1);
    value = 8;
    g.stepFrames(1);
    value = 9;
    g.stepFrames(1);
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
    owner->node().destroy();
    g.stepFrames(1);
    value = 10;
    g.stepFrames(2);
    EXPECT_EQ(seen.back(), 9);
}
