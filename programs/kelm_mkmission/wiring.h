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

// What the maker carries from the text map to the binary one without the parts of the game that
// use it: the ground animations (it loads no pictures) and the micro-logic values (it runs no
// units), as the text gives them.
struct TPassedThrough {
    TGroundAnims anims;
    int32_t credits = 0, first_unit = 0;
};

// Sets every hook the maker uses.
void WireKelmMkmission(TPassedThrough& passed);

} // namespace kelm::mkmission
