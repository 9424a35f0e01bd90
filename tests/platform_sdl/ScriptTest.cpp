/*
 * Feeds literal text to parseScript and files on disk to loadScript, then checks the commands that
 * come back against the error list filled beside them. Good input has to leave that list empty,
 * while a bad line adds one message and no command. The loader tests build their scripts in a
 * temporary folder that lives as long as the ScriptFiles object of the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Runner.h"

namespace {

// Nine script lines give seven commands, as the comment line and the blank line yield none. The
// fifth ends in \r\n, so a carriage return must not end up in its last number.
TEST(Script, ReadsEveryVerbAndSkipsComments) {
    std::vector<std::string> errors;
    auto cmds = parseScript(
        "# opening\n"
        "\n"
        "0.5 click Canvas/Start   # the start button\n"
        "1 click Main Camera/Event#2/Next\n"
        "2.25 down 100 200.5\r\n"
        "2.5 up 100 200.5\n"
        "3 pause\n"
        "4 resume\n"
        "10 quit\n",
        &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_DOUBLE_EQ(cmds[0].time, 0.5);
    EXPECT_EQ(cmds[0].verb, "click");
    EXPECT_EQ(cmds[0].path, "Canvas/Start");
    // Names may hold spaces and '#'.
    EXPECT_EQ(cmds[1].path, "Main Camera/Event#2/Next");
    EXPECT_EQ(cmds[2].verb, "down");
    EXPECT_FLOAT_EQ(cmds[2].x, 100);
    EXPECT_FLOAT_EQ(cmds[2].y, 200.5f);
    EXPECT_EQ(cmds[3].verb, "up");
    EXPECT_EQ(cmds[4].verb, "pause");
    EXPECT_EQ(cmds[5].verb, "resume");
    EXPECT_EQ(cmds[6].verb, "quit");
    EXPECT_DOUBLE_EQ(cmds[6].time, 10);
}

// A timeout has no start time: its argument is stored in the time field, so "timeout 30" reads
// back as time 30.
TEST(Script, ReadsTapsExpectationsAndTheTimeout) {
    std::vector<std::string> errors;
    auto cmds = parseScript(
        "timeout 30\n"
        "1 tap Canvas/Dice Button\n"
        "2 expect Canvas/Row/Caption text \"Upgrade\\n19 \"\n"
        "2 expect Canvas/Row active false\n"
        "3 expect record _gold 120\n",
        &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].verb, "timeout");
    EXPECT_DOUBLE_EQ(cmds[0].time, 30);
    EXPECT_EQ(cmds[1].verb, "tap");
    EXPECT_EQ(cmds[1].path, "Canvas/Dice Button");
    EXPECT_EQ(cmds[2].property, "text");
    // The script itself holds a backslash and an n, which the parser turns into a real newline.
    // The quotes keep the trailing space.
    EXPECT_EQ(cmds[2].value, "Upgrade\n19 ");
    EXPECT_EQ(cmds[2].line, 3);
    EXPECT_EQ(cmds[3].value, "false");
    // For a record check the word "record" takes the place of the path and the key goes into
    // property.
    EXPECT_EQ(cmds[4].path, "record");
    EXPECT_EQ(cmds[4].property, "_gold");
    EXPECT_EQ(cmds[4].value, "120");
    for (const char* bad :
         {"timeout\n", "timeout -1\n", "1 tap\n", "1 expect Canvas/A colour red\n",
          "1 expect Canvas/A active maybe\n", "1 expect Canvas/A alpha half\n", "1 expect\n"}) {
        // Cleared for each input, so that the count of one below belongs to this line alone.
        errors.clear();
        EXPECT_TRUE(parseScript(bad, &errors).empty()) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

TEST(Script, BadLinesAreReportedWithTheirNumberAndSkipped) {
    std::vector<std::string> errors;
    auto cmds = parseScript(
        "x click A\n"   // 1: no time
        "-1 quit\n"     // 2: negative time
        "1 click\n"     // 3: no path
        "1 down 5\n"    // 4: one coordinate
        "1 up 5 6 7\n"  // 5: extra word
        "1 jump\n"      // 6: unknown verb
        "1 quit now\n"  // 7: extra word
        "1\n"           // 8: no verb
        "2 click Canvas/Ok\n",
        &errors);
    // Only the ninth line is good: eight bad ones before it must not stop the parse.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].path, "Canvas/Ok");
    ASSERT_EQ(errors.size(), 8u);
    for (std::size_t i = 0; i < errors.size(); ++i)
        EXPECT_NE(errors[i].find("line " + std::to_string(i + 1) + ":"), std::string::npos)
            << errors[i];
}

// A folder of script files, removed at the end.
struct ScriptFiles {
    // The process id keeps test runs going on at the same time out of each other's folder. Two
    // objects alive in one process would share it.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("db-scripts-" + std::to_string(::getpid()));
    // The subfolder has to exist before write is called, as an ofstream creates files but no
    // folders.
    ScriptFiles() { std::filesystem::create_directories(dir / "openings"); }
    ~ScriptFiles() { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // loadScript reads it.
        std::ofstream(dir / name) << text;
    }
};

// skip.txt is named without a folder inside openings/start.txt and is found in openings, so an
// include is resolved from the file that holds it, not from the main script.
TEST(Script, IncludesComeInPlaceWithTheirOwnFileAndInjectsNameTheirRecord) {
    ScriptFiles f;
    f.write("main.txt", "timeout 9\ninclude openings/start.txt\ninject rec.json\n3 quit\n");
    f.write("openings/start.txt", "# shared\n1 tap Title/Start\ninclude skip.txt\n");
    f.write("openings/skip.txt", "2 tap Event/Skip\n");
    std::vector<std::string> errors;
    auto cmds = loadScript(f.dir / "main.txt", &errors);
    // The message is evaluated only when the check fails, and then the list does have a front.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].verb, "timeout");
    EXPECT_EQ(cmds[1].path, "Title/Start");
    EXPECT_EQ(cmds[1].file, (f.dir / "openings/start.txt").string());
    EXPECT_EQ(cmds[1].line, 2);
    EXPECT_EQ(cmds[2].path, "Event/Skip");
    EXPECT_EQ(cmds[2].file, (f.dir / "openings/skip.txt").string());
    EXPECT_EQ(cmds[3].verb, "inject");
    // rec.json is never written: loading only turns the name into a path beside the script and
    // does not need the record to exist.
    EXPECT_EQ(cmds[3].path, (f.dir / "rec.json").string());
    EXPECT_EQ(cmds[4].verb, "quit");
    // Commands of the main script carry an empty file name, which tells them from included ones.
    EXPECT_TRUE(cmds[4].file.empty());
}

TEST(Script, AnIncludeLoopOrAMissingIncludeIsReported) {
    const std::pair<const char*, const char*> cases[] = {
        {"include main.txt\n", "would include itself"},
        {"include openings/loop.txt\n", "would include itself"},
        {"include nowhere.txt\n", "nowhere.txt is not a file"},
    };
    // The second case loops through two files: main.txt includes openings/loop.txt, whose
    // ../main.txt leads back to the start and must be recognised as the same file.
    for (auto [text, why] : cases) {
        ScriptFiles f;
        f.write("main.txt", text);
        f.write("openings/loop.txt", "include ../main.txt\n");
        std::vector<std::string> errors;
        loadScript(f.dir / "main.txt", &errors);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find(why), std::string::npos) << errors[0];
    }
}

}  // namespace
