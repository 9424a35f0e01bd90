/*
 * Checks breakLines and utf8SequenceLength without a font: codePoints stands in for the font's
 * measure, so a width of 6 means six characters and the expected lines can be counted by hand. The
 * cases cover where lines break, which marks may not begin one, and that no text is lost on the
 * way. The last test covers broken UTF-8, on which the measure itself depends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/TextLayout.h"

namespace {

// Every character one unit wide (Japanese and Latin alike), like a monospaced font.
float codePoints(std::string_view s) {
    float n = 0;
    // Advances by whole sequences, so it ends only because the length is at least 1, even for
    // broken bytes.
    for (std::size_t i = 0; i < s.size(); i += utf8SequenceLength(s, i)) n += 1;
    return n;
}

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    Lines want;
};

TEST(TextLayout, WrapsJapaneseByPhraseAndKeepsWordsTogether) {
    // Widths are chosen so that a plain cut would give another result: "あいちょっと" at 4 would split
    // into "あいちょ" and "っと", but the four-character "ちょっと" moves down whole.
    const WrapCase cases[] = {
        {"fits on one line", "ダイス", 10, {"ダイス"}},
        {"a verb keeps its ending", "攻撃力が伸びます。", 6, {"攻撃力が", "伸びます。"}},
        {"a long phrase breaks by character", "レベルアップ！", 5, {"レベルアッ", "プ！"}},
        {"ascii words stay whole", "roll the dice", 9, {"roll the", "dice"}},
        {"spaces at the break go", "ab   cd", 3, {"ab", "cd"}},
        {"too long word is split", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"small kana stays with its syllable", "あいちょっと", 4, {"あい", "ちょっと"}},
        {"explicit newlines", "上\n\n下", 10, {"上", "", "下"}},
        {"digits and units", "1234万5678G", 5, {"1234万", "5678G"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breakLines(c.text, true, c.width, codePoints), c.want) << c.name;
}

TEST(TextLayout, ClosingMarksNeverStartALine) {
    // Sweeping the width brings the line end to many different places, so the marks come up at a
    // break in several ways.
    for (float w = 2; w <= 12; ++w)
        for (const auto& line :
             breakLines("ダイスを振る。モンスターが倒れた！「次へ」", true, w, codePoints)) {
            ASSERT_FALSE(line.empty());
            for (const char* mark : {"。", "！", "」", "、"})
                EXPECT_NE(line.rfind(mark, 0), 0u) << "width " << w << ": " << line;
        }
}

TEST(TextLayout, WithoutWrapOnlyNewlinesBreak) {
    // The width of 2 is ignored when wrapping is off.
    EXPECT_EQ(breakLines("とても長い一行のテキスト", false, 2, codePoints),
              Lines{"とても長い一行のテキスト"});
    // \r\n is one break, and the \r must not stay at the end of the first line.
    EXPECT_EQ(breakLines("一\r\n二", false, 0, codePoints), (Lines{"一", "二"}));
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(breakLines("", true, 5, codePoints), Lines{""});
}

TEST(TextLayout, NeverLosesOrReordersText) {
    std::string text = "魔王の城へようこそ。Dice of destiny! 「ゴールド」を集めて強化しよう。";
    for (float w : {1.0f, 2.0f, 3.0f, 5.0f, 8.0f, 13.0f, 100.0f}) {
        std::string joined;
        for (const auto& line : breakLines(text, true, w, codePoints)) {
            // At width 1 a closing mark shares the line with the character before it, so two units
            // have to be allowed.
            EXPECT_LE(codePoints(line), std::max(w, 2.0f)) << line;  // a mark may hang on
            joined += line;
        }
        // Spaces at a break are dropped, so both sides are compared without them. Going byte by
        // byte works as no multi-byte UTF-8 sequence contains the space byte.
        std::string squeezed;
        for (char ch : text)
            if (ch != ' ') squeezed += ch;
        std::string joinedSqueezed;
        for (char ch : joined)
            if (ch != ' ') joinedSqueezed += ch;
        EXPECT_EQ(joinedSqueezed, squeezed) << w;
    }
}

TEST(TextLayout, SequenceLengthStopsAtBrokenOrCutBytes) {
    std::string s = "aあ\xE3\x81";  // 'a', a 3-byte kana, a kana cut short
    EXPECT_EQ(utf8SequenceLength(s, 0), 1u);
    EXPECT_EQ(utf8SequenceLength(s, 1), 3u);
    // The sequence announces three bytes but the string ends after two, so the length stops at the
    // end of the string.
    EXPECT_EQ(utf8SequenceLength(s, 4), 2u);
    // Written as two literals because an 'a' straight after \xE3 would be read as part of the hex
    // escape.
    std::string stray =
        "\xE3"
        "a";
    EXPECT_EQ(utf8SequenceLength(stray, 0), 1u);
}

}  // namespace
