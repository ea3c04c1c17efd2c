// The change of one fog count (`zmen_fog`), which sight makes for every hex its observers see
// at each of their steps. The explored bit, the display, the unit on the hex and what the group
// last saw there follow the count as map/fog_of_war.h describes.
#pragma once

#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"

#include <algorithm>
#include <cstdint>

namespace kelm {

// zmen_fog past the count and the explored bit, given the count before the change: the display
// at the marks 0 and up to h, the unit on the hex and what the group last saw there.
void zmen_fog_marks(int32_t x, int32_t y, int32_t cfogu, int32_t h, int32_t before);
// Inline, as sight changes the counts of every hex its observers see at each of their steps:
// most changes pass no mark and only count, set the explored bit and note what stands there.
inline void zmen_fog(int32_t x, int32_t y, int32_t cfogu, int32_t h) {
    if (invalid_hex(x, y) || cfogu < 0 || cfogu > 9) return;
    const auto g = static_cast<size_t>(cfogu);
    thex& hex = hexes[y][x];
    int32_t& count = hex.jakvidet[g];
    const int32_t before = count;
    count += h;
    if (count >= 0) hex.fog |= bitf[g];
    const int32_t after = count;
    const bool unit_mark =
        hex.jedn && std::min(before, after) <= 255 && std::max(before, after) > 0;
    if (after == 0 || (after > 0 && after <= h) || unit_mark) {
        zmen_fog_marks(x, y, cfogu, h, before);
        return;
    }
    if (after > 0) hex.bylovidet[g] = hex.jedn ? hex.jedn_typ : 0;
}

} // namespace kelm
