// The mission's resource sources (oil and kelmite deposits): numbered marks on hexes, kept in the
// game's table of at most 400 (specs 1..nspecs, the hex's `spec` naming its entry). The editor
// creates, deletes and shifts them and keeps the numbers on the hexes consistent. Beside them,
// the map's size in hexes.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

struct tmap;

// Creates a source of the kind (1 oil, 2 kelmite) on the hex. Returns the refusal shown to the
// user (a source or a unit on the hex, or the table full), and empty when it was created.
std::string create_source(int32_t x, int32_t y, int32_t kind);
// Deletes source n (1..nspecs; other numbers do nothing): the later entries move down one place
// and the numbers on their hexes follow; the hex (x, y) loses its mark.
void delete_source(int32_t x, int32_t y, int32_t n);
// Moves source n by (dx, dy) when the new hex lies on the map.
void shift_source(int32_t n, int32_t dx, int32_t dy);

// The number of hexes of the map's first row, and of its rows; 0 without a map.
int32_t map_width_hexes(const tmap* m);
int32_t map_height_hexes(const tmap* m);

} // namespace kelm
