// The story script: any text gives the entries of the event asked for (first byte) and a
// named problem per unreadable line, never a crash.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "story/StoryScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int id = data[0] % 13;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const StoryScript s = loadStoryScript(text, id);
    const std::size_t lines = splitStoryLines(text).size();
    FUZZ_CHECK(s.events.size() + s.problems.size() <= lines);
    for (const StoryEvent& e : s.events) FUZZ_CHECK(e.story_id == id);
    return 0;
}
