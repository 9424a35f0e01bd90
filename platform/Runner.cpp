// Command line and --script parsing of the runner. The loops live with the backends
// (sdl/SdlRunner.cpp) and the shared frame work in RunnerSession.cpp.
#include "platform/Runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "platform/CharConv.h"

namespace {

// Accepts s only when the whole of it is one number of type T: a single leading '+' is dropped
// first, because std::from_chars does not take one, and the end pointer must reach the end of s,
// so "5s" fails. Infinities and NaN are refused, and an overflow is an error. Text with trailing
// characters may already have written *out before false is returned, so callers use *out only
// after true.
template <class T>
bool parseNumber(std::string_view s, T* out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    if constexpr (std::is_floating_point_v<T>) {
        auto [end, ec] = charconv::fromChars(s.data(), s.data() + s.size(), *out);
        return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
    } else {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
        return ec == std::errc() && end == s.data() + s.size();
    }
}

// Splits at the first x: "1136x640" gives "1136" and "640". A missing half is empty and fails in
// parseNumber, as does the "2x3" left over from "1x2x3". The permitted range is the caller's to
// check.
bool parseWindowSize(std::string_view s, int* w, int* h) {
    auto x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h);
}

// Returns a view into the same characters, valid only as long as they are. Dropping '\r' lets
// scripts with CRLF line ends be read, since std::getline removes only the '\n'.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits the first whitespace-separated word off s.
std::string_view nextWord(std::string_view& s) {
    // After the call s holds the trimmed rest, so an empty s tells the callers that nothing
    // follows. With no word left, the result is empty too.
    s = trim(s);
    auto end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : trim(s.substr(end));
    return w;
}

}  // namespace

// The defaults and the list of options are written out by hand here: a change in RunnerOptions or
// parseRunnerOptions needs the same change in this text.
std::string runnerUsage() {
    return "usage: dicebattle [options]\n"
           "  --headless             run without a window, at a fixed frame time, as fast as "
           "possible\n"
           "  --seconds S            quit in order after S seconds of game time\n"
           "  --dt D                 frame time in seconds (default 1/60; the window uses real "
           "time\n"
           "                         unless --dt is given)\n"
           "  --seed N               seed of the random source (default: from the time of day)\n"
           "  --data-dir DIR         data folder (default: $DICEBATTLE_DATA_DIR or the per-user "
           "one)\n"
           "  --script FILE          timed input, one '<t> click <path>' (down, up, pause, "
           "resume,\n"
           "                         quit) a line\n"
           "  --screenshot T PATH    write the canvas as PNG at game time T (repeatable)\n"
           "  --audio-dump PATH      write the game's sound as 44.1 kHz 16-bit stereo WAV\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  the date and time the game starts at\n"
           "  --autoplay             let the automatic player play\n"
           "  --stats                print frame-time percentiles (p50, p99, max) at the end\n"
           "  --window WxH           window size in points (default 1136x640)\n"
           "  --help                 this text\n";
}

