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

}  // namespace
