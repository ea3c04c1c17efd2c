// The missions folder as the browsing dialogs show it.
#include "editor/mission_catalogue.h"

#include "core/archive/pak_stacks.h"
#include "core/text/file_hooks.h"
#include "editor/editor_session.h"
#include "editor/mission_writer.h"
#include "platform/ascii_text.h"
#include "platform/path.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace kelm {

namespace {

using platform::AsciiUpper;
using platform::TrimBlanks;

// Adds a name unless one spelled the same in any letter case is there already.
void add_name(std::vector<std::string>& names, std::set<std::string>& seen,
              const std::string& name) {
    // The set holds the upper case form and the list the spelling met first: after "Alps", "ALPS"
    // is dropped. The order in which callers add names therefore decides which spelling is shown.
    if (!name.empty() && seen.insert(AsciiUpper(name)).second) names.push_back(name);
}

void sort_names(std::vector<std::string>& names) {
    // The comparison ignores case like add_name does, so two names from the same list never
    // compare as equal and the order is definite.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return AsciiUpper(a) < AsciiUpper(b);
    });
}

} // namespace

TMissionCatalogue mission_catalogue() {
    TMissionCatalogue out;
    std::set<std::string> groups, loose;
    for (const platform::DirEntry& e : platform::ListDirectory(missions_folder()))
        if (e.IsDirectory && e.Name != "." && e.Name != "..") add_name(out.groups, groups, e.Name);
    // The mission list adds groups and missions that have no folder on the disk. The text before
    // the first backslash is the group, so "Alps\M1" gives "Alps"; a name without one is a loose
    // mission.
    for (const std::string& m : list_missions()) {
        const size_t at = m.find('\\');
        if (at == std::string::npos)
            add_name(out.loose, loose, m);
        else
            add_name(out.groups, groups, m.substr(0, at));
    }
    // A loose mission on the disk is a folder of the missions folder too: it is listed once.
    std::erase_if(out.groups,
                  [&](const std::string& g) { return loose.count(AsciiUpper(g)) != 0; });
    sort_names(out.groups);
    sort_names(out.loose);
    return out;
}

std::vector<std::string> missions_in_group(const std::string& group) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const platform::DirEntry& e : platform::ListDirectory(missions_folder() + group))
        if (e.IsDirectory && e.Name != "." && e.Name != "..") add_name(out, seen, e.Name);
    // The backslash belongs to the prefix, so group "Alp" does not take in "Alps\M1". The second
    // test below leaves out names with a further backslash, which lie deeper than the group.
    const std::string prefix = AsciiUpper(group) + "\\";
    for (const std::string& m : list_missions())
        if (AsciiUpper(m).rfind(prefix, 0) == 0 && m.find('\\', prefix.size()) == std::string::npos)
            add_name(out, seen, m.substr(prefix.size()));
    sort_names(out);
    return out;
}

std::string map_size_from_text(const std::string& text) {
    bool in_main = false;
    size_t at = 0;
    // The equal case lets a last line without a line break, or an empty text, be read once. After
    // it, at lies one past the size and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = AsciiUpper(TrimBlanks(text.substr(at, end - at)));
        at = end + 1;
        if (line == "MAIN_DEFINITIONS") {
            in_main = true;
            continue;
        }
        // The closing line stops the search only once the opening line has been seen.
        if (in_main && line == "END_OF_MAIN_DEFINITIONS") break;
        if (line.rfind("SIZE", 0) != 0) continue;
        // "SIZE", one blank, the width up to the next blank, then the rest of the line.
        const std::string rest = line.size() > 5 ? line.substr(5) : std::string();
        // "SIZE 100 120" leaves "100 120" and gives "100x120"; with one number, "SIZE 100" gives
        // "100x". The parts stay text and are not checked as numbers.
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos) return rest + "x";
        return rest.substr(0, blank) + "x" + rest.substr(blank + 1);
    }
    return "?x?";
}

std::string read_map_size(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadDiskFile(path, bytes)) return "?x?";
    return map_size_from_text(std::string(bytes.begin(), bytes.end()));
}

std::string mission_map_size(const std::string& mission) {
    std::vector<uint8_t> bytes;
    // A file on the disk wins over the packed one, and the archive is asked only when the disk
    // read fails. The file name is appended directly, so mission_folder has to end with a
    // separator.
    if (ReadDiskFile(mission_folder(mission) + "map.txt", bytes))
        return map_size_from_text(std::string(bytes.begin(), bytes.end()));
    if (const auto packed = GamePakGetMemAndReadFile("Missions\\" + mission + "\\map.txt"))
        return map_size_from_text(std::string(packed->begin(), packed->end()));
    return "?x?";
}

std::string clean_duplicate_name(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (out.empty() && c == ' ') continue;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // above 127 can have.
        if (std::isalnum(uint8_t(c)) || c == ' ' || c == '!' || c == '-' || c == '_') out += c;
    }
    return out;
}

} // namespace kelm