// Walks argv once and stops at the first bad option. A repeated option overwrites its earlier
// value, except --screenshot, which adds one more. --help only sets a flag, so the options after
// it are still checked.
std::optional<RunnerOptions> parseRunnerOptions(int argc, char** argv, std::string* error) {
    RunnerOptions o;
    std::string err;
    auto fail = [&](std::string msg) -> std::optional<RunnerOptions> {
        if (error) *error = std::move(msg);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;  // --opt=value
        // rfind with position 0 tests for a leading "--". The cut is at the first '=', so
        // "--data-dir=/a=b" gives the value "/a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // The option's next value, from "=value" or the next argument.
        auto value = [&](std::string* out) {
            if (inlineValue) {
                *out = *inlineValue;
                inlineValue.reset();
                return true;
            }
            // Taking the next argument advances the outer loop's i, so that argument is not then
            // read as an option itself.
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless" || arg == "--autoplay" || arg == "--stats" || arg == "--help" ||
            arg == "-h") {
            if (inlineValue) return fail(arg + " takes no value");
            if (arg == "--stats") o.stats = true;
            if (arg == "--headless") o.headless = true;
            if (arg == "--autoplay") o.autoplay = true;
            if (arg == "--help" || arg == "-h") o.help = true;
        } else if (arg == "--seconds") {
            // A negative number is refused because RunnerOptions keeps it for "no time limit". 0
            // is valid and ends the run after its first frame.
            if (!value(&v) || !parseNumber(v, &o.seconds) || o.seconds < 0)
                return fail("--seconds needs a number of seconds >= 0");
        } else if (arg == "--dt") {
            // Below 0.1 ms a run of game time would take practically forever.
            if (!value(&v) || !parseNumber(v, &o.dt) || o.dt < 1e-4f || o.dt > 1)
                return fail("--dt needs a frame time in seconds, from 0.0001 to 1");
            // The value alone could not show that --dt was given, as the default of 1/60 is also a
            // valid choice.
            o.dtGiven = true;
        } else if (arg == "--seed") {
            // The seed is unsigned and 64 bits wide, so "-1" and 18446744073709551616 both fail in
            // parseNumber.
            if (!value(&v) || !parseNumber(v, &o.seed))
                return fail("--seed needs a whole number from 0 to 18446744073709551615");
            // GameSession::attach goes by this flag and not by the value, so "--seed 0" really
            // seeds with 0.
            o.seedGiven = true;
        } else if (arg == "--data-dir") {
            // An empty folder is an error here because resolveDataFolder takes an empty dataDir as
            // not given and would go on to the environment variable.
            if (!value(&o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (arg == "--script") {
            if (!value(&o.scriptFile) || o.scriptFile.empty()) return fail("--script needs a file");
        } else if (arg == "--audio-dump") {
            if (!value(&o.audioDump) || o.audioDump.empty())
                return fail("--audio-dump needs a file");
        } else if (arg == "--screenshot") {
            double t = 0;
            std::string path;
            // value() must run before the test of i: it may move i onto the time, and the path is
            // then the argument after that. In "--screenshot=2.5 a.png" the time is inline and i
            // has not moved.
            if (!value(&v) || !parseNumber(v, &t) || t < 0 || i + 1 >= argc)
                return fail("--screenshot needs a game time >= 0 and a PNG file");
            path = argv[++i];
            // A word starting with "--" is taken as the next option, so a forgotten path is
            // reported instead of swallowing that option.
            if (path.empty() || path.rfind("--", 0) == 0)
                return fail("--screenshot needs a game time >= 0 and a PNG file");
            // Kept in the order given; GameSession sorts the pictures by time.
            o.screenshots.emplace_back(t, path);
        } else if (arg == "--clock") {
            if (!value(&v)) return fail("--clock needs \"YYYY-MM-DD HH:MM:SS\"");
            o.clockStart = DateTime::parseIso(v);
            if (!o.clockStart)
                return fail("--clock needs \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"");
        } else if (arg == "--window") {
            // The limits are inclusive and are tested only after both halves were read. A number
            // too large for int already fails in parseNumber.
            if (!value(&v) || !parseWindowSize(v, &o.windowWidth, &o.windowHeight) ||
                o.windowWidth < 160 || o.windowHeight < 90 || o.windowWidth > 16384 ||
                o.windowHeight > 16384)
                return fail("--window needs a size WxH, e.g. 1136x640 (160x90 to 16384x16384)");
        } else {
            // Quotes argv[i] and not arg, which has lost its "=value" part by now.
            return fail("unknown option '" + std::string(argv[i]) + "' (see --help)");
        }
    }
    return o;
}

// Handles each line on its own and returns the commands in file order, not sorted by time. Lines
// starting with timeout, include or inject are recognised first, as they have no time in front. No
// file is opened here: loadInto follows the includes.
std::vector<ScriptCommand> parseScript(const std::string& text, std::vector<std::string>* errors) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto report = [&](const std::string& msg) {
        if (errors) errors->push_back("script line " + std::to_string(lineNo) + ": " + msg);
    };
    while (std::getline(in, raw)) {
        // Counted before any line is skipped, so blank and comment lines keep the reported numbers
        // equal to those in the file.
        ++lineNo;
        // line is a view into raw, which the next getline overwrites; whatever a command keeps has
        // to be copied into a std::string.
        std::string_view line = raw;
        // '#' starts a comment at the line's start or after a space (not inside a name).
        for (std::size_t p = line.find('#'); p != std::string_view::npos;
             p = line.find('#', p + 1)) {
            // In "2 click Canvas/Item#3 # roll" the first '#' follows 'm' and stays, the second
            // follows a space and cuts the line there.
            if (p == 0 || line[p - 1] == ' ' || line[p - 1] == '\t') {
                line = line.substr(0, p);
                break;
            }
        }
        line = trim(line);
        if (line.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        // The space is part of the match. A bare "timeout" has none left after trim, so it goes on
        // to the time check below and is reported there.
        if (line.substr(0, 8) == "timeout ") {
            nextWord(line);
            double seconds = 0;
            // The operands run left to right, so line.empty() sees what is left after the number:
            // "timeout 5 s" is refused.
            if (!parseNumber(nextWord(line), &seconds) || seconds <= 0 || !line.empty()) {
                report("timeout needs a game time in seconds, more than 0");
                continue;
            }
            c.verb = "timeout";
            c.time = seconds;
            out.push_back(std::move(c));
            continue;
        }
        // The path is the whole rest of the line, so a file name may contain spaces. nextWord has
        // to run first, because it removes the verb from line.
        if (line.substr(0, 8) == "include " || line.substr(0, 7) == "inject ") {
            c.verb = std::string(nextWord(line));
            c.path = std::string(line);
            out.push_back(std::move(c));
            continue;
        }
        std::string_view timeWord = nextWord(line);
        if (!parseNumber(timeWord, &c.time) || c.time < 0) {
            std::string msg(timeWord);
            report(msg.append(" is not a game time in seconds"));
            continue;
        }
        // Empty when the line holds only a time; the last branch reports that case.
        c.verb = std::string(nextWord(line));
        if (c.verb == "click" || c.verb == "tap") {
            if (line.empty()) {
                report(c.verb + " needs a scene path");
                continue;
            }
            // The rest of the line is taken whole, so object names with spaces work here.
            c.path = std::string(line);
        } else if (c.verb == "expect") {
            // Here the path ends at the first blank, since a property and a value follow. "3
            // expect Canvas/Title text Roll  now" gives the path Canvas/Title, the property text
            // and the value "Roll  now" with both inner spaces.
            c.path = std::string(nextWord(line));
            c.property = std::string(nextWord(line));
            std::string_view v = line;
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            // "\n" in a value stands for a line break (captions of two lines).
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Only a backslash followed by n is replaced; other backslashes are copied as they
                // stand. The bounds test covers a backslash at the very end.
                if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
                    c.value += '\n';
                    ++i;
                } else {
                    c.value += v[i];
                }
            }
            // For "record" any field name passes, because only the game knows its fields; for a
            // scene path the property must be one of the four.
            const bool known = c.path == "record"
                                   ? !c.property.empty()
                                   : (c.property == "text" || c.property == "active" ||
                                      c.property == "interactable" || c.property == "alpha");
            const bool flag = c.property == "active" || c.property == "interactable";
            // Only shows whether the alpha value is a number; the command keeps the text in value.
            float a = 0;
            if (c.path.empty() || !known || (flag && c.value != "true" && c.value != "false") ||
                (c.property == "alpha" && c.path != "record" && !parseNumber(c.value, &a))) {
                report(
                    "expect needs <path> text|active|interactable|alpha <value>, or record "
                    "<field> <value>");
                continue;
            }
        } else if (c.verb == "down" || c.verb == "up") {
            // Each declarator is evaluated in full before the next, so x is taken off the line
            // before y.
            std::string_view xs = nextWord(line), ys = nextWord(line);
            if (!parseNumber(xs, &c.x) || !parseNumber(ys, &c.y) || !line.empty()) {
                report(c.verb + " needs canvas coordinates x y");
                continue;
            }
        } else if (c.verb == "pause" || c.verb == "resume" || c.verb == "quit") {
            if (!line.empty()) {
                report(c.verb + " takes nothing after it");
                continue;
            }
        } else {
            report(c.verb.empty() ? "a command is missing after the time"
                                  : "unknown command '" + c.verb + "'");
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

namespace {

// 4194304 bytes. The error text below and the check in GameSession's constructor state the same
// limit separately.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;
// Counts the outermost script as well; the message in loadInto spells out the 8.
constexpr int kMaxIncludeDepth = 8;

// A script is a small text file: a folder, a device or anything huge is refused.
bool readScriptFile(const std::filesystem::path& file, std::string* text, std::string* why) {
    std::error_code ec;
    // Also false for a missing file. Testing before opening matters, as opening a pipe or a device
    // could block.
    if (!std::filesystem::is_regular_file(file, ec)) {
        *why = "the script " + file.string() + " is not a file";
        return false;
    }
    // On failure file_size returns the largest uintmax_t value and sets ec, so a size that cannot
    // be read is refused as well.
    if (std::filesystem::file_size(file, ec) > kMaxScriptBytes || ec) {
        *why = "the script " + file.string() + " is larger than 4 MB";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *why = "cannot read the script " + file.string();
        return false;
    }
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, not an error here: the text is then empty and gives a
    // script without commands.
    ss << in.rdbuf();
    *text = ss.str();
    return true;
}

// Reads one script and appends its commands to out, calling itself at each include so that the
// included lines land in that place. open is the chain of scripts being read, outermost first;
// each call pushes its own file and pops it at the end.
void loadInto(const std::filesystem::path& file, std::vector<std::filesystem::path>& open,
              std::vector<ScriptCommand>& out, std::vector<std::string>* errors) {
    auto report = [&](const std::string& msg) {
        if (errors) errors->push_back(msg);
    };
    std::string text, why;
    // Leaves before anything is pushed, so open stays balanced.
    if (!readScriptFile(file, &text, &why)) return report(why);
    // Has to be read before the push below: only the outermost script finds open empty.
    const bool included = !open.empty();
    std::vector<std::string> lineErrors;
    std::vector<ScriptCommand> commands = parseScript(text, &lineErrors);
    // Errors of the outermost script go without a file name, which GameSession puts in front of
    // them.
    for (const std::string& e : lineErrors) report(included ? file.string() + ": " + e : e);
    std::error_code ec;
    // The normalised path makes different spellings of one file compare equal, such as
    // "a/../b.txt" and "b.txt".
    const std::filesystem::path self = std::filesystem::weakly_canonical(file, ec);
    open.push_back(self);
    const std::filesystem::path folder = file.parent_path();
    for (ScriptCommand& c : commands) {
        // Must come before the command is moved into out.
        if (included && c.file.empty()) c.file = file.string();
        if (c.verb == "inject") {
            // With the script at scripts/main.txt, "inject recs/a.json" becomes
            // scripts/recs/a.json. An absolute path replaces the folder.
            c.path = (folder / c.path).string();
            out.push_back(std::move(c));
        } else if (c.verb == "include") {
            const std::filesystem::path inc = folder / c.path;
            const std::string where = (included ? file.string() + ": " : std::string()) +
                                      "script line " + std::to_string(c.line) + ": ";
            const std::filesystem::path incSelf = std::filesystem::weakly_canonical(inc, ec);
            // If a includes b and b includes a, open is [a, b] when a turns up again, and the
            // include is refused. Only the open chain is searched, so a script may be included
            // twice in a row.
            if (std::find(open.begin(), open.end(), incSelf) != open.end())
                report(where + "include " + c.path + " would include itself");
            else if (static_cast<int>(open.size()) >= kMaxIncludeDepth)
                report(where + "include " + c.path + " goes deeper than 8 scripts");
            else
                loadInto(inc, open, out, errors);
        } else {
            out.push_back(std::move(c));
        }
    }
    // Frees the file for a later include by another line.
    open.pop_back();
}

}  // namespace

// Commands that could be read are returned even when others failed, so a caller that needs the
// script complete must check *errors, as GameSession does.
std::vector<ScriptCommand> loadScript(const std::filesystem::path& file,
                                      std::vector<std::string>* errors) {
    std::vector<ScriptCommand> out;
    std::vector<std::filesystem::path> open;
    loadInto(file, open, out, errors);
    return out;
}
