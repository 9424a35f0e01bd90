// Scripts that check the game: taps through the hit test, expect lines that wait for the game
// under a watchdog, and the one line a failure leaves.
#include <gtest/gtest.h>

#include "platform/ScriptPlayer.h"
#include "platform/Widgets.h"
#include "tests/platform/PlatformTestUtil.h"

namespace {

// A button that counts its taps on a label, and a panel that fades in over two seconds.
struct ScriptScene {
    HeadlessGame g;
    // What the record reader in run() gives for the field gold.
    std::string field = "7";
    int taps = 0;
    // The scene's callbacks keep a pointer to this object, so it has to stay where it was built
    // while the game runs.
    ScriptScene() {
        loadSceneWith(g, "s", [this](Engine& e, Node& root) {
            Node* canvas = root.createChild("Canvas");
            Node* label = canvas->createChild("Count");
            label->localPosition = {0, 200, 0};
            auto* text = label->addComponent<Text>();
            text->text = "0 taps";
            Node* b = canvas->createChild("Button");
            b->size = {100, 60};
            b->addComponent<Button>()->addListener(
                [this, text] { text->text = std::to_string(++taps) + " taps"; });
            Node* panel = canvas->createChild("Panel");
            panel->addComponent<CanvasGroup>()->alpha = 0;
            // The panel comes after the button on the same canvas, so it is kept from being a
            // target for the taps meant for the button.
            panel->addComponent<Image>()->raycastTarget = false;
            // Linear easing makes the alpha half the time in seconds: 0.5 at 1 s, and 1 from 2 s
            // on.
            e.tweens().fade(panel->getComponent<CanvasGroup>(), 1, 2).ease(Ease::Linear);
        });
    }
    // Runs a script to its end (or 10 s); returns its failure ("" when it passed).
    std::string run(const std::string& text) {
        std::vector<std::string> errors;
        ScriptPlayer p(parseScript(text, &errors), "t.txt");
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        p.setRecordReader([this](const std::string& f) -> std::optional<std::string> {
            if (f == "gold") return field;
            return std::nullopt;
        });
        // Due lines are applied before each frame, so a tap made here is handled by the frame
        // stepped next. The loop leaves without that step once applyDue returns true, which is why
        // one more frame follows it.
        while (g.engine().time() < 10 && !p.applyDue(g.engine(), g.engine().time()) && !p.done())
            g.stepFrames(1);
        g.stepFrames(1);  // the input of the last lines
        return p.failure();
    }
};

TEST(ScriptPlayer, PassingChecksOfEveryKind) {
    ScriptScene s;
    EXPECT_EQ(s.run("0 expect Canvas/Count text \"0 taps\"\n"
                    "0.1 tap Canvas/Button\n"
                    "0.2 tap Canvas/Button\n"
                    "0.3 expect Canvas/Count text 2 taps\n"
                    "0.3 expect Canvas/Button interactable true\n"
                    "0.3 expect Canvas/Gone active false\n"
                    "1 expect Canvas/Panel alpha 0.5\n"
                    "1 expect record gold 7\n"),
              "");
}

TEST(ScriptPlayer, AFailedLineEndsTheRunNamingTheLineAndWhatWasThere) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"0.5 expect Canvas/Count text 1 taps\n",
         "t.txt:1: expect Canvas/Count text \"1 taps\" failed at 0.50 s: the text is \"0 taps\""},
        {"# a comment\n0 expect Canvas/Panel alpha 1\n",
         "t.txt:2: expect Canvas/Panel alpha 1 failed at 0.00 s: the alpha is 0.000"},
        {"0 expect record gold 8\n",
         "t.txt:1: expect record gold 8 failed at 0.00 s: the record's gold is \"7\""},
        {"0 expect record stage 1\n",
         "t.txt:1: expect record stage 1 failed at 0.00 s: the record has no field stage here"},
        {"0 tap Canvas/Count\n",
         "t.txt:1: tap Canvas/Count failed at 0.00 s: Canvas/Count takes no press (no button, "
         "toggle, handler or raycast image there)"},
        // Under a watchdog a check waits for the game, and fails at the timeout.
        {"timeout 3\n0 expect Canvas/Panel alpha 2\n1 tap Canvas/Button\n",
         "t.txt:2: expect Canvas/Panel alpha 2 failed at 3.00 s: the alpha is 1.000"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, since game time, the fade and the tap count carry on within
        // one.
        ScriptScene s;
        EXPECT_EQ(s.run(c.script), c.failure) << c.script;
        EXPECT_EQ(s.g.textAt("Canvas/Count"), "0 taps") << "no line after a failure ran";
    }
}

TEST(ScriptPlayer, ARunThatEndsBeforeACheckWasMadeFails) {
    ScriptScene s;
    std::vector<std::string> errors;
    ScriptPlayer p(
        parseScript("0 tap Canvas/Button\n5 pause\n20 expect Canvas/Count text 1 taps\n", &errors),
        "t.txt");
    // The game runs to 6 s before the script is applied at all. The tap and the pause are then
    // due, but the check at 20 s is not. No frame follows the tap, so the label still reads "0
    // taps" when finish() reports the check.
    s.g.stepSeconds(6);
    EXPECT_FALSE(p.applyDue(s.g.engine(), s.g.engine().time()));
    EXPECT_TRUE(p.finish(s.g.engine(), 6));
    EXPECT_EQ(p.failure(),
              "t.txt:3: expect Canvas/Count text \"1 taps\" failed at 6.00 s: the run "
              "ended first (the text is \"0 taps\")");
}

// Without the timeout line the first check would fail at 0 s, where the alpha is 0. With it the
// check is retried until the fade ends, and the tap, due at 0 s too, is held back until then.
TEST(ScriptPlayer, UnderAWatchdogLaterLinesWaitForACheckThatWaits) {
    ScriptScene s;
    EXPECT_EQ(s.run("timeout 5\n"
                    "0 expect Canvas/Panel alpha 1\n"  // holds at 2 s
                    "0 tap Canvas/Button\n"),
              "");
    EXPECT_EQ(s.g.textAt("Canvas/Count"), "1 taps");
    EXPECT_GE(s.g.engine().time(), 2.0);
}

}  // namespace
