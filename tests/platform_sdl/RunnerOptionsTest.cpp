/*
 * Feeds argument lists to the runner's option parser and checks the options or the error that come
 * back. Every test but the usage one goes through parse, which builds an argc and argv pair as
 * main would receive it. A good line gives a filled RunnerOptions, a bad one gives an empty
 * optional and a message in err.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runner.h"

namespace {

std::optional<RunnerOptions> parse(std::vector<std::string> args, std::string* err) {
    // The program name takes slot 0, as in a real command line. The pointers in argv refer to the
    // strings in args, so args must not change after they are taken, and argv has no closing null,
    // so the parser has to go by the count.
    args.insert(args.begin(), "dicebattle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseRunnerOptions(static_cast<int>(argv.size()), argv.data(), err);
}

TEST(RunnerOptions, DefaultsWithoutArguments) {
    std::string err;
    auto o = parse({}, &err);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    // A negative value means that no time was given. It cannot clash with a typed one, since
    // "--seconds -1" is refused below.
    EXPECT_LT(o->seconds, 0);
    EXPECT_FLOAT_EQ(o->dt, 1.0f / 60.0f);
    EXPECT_FALSE(o->dtGiven);
    EXPECT_FALSE(o->seedGiven);
    EXPECT_EQ(o->windowWidth, 1136);
    EXPECT_EQ(o->windowHeight, 640);
    EXPECT_FALSE(o->clockStart);
}

TEST(RunnerOptions, EveryOptionIsRead) {
    std::string err;
    auto o = parse({"--headless",
                    "--seconds",
                    "90.5",
                    "--dt",
                    "0.02",
                    "--seed",
                    "0",
                    "--data-dir",
                    "/tmp/d",
                    "--script",
                    "s.txt",
                    "--screenshot",
                    "2",
                    "a.png",
                    "--screenshot=5",
                    "b.png",
                    "--audio-dump",
                    "a.wav",
                    "--clock",
                    "2024-02-29 23:59:30",
                    "--autoplay",
                    "--stats",
                    "--window",
                    "800x450"},
                   &err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(o->seconds, 90.5);
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
    EXPECT_TRUE(o->dtGiven);
    EXPECT_EQ(o->seed, 0u);
    EXPECT_TRUE(o->seedGiven);  // 0 given is not "from the time of day"
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->scriptFile, "s.txt");
    ASSERT_EQ(o->screenshots.size(), 2u);
    // The time may follow as its own argument or be joined with "=", while the file name is the
    // next argument either way. Repeats add up in the order given.
    EXPECT_EQ(o->screenshots[0], (std::pair<double, std::string>{2.0, "a.png"}));
    EXPECT_EQ(o->screenshots[1], (std::pair<double, std::string>{5.0, "b.png"}));
    EXPECT_EQ(o->audioDump, "a.wav");
    ASSERT_TRUE(o->clockStart);
    EXPECT_EQ(*o->clockStart, *DateTime::fromCivil(2024, 2, 29, 23, 59, 30));
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->stats);
    EXPECT_EQ(o->windowWidth, 800);
    EXPECT_EQ(o->windowHeight, 450);
}

TEST(RunnerOptions, LargestSeedAndHelp) {
    std::string err;
    auto o = parse({"--seed", "18446744073709551615", "--help"}, &err);
    ASSERT_TRUE(o) << err;
    // This is 2^64 - 1, the largest 64-bit value. One more is among the bad options below.
    EXPECT_EQ(o->seed, 18446744073709551615ull);
    EXPECT_TRUE(o->help);
}

TEST(RunnerOptions, BadOptionsGiveOneLineErrors) {
    // Covers unknown names, missing or empty values, numbers out of range or with trailing
    // letters, impossible dates, and a flag given a value it does not take. "10x10" is well formed
    // but refused for its size.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"positional"},
        {"--seconds"},
        {"--seconds", "-1"},
        {"--seconds", "abc"},
        {"--seconds", "inf"},
        {"--dt", "0"},
        {"--dt", "2"},
        {"--seed", "-3"},
        {"--seed", "18446744073709551616"},
        {"--seed", "12x"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--script"},
        {"--screenshot", "2"},
        {"--screenshot", "x", "a.png"},
        {"--screenshot", "-1", "a.png"},
        {"--audio-dump"},
        {"--clock", "2024-13-01 00:00:00"},
        {"--clock", "yesterday"},
        {"--window", "800"},
        {"--window", "10x10"},
        {"--window", "800x-450"},
        {"--headless=yes"},
    };
    for (const auto& args : bad) {
        // A new string for each case, so a message found in it belongs to that case.
        std::string err;
        auto o = parse(args, &err);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_FALSE(o) << shown;
        EXPECT_FALSE(err.empty()) << shown;
        EXPECT_EQ(err.find('\n'), std::string::npos) << shown;
    }
}

TEST(RunnerOptions, UsageNamesEveryOption) {
    std::string u = runnerUsage();
    for (const char* opt :
         {"--headless", "--seconds", "--dt", "--seed", "--data-dir", "--script", "--screenshot",
          "--audio-dump", "--clock", "--autoplay", "--stats", "--window", "--help"})
        EXPECT_NE(u.find(opt), std::string::npos) << opt;
}

}  // namespace
