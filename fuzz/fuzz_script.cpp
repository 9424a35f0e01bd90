// The --script format, and the command line: the first byte picks which. Command-line input
// is split at NUL bytes into arguments.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/Runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        std::vector<std::string> errors;
        for (const ScriptCommand& c : parseScript(text, &errors)) FUZZ_CHECK(c.time >= 0);
        return 0;
    }
    std::vector<std::string> args{"dicebattle"};
    std::string cur;
    for (char ch : text) {
        if (ch == '\0') {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The piece after the last NUL: a, NUL, b gives the arguments dicebattle, a and b, and an
    // empty text gives one empty argument.
    args.push_back(cur);
    std::vector<char*> argv;
    // Taken once args is complete, since a later push_back could move the strings and leave these
    // pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    // argv ends with a null pointer, which the count passed below leaves out.
    argv.push_back(nullptr);
    std::string error;
    auto o = parseRunnerOptions(static_cast<int>(args.size()), argv.data(), &error);
    if (o) {
        FUZZ_CHECK(o->dt >= 1e-4f && o->dt <= 1);
    } else {
        // A refusal must say why.
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
