// A digest of the whole simulation state: the unit table (every field the simulation steers), the
// occupancy of the map's hexes, the 22 random streams, the tick and the path-search credit. Two
// runs from the same start with the same orders give the same digest on every tick, on every
// machine and from every compiler; the fields go in one fixed order as little-endian integers
// (no addresses, no padding), hashed with 64-bit FNV-1a.
#pragma once

#include <cstdint>

namespace kelm {

uint64_t SimulationDigest();

} // namespace kelm
