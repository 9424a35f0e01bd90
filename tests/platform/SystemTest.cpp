// Prefs, settings, randomness, colours, URL safety and the desktop language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/Log.h"
#include "platform/System.h"

namespace fs = std::filesystem;

TEST(Prefs, PersistAcrossInstancesAndIgnoreADamagedFile) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "prefs.json";
    {
        Prefs p(file);
        EXPECT_FALSE(p.hasKey("Reserve"));
        EXPECT_EQ(p.getInt("Reserve", 3), 3);
        p.setInt("Reserve", 1);
        p.setInt("Other", -7);
    }
    // The first Prefs is gone by now, so these values can only have come from the file.
    Prefs again(file);
    EXPECT_EQ(again.getInt("Reserve"), 1);
    EXPECT_EQ(again.getInt("Other"), -7);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the next Prefs reads it.
    std::ofstream(file) << "{broken";
    Prefs damaged(file);
    EXPECT_EQ(damaged.getInt("Reserve", 0), 0);
    fs::remove_all(dir);
}

TEST(Settings, GivesStringsAndDefaults) {
    Settings s(nlohmann::json::parse(R"({"helpUrl":"https://x","n":5})"));
    EXPECT_EQ(s.get("helpUrl"), "https://x");
    // A number in the JSON is given back as its text.
    EXPECT_EQ(s.get("n"), "5");
    EXPECT_EQ(s.get("missing", "def"), "def");
}

TEST(Random, RangeIsExclusiveAndSeeded) {
    Random a(42), b(42);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int v = a.range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        ++seen[v - 1];
        EXPECT_EQ(v, b.range(1, 7));
    }
    // Six values over 6000 draws average 1000 each; 850 leaves room for chance, and the fixed seed
    // makes the counts repeatable.
    for (int c : seen) EXPECT_GT(c, 850);  // roughly uniform
    // An empty or reversed range gives its lower argument.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.value01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST(Color, FromHex) {
    struct Case {
        const char* hex;
        Color want;
    };
    // In the short form each digit is doubled, so the last 0 of #FFF0 is alpha 00. Text without
    // the #, with a digit that is not hexadecimal or with a wrong length gives white.
    for (Case c : {Case{"#FF0000", {1, 0, 0, 1}}, Case{"#00ff0080", {0, 1, 0, 128 / 255.0f}},
                   Case{"#FFF0", {1, 1, 1, 0}}, Case{"#000", {0, 0, 0, 1}},
                   Case{"FF0000", Color::white()}, Case{"#GG0000", Color::white()},
                   Case{"#12345", Color::white()}, Case{"", Color::white()}}) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(Color::fromHex(c.hex), c.want);
    }
    EXPECT_EQ(Color::fromHex(nullptr), Color::white());
}

TEST(IsSafeUrl, OnlyWebAndMailWithoutControlCharacters) {
    struct Case {
        // Holds a std::string because one case has a zero byte inside, which a C string would cut
        // off: 20 characters, the zero and an x make the 22 passed.
        std::string url;
        bool safe;
    };
    for (const Case& c : std::vector<Case>{
             {"https://example.com/dicebattle/help", true},
             {"http://example.com", true},
             {"HTTPS://EXAMPLE.COM", true},
             {"mailto:support@example.com?subject=%E4%B8%8D%E5%85%B7%E5%90%88", true},
             {"https://", false},
             {"file:///etc/passwd", false},
             {"javascript:alert(1)", false},
             {"ftp://example.com", false},
             {"-https://example.com", false},
             {"https://example.com/a b", false},
             {"https://example.com/\nrm -rf", false},
             {std::string("https://example.com/\0x", 22), false},
             {"https://example.com/\x7f", false},
             {"", false},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isSafeUrl(c.url), c.safe);
    }
}

TEST(DesktopSystemInfo, LanguageFromTheLocaleAndUnsafeUrlsRefused) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *want;
    };
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // setenv may invalidate the pointers getenv returned, so the values are copied here; saved
    // then only tells whether a variable was set.
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        if (saved[i]) keep[i] = saved[i];
    }
    Log log;
    log.setEcho(false);
    DesktopSystemInfo info({1136, 640}, &log);
    // LC_ALL wins over LC_MESSAGES, and that over LANG; an empty one is passed over. The language
    // is the part before the underscore, and C or nothing at all gives en.
    for (Case c : {Case{"", "", "ja_JP.UTF-8", "ja"}, Case{"en_US.UTF-8", "", "ja_JP.UTF-8", "en"},
                   Case{"", "fr_FR", "ja_JP", "fr"}, Case{"", "", "C", "en"},
                   Case{"", "", "", "en"}, Case{"", "", "de", "de"}}) {
        const char* vals[3] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) ::setenv(names[i], vals[i], 1);
        // The same info object answers for each case, so the language has to be read from the
        // environment at each call.
        EXPECT_EQ(info.language(), c.want) << c.lang;
    }
    // The environment belongs to the whole process, so later tests would see these values. A
    // variable that was not set is removed, not left empty.
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            ::setenv(names[i], keep[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
    EXPECT_FALSE(info.openURL("file:///etc/passwd"));
    // The refusal leaves the address in the log.
    EXPECT_TRUE(log.contains("file:///etc/passwd"));
    EXPECT_FALSE(info.appVersion().empty());
}
