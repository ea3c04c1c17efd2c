// What the colour profile windows do to profiles and their files: copies of profiles and of
// single entries, the texts of the rule list and the grids, the names of the ten saved slots of a
// mission, the numbered text versions ("Colors.00", "Colors.01", ...) of a "colors.txt", and the
// step that applies changed profiles to the palettes and the map.
#pragma once

#include "pictures/color_profile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// A copy owning its rules (null for null).
PColorProc copy_coldef(const tcolorproc* profile);
// Copies every field of one entry into another; nothing when either is null.
void copy_colorcom(const tcolorcom* source, tcolorcom* destination);
// Exchanges two entries' contents; nothing when either is null.
void swap_colorcom(tcolorcom* a, tcolorcom* b);

// The value of a condition as shown (palette kind word, number or text).
std::string condition_value_text(const tcolorcom& c);
// The values of an action as shown ("r, g, b"; "p, RRGGBB"; or the number).
std::string action_value_text(const tcolorcom& c);
// A rule's line in the rule list: each condition's display name and value followed by a blank
// (negation not shown), "conditionless" with actions alone, "empty" with neither.
std::string rule_list_text(const tcolorrule& rule);

// The slot names, entries 1..10 ("" when a slot has no name).
using TProfileNames = std::array<std::string, 11>;
// Reads "colors_profile_names.txt" from bytes: "Profile", a slot number, its name; other words
// skipped, numbers outside 1..10 ignored. Raises the reader's error for a number that is none.
TProfileNames read_profile_names(const std::vector<uint8_t>& bytes);
// The same from a file; no names when it does not exist.
TProfileNames load_profile_names(const std::string& file);
void write_profile_names(const std::string& file, const TProfileNames& names);

// Folders and files of a mission's profiles on disk (with separators at the end of folders).
std::string mission_profile_folder(const std::string& mission);
std::string global_profile_folder();
// The profile's name as the archives read it: "Missions\<mission>\<file>".
std::string mission_profile_name(const std::string& mission, const std::string& file);
// "colors<N>.txt".
std::string profile_slot_file(int32_t slot);

// The versions of the "colors.txt" of a folder.
struct TColourVersions {
    std::vector<int32_t> numbers; // in listing order, at most 1001
    int32_t highest = -1;
    int32_t current = -1; // the index in `numbers` of the first of the size of colors.txt
};
TColourVersions list_colour_versions(const std::string& folder);
// "Colors." and the number with at least two digits.
std::string colour_version_file(int32_t number);

// The apply step: the registered palettes recomputed from the active profiles, the grass
// palettes prepared again and the map view repainted.
void apply_colour_profiles();

} // namespace kelm
