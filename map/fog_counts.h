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
// One fog group's cells (see jakvidet()), taken once for a run of changes of that group.
struct TFogCells {
    int32_t* counts = nullptr;
    uint8_t* seen = nullptr;
    const uint8_t* occupants = nullptr;
};
inline TFogCells fog_cells(size_t g) {
    return {map->jakvidet_cells[g].get(), map->bylovidet_cells[g].get(), map->occupant_cells.get()};
}

// zmen_fog of map hex (x, y) for group cfogu (0..9), whose cells c are. Inline, as sight changes
// the counts of every hex its observers see at each of their steps: most changes pass no mark
// and only count and note what stands there, reading and writing the group's cells alone. Such a
// change goes from a count above 0 to one above 0 (one from 0 or below ends at a mark), and a
// count that rises above 0 from 0 or below sets the explored bit on its way: the bit is set.
// zmen_fog_at is the same for the hex's cell given (hex_cell(x, y)), which a walk over offsets
// from one centre finds by adding.
inline void zmen_fog_at(const TFogCells& c, size_t cell, int32_t x, int32_t y, int32_t cfogu,
                        int32_t h) {
    int32_t& count = c.counts[cell];
    const int32_t before = count;
    count += h;
    const int32_t after = count;
    const uint8_t occupant = c.occupants[cell];
    const bool unit_mark =
        occupant && std::min(before, after) <= 255 && std::max(before, after) > 0;
    if (after == 0 || (after > 0 && after <= h) || unit_mark) {
        if (after >= 0) hexes[y][x].fog |= bitf[static_cast<size_t>(cfogu)];
        zmen_fog_marks(x, y, cfogu, h, before);
        return;
    }
    if (after > 0) c.seen[cell] = occupant & static_cast<uint8_t>(~hex_occupied);
}

inline void zmen_fog_in(const TFogCells& c, int32_t x, int32_t y, int32_t cfogu, int32_t h) {
    zmen_fog_at(c, hex_cell(x, y), x, y, cfogu, h);
}

inline void zmen_fog(int32_t x, int32_t y, int32_t cfogu, int32_t h) {
    if (invalid_hex(x, y) || cfogu < 0 || cfogu > 9) return;
    zmen_fog_in(fog_cells(static_cast<size_t>(cfogu)), x, y, cfogu, h);
}

} // namespace kelm
