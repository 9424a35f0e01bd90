// The story script: one text, one entry a line, five comma-separated fields
// (event id, entry number, picture name, message, entry type). Parsing is a pure function so
// the screen and the tests read the script the same way.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One entry of a running event, as the script gives it.
struct StoryEvent {
    int story_id = 0;
    int desc_id = 0;
    std::string chr_name;  // picture under "event/"; empty keeps the one showing
    std::string txt;       // message of a "talk" entry
    std::string type;      // "talk" (or empty), "fade_in", "fade", "bg"
};

struct StoryScript {
    std::vector<StoryEvent> events;  // the entries of the event asked for, in file order
    // One line per line that could not be read: "story line N: <why>: <the line>".
    std::vector<std::string> problems;
};

// Lines end at LF, CR or CRLF; a last line without an ending counts, an empty tail does not.
std::vector<std::string_view> splitStoryLines(std::string_view text);
// Every comma splits; empty fields are kept.
std::vector<std::string_view> splitStoryFields(std::string_view line);
// The entries of one event. A leading UTF-8 byte order mark is passed over. Blank lines are passed
// over. A line whose event id is not an integer, and a line of this event with fewer than five
// fields or a non-integer entry number, is left out and named in `problems`; the rest of the event
// still plays.
StoryScript loadStoryScript(std::string_view text, int storyID);

// The whole script, parsed once and kept, so that an event opens without reading or parsing
// the file: each event gives what loadStoryScript gives for it.
class StoryBook {
public:
    explicit StoryBook(std::string text);
    StoryScript script(int storyID) const;

private:
    std::string text_;
    std::vector<std::pair<int, StoryScript>> events_;  // by event id, ascending
};
