// Plays a --script: timed input, and checks that end the run with one clear line when they
// fail (format in Runner.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Runner.h"

class Engine;

class ScriptPlayer {
public:
    // name: how failures name the script (its file).
    ScriptPlayer(std::vector<ScriptCommand> commands, std::string name = "script");
    // Where "expect record" lines read the game's record (set once the game is set up).
    void setRecordReader(std::function<std::optional<std::string>(const std::string&)> r) {
        record_ = std::move(r);
    }
    // Applies the commands due at game time `now`, in order; a tap or expect that cannot be
    // made yet holds the rest until the watchdog. Returns true when the run should end: a
    // "quit" line, or a failure (then failure() says which line and why).
    bool applyDue(Engine& engine, double now);
    bool done() const { return next_ >= commands_.size(); }
    // The run ends at game time `now` (--seconds, a quit): a tap or expect still waiting or
    // not yet due is a failure, since what it checks was never seen. Returns true if so.
    bool finish(Engine& engine, double now);
    const std::string& failure() const { return failure_; }

private:
    // Why the check of an expect line does not hold now; empty when it does.
    std::string unmet(Engine& engine, const ScriptCommand& c) const;
    void fail(const ScriptCommand& c, const std::string& why, double now);

    std::vector<ScriptCommand> commands_;
    std::string name_;
    std::function<std::optional<std::string>(const std::string&)> record_;
    std::size_t next_ = 0;
    double timeout_ = -1;  // < 0: none
    std::string failure_;
};
