// The map preferences dialog's rules without a display: the labels of its campaign and mission
// number lists, the fog group step, the check of the working files, the author field, and the
// mission's title, briefing and place read from its text lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t mission_campaign_count = 7; // 0 none .. 6
constexpr int32_t mission_number_count = 21;  // 0 unsorted .. 20

// "No Campaign", "American Campaign", ... "Extra Campaign 2".
const char* mission_campaign_label(int32_t campaign);
// 0 "Unsorted"; 1..15 "Mission 01".."Mission 15"; 16..19 "Mission alt. 12".."Mission alt. 15";
// 20 "Mission 20".
std::string mission_number_label(int32_t number);
// The fog group after a press of its button: 1..9 and back to 1.
int32_t next_fog_group(int32_t group);

// The error of "&Accept" when working files are on and a name is missing; empty when none.
const char* working_files_error(bool enabled, const std::string& input, const std::string& output);
extern const char* const working_files_message;

// The author field: "(autor)" shows and means no author.
extern const char* const no_author_text;
std::string author_shown(const std::string& author);
std::string author_stored(const std::string& field);

// The mission's title ("@"), briefing ("%") and place line ("&") from its text lines, each
// without its first two characters; "Unnamed" and "No briefing" when missing.
struct TMissionDescription {
    std::string title = "Unnamed", briefing = "No briefing", place;
};
TMissionDescription mission_description(const std::vector<std::u16string>& lines);

} // namespace kelm
