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
// most changes pass no mark and only count and note what stands there, reading and writing the
// group's cells alone. Such a change goes from a count above 0 to one above 0 (from one up to 0,
// it passes a mark), and a count first rises above 0 through a change that sets the explored bit
// and ends at a mark: the bit is already set.
inline void zmen_fog(int32_t x, int32_t y, int32_t cfogu, int32_t h) {
    if (invalid_hex(x, y) || cfogu < 0 || cfogu > 9) return;
    const auto g = static_cast<size_t>(cfogu);
    const size_t cell = hex_cell(x, y);
    int32_t& count = map->jakvidet_cells[g][cell];
    const int32_t before = count;
    count += h;
    const int32_t after = count;
    const uint8_t occupant = map->occupant_cells[cell];
    const bool unit_mark =
        occupant && std::min(before, after) <= 255 && std::max(before, after) > 0;
    if (after == 0 || (after > 0 && after <= h) || unit_mark || (after >= 0 && before <= 0)) {
        if (count >= 0) hexes[y][x].fog |= bitf[g];
        zmen_fog_marks(x, y, cfogu, h, before);
        return;
    }
    if (after > 0) map->bylovidet_cells[g][cell] = occupant & static_cast<uint8_t>(~hex_occupied);
}

} // namespace kelm
