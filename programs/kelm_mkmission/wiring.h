// What kelm_mkmission connects: every hook the mission maker sets, in
// programs/kelm_mkmission/wiring.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace kelm::mkmission {

// A map's ground animations as the text map lists them: slot, picture, x, y.
using TGroundAnims = std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>>;

// Sets every hook the maker uses; the map's ground animations pass through `anims` from the text
// to the binary form as they stand (the maker loads no pictures).
void WireKelmMkmission(TGroundAnims& anims);

} // namespace kelm::mkmission
