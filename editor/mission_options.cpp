// The map preferences dialog's rules.
#include "editor/mission_options.h"

#include "core/text/wide_string.h"

#include <cstdio>

namespace kelm {

// Supplies the map preferences dialog with labels, checks and conversions that depend on their
// arguments alone. The description reader turns a mission's text lines into title, briefing and
// place.
const char* const working_files_message =
    "Please insert working filenames or disable theirs using in bottom of page Description";
const char* const no_author_text = "(autor)";

const char* mission_campaign_label(int32_t campaign) {
    static const char* const labels[mission_campaign_count] = {
        "No Campaign",     "American Campaign", "Arabian Campaign", "Russian Campaign",
        "Apeman Campaign", "Extra Campaign 1",  "Extra Campaign 2"};
    // A campaign outside 0..6 gives an empty label instead of reading past the table.
    return campaign >= 0 && campaign < mission_campaign_count ? labels[campaign] : "";
}

std::string mission_number_label(int32_t number) {
    if (number <= 0) return "Unsorted";
    // Numbers 16 to 19 are second versions of missions 12 to 15, hence the 4 taken off: 17 shows
    // as "Mission alt. 13".
    if (number >= 16 && number <= 19) return "Mission alt. " + std::to_string(number - 4);
    char text[24];
    std::snprintf(text, sizeof text, "Mission %02d", int(number));
    return text;
}

int32_t next_fog_group(int32_t group) {
    // 8 gives 9, and 9 % 9 + 1 gives 1 again.
    return group % 9 + 1;
}

const char* working_files_error(bool enabled, const std::string& input, const std::string& output) {
    return enabled && (input.empty() || output.empty()) ? working_files_message : "";
}

std::string author_shown(const std::string& author) {
    return author.empty() ? no_author_text : author;
}

std::string author_stored(const std::string& field) {
    // Undoes author_shown, so the placeholder is not stored as a name.
    return field == no_author_text ? std::string() : field;
}

TMissionDescription mission_description(const std::vector<std::u16string>& lines) {
    TMissionDescription d;
    bool title = false, briefing = false, place = false;
    // The first line of each kind counts.
    auto take = [](bool& taken, std::string& field, const std::u16string& entry) {
        if (taken) return;
        // Marked as taken even when nothing follows the two dropped characters: a bare "@" makes
        // the title empty instead of "Unnamed", and a later "@ Coast" is ignored.
        taken = true;
        field = Utf16ToUtf8(entry.size() > 2 ? entry.substr(2) : std::u16string());
    };
    for (const std::u16string& entry : lines) {
        if (entry.empty()) continue;
        if (entry[0] == u'@') take(title, d.title, entry);
        if (entry[0] == u'%') take(briefing, d.briefing, entry);
        if (entry[0] == u'&') take(place, d.place, entry);
    }
    return d;
}

} // namespace kelm
