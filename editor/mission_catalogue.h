// What the mission browser and the save-as chooser show: the group folders of the missions
// folder and the missions in each (those on the disk and those the archives hold), the size a
// mission's map text declares, and the cleaning of a name typed for a duplicate.
#pragma once

#include <string>
#include <vector>

namespace kelm {

struct TMissionCatalogue {
    // Group folders, sorted without regard to case.
    std::vector<std::string> groups;
    // Missions that stand directly in the missions folder (as the archives' demo does).
    std::vector<std::string> loose;
};
TMissionCatalogue mission_catalogue();
// The mission folders of one group folder, sorted without regard to case.
std::vector<std::string> missions_in_group(const std::string& group);

// "<width>x<height>" from the "SIZE" line of a map text's main definitions, else "?x?".
std::string map_size_from_text(const std::string& text);
// The same of a map.txt on the disk; "?x?" when it cannot be read.
std::string read_map_size(const std::string& path);
// The size a mission's map.txt declares: the disk's copy, else the archives'.
std::string mission_map_size(const std::string& mission);

// Leading blanks removed and every character other than letters, digits, blank, "!", "-" and
// "_" dropped.
std::string clean_duplicate_name(const std::string& name);

} // namespace kelm
