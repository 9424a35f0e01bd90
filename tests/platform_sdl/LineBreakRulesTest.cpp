// The browser build's line-break rules (no ICU there): where a Japanese line may break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/TextLayout.h"
#include "platform/web/LineBreakRules.h"

namespace {

std::string joined(std::string_view line) {
    std::string out;
    for (std::string_view s : linebreak::segments(line, utf8SequenceLength)) {
        if (!out.empty()) out += '|';
        out += s;
    }
    return out;
}

TEST(LineBreakRules, KeepsWhatMustStayTogether) {
    const struct {
        const char* line;
        const char* pieces;
    } rows[] = {
        {"ダイスを振る。", "ダ|イ|ス|を|振|る。"},    // no line starts with a full stop
        {"ちょっと待って！", "ちょっ|と|待っ|て！"},  // small kana and marks stay behind
        {"「強化」しよう", "「強|化」|し|よ|う"},     // brackets hug their text
        {"HP 100 up", "HP |100 |up"},                 // words whole, spaces with the word
        {"スーパー", "スー|パー"},                    // the long vowel mark
        {"1.5倍、", "1.5|倍、"},                      // a number stays whole
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(joined(r.line), r.pieces) << r.line;
}

TEST(LineBreakRules, PhrasesKeepAWordWithItsEndings) {
    const struct {
        const char* line;
        const char* phrases;
    } rows[] = {
        {"「おかしくなっちゃったプル」", "「おかしくなっちゃった|プル」"},
        {"攻撃力が伸びます。", "攻撃力が|伸びます。"},
        {"5つのダイスで攻撃！次へ", "5つの|ダイスで|攻撃！|次へ"},
        {"MAX は上限です", "MAX |は|上限です"},
        {"ゴールドを100G集めた", "ゴールドを|100G|集めた"},
        {"One Pair", "One |Pair"},
    };
    for (const auto& r : rows) {
        std::string out;
        for (std::string_view s : linebreak::phrases(
                 linebreak::segments(r.line, utf8SequenceLength), utf8SequenceLength)) {
            if (!out.empty()) out += '|';
            out += s;
        }
        EXPECT_EQ(out, r.phrases) << r.line;
    }
}

}  // namespace
