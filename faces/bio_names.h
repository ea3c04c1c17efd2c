// Character names: a nationality, a first name and a surname drawn from the rules' name tables
// (the creation stream for the simulation, the run-time's generator for callers outside it), and
// the short form of a full name for the interface.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// A full name for group 1..4 (American, Arabian, other, Russian) and sex 1..2. A nationality of
// 28 on entry forces the apes' single names; otherwise the nationality drawn is stored into it.
std::string BioGetName(int32_t group, int32_t sex, int32_t& nationality);
// The same outside the simulation: draws from the run-time's generator, not the game's streams.
std::string BioGetName_SAFE(int32_t group, int32_t sex, bool IsMonkey);
// "Peter Paul Smith" gives "P. P. Smith".
std::u16string BioShortName(const std::u16string& InName);

} // namespace kelm
