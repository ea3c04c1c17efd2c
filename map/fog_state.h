// The fog mode and the explored bit of each fog group, which the fog of war keeps and the
// creation checks read (a building may not be placed on a hex its side has never explored).
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

// 0 fog shown; 1 fog display switched off; 2 fog switched off.
inline uint8_t druh_fogu = 0;
// The explored bit of each group in thex::fog; groups 0 and 9 have none.
inline constexpr std::array<uint16_t, 10> bitf{0, 2, 4, 8, 16, 32, 64, 128, 1, 0};

} // namespace kelm
