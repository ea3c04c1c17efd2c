// The map cursor's picture, drawn from the cursor sprite sets for the cursor texture.
#pragma once

#include <cstdint>

namespace kelm {

// Clears the 64 x 64 layer of 16-bit pixels and draws picture `type` of cursor set `set`
// (1..maxcursors; sprite slot set - 1) in colour table `colour` (0..4) at (31, 31); a set of 0
// or less leaves the layer empty. A set, colour or picture the game's data lacks draws the
// default cursor (set 1, picture 1); false when even that is missing.
bool draw_map_cursor(int32_t set, int32_t colour, int32_t type, uint16_t* pixels);

} // namespace kelm
