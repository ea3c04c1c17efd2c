// The highest side number: sides are 0..maxsides, 9 the spectators'. The rules' side table and
// the multiplayer protocol's side fields both count to it.
#pragma once

#include <cstdint>

namespace kelm {

constexpr int32_t maxsides = 9;

} // namespace kelm
