/*
 * Turns the comma-separated story text into the entries of a single event. Both ways in, the free
 * function and the book, cut the text into lines and pass them to the same reader, so entries and
 * problems come out alike. The line and field views point into the source text and copy nothing,
 * so that text must outlive them; the finished entries and problems own their strings. The book
 * reads its events once, on construction, and its lookup relies on the ascending id order made
 * there.
 */
#include "story/StoryScript.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// The whole trimmed text must be the number: "12x" or a value beyond int gives false. *out may
// still have been written then (12 for "12x"), so use it only after true.
bool parseInt(std::string_view s, int* out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars itself refuses a leading plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool blank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

}  // namespace

std::vector<std::string_view> splitStoryLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // CRLF is one ending; without this step its LF would add an empty line and shift the
        // numbers in the problems.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> splitStoryFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // i runs one past the last character so that the end closes the last field: "1,2," gives "1",
    // "2" and "".
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == ',') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    return fields;
}

namespace {

// The entries of one event from the script's lines (numbered from 1 in the problems).
StoryScript readEvent(const std::vector<std::string_view>& lines, int storyID) {
    StoryScript out;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        // Passed over but still counted in n, so problem numbers match the text.
        if (blank(line)) continue;
        auto problem = [&](const char* why) {
            out.problems.push_back("story line " + std::to_string(n + 1) + ": " + why + ": " +
                                   std::string(line));
        };
        // The event id first: the other fields only of this event's lines.
        int id = 0;
        // Without a comma find gives npos and substr takes the whole line as the id.
        if (!parseInt(line.substr(0, line.find(',')), &id)) {
            problem("the event id is not a number");
            continue;
        }
        if (id != storyID) continue;
        const auto f = splitStoryFields(line);
        if (f.size() < 5) {
            problem("fewer than five fields");
            continue;
        }
        StoryEvent e;
        e.story_id = id;
        if (!parseInt(f[1], &e.desc_id)) {
            problem("the entry number is not a number");
            continue;
        }
        e.chr_name = std::string(f[2]);
        e.txt = std::string(f[3]);
        e.type = std::string(f[4]);
        out.events.push_back(std::move(e));
    }
    return out;
}

// Editors on some systems begin a UTF-8 text with a byte order mark: it is not content.
std::vector<std::string_view> scriptLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return splitStoryLines(text);
}

}  // namespace

StoryScript loadStoryScript(std::string_view text, int storyID) {
    return readEvent(scriptLines(text), storyID);
}

StoryBook::StoryBook(std::string text) : text_(std::move(text)) {
    // The views must come from the member: the parameter has been moved from.
    const auto lines = scriptLines(text_);
    std::vector<int> ids;
    for (std::string_view line : lines) {
        int id = 0;
        if (!blank(line) && parseInt(line.substr(0, line.find(',')), &id) &&
            std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    // Each event read the same way as on its own, problems included.
    for (int id : ids) events_.emplace_back(id, readEvent(lines, id));
}

StoryScript StoryBook::script(int storyID) const {
    auto it = std::lower_bound(events_.begin(), events_.end(), storyID,
                               [](const auto& e, int id) { return e.first < id; });
    // lower_bound may stop at a larger id: with events 1 and 3, asking for 2 lands on 3.
    if (it != events_.end() && it->first == storyID) return it->second;
    return loadStoryScript(text_, storyID);  // no entries: only the lines nobody owns
}
