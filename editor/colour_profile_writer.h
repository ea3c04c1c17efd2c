// The writing side of the colour profiles: a profile in memory written back as the text the
// palette registry reads, the colour words shown to the user, and the mission's own profile
// written into a mission folder when the mission is saved.
#pragma once

#include "pictures/color_profile.h"

#include <cstdint>
#include <string>

namespace kelm {

// Upper-case hexadecimal digits without prefix, at least six (0 gives "000000").
std::string color_to_hex6(uint32_t value);
// The profile as "begin", its rules and "end", one line each, into the file (its folder made
// when missing). A null profile writes the two lines alone.
void write_coldef(const tcolorproc* profile, const std::string& file);
// The active mission profile into the mission folder of the name as "colors.txt"; nothing when
// the mission has no profile.
void save_mission_coldef(const std::string& mission);

} // namespace kelm
