// The SAIL menu's lists: the map's buildings, characters, resource sources and base positions
// written as script text for the mission author to paste into a module. Each line or entry ends
// in a carriage return, which the source page turns into a new line.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// Per building of the side (every building for side 0), in unit order:
// "<x>,<y>,<dir> {<n>: placed|hidden <side> <type>[, <ident>][, APE !!!] }" (x, y and n
// right-aligned in 3, dir in 2).
std::string building_list_text(int32_t player_side);
// The placed humans that are not inside a unit, one list each (face, identifier, its first three
// characters, sex, nation, "00", class, base skills, skills, name, importance, strength and
// speed), all in one list, joined by ", " and a carriage return.
std::string character_list_text();
// The resource markers: per oil or kelmite marker in their order "<x>,<y>, { OIL }" (x and y
// right-aligned in 3).
std::string source_list_text();
// The placed buildings of the side grouped by kind ("mcs_depot_pos" ... "mcs_behemoth_pos"), each
// as ", [x, y, dir]" after its group's name; kinds of no group are left out.
std::string base_positions_text(int32_t player_side);

} // namespace kelm
