// The mission's resource sources (oil and kelmite deposits): numbered marks on hexes, kept in the
// game's table of at most 400 (specs 1..nspecs, the hex's `spec` naming its entry). The editor
// creates, deletes and shifts them and keeps the numbers on the hexes consistent. When map content
// moves (pastes, the map resize) units, environment objects and sources are shifted by a hex
// offset, and what would leave the playable map is removed. Beside them, the map's size in hexes.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

struct tmap;
struct tprekazka;
class TQVUnit;

// Creates a source of the kind (1 oil, 2 kelmite) on the hex. Returns the refusal shown to the
// user (a source or a unit on the hex, or the table full), and empty when it was created.
std::string create_source(int32_t x, int32_t y, int32_t kind);
// Deletes source n (1..nspecs; other numbers do nothing): the later entries move down one place
// and the numbers on their hexes follow; the hex (x, y) loses its mark.
void delete_source(int32_t x, int32_t y, int32_t n);
// Moves source n by (dx, dy) when the new hex lies on the map.
void shift_source(int32_t n, int32_t dx, int32_t dy);

// Whether the hex is off the map or on its border or withdraw edge (kinds 4 and 5).
bool hex_outside_play(int32_t x, int32_t y);
// Moves the unit's every hex position by (dx, dy), or destroys it (with its base when it is the
// base's main building) when its new position is outside the playable map; true when moved.
bool shift_unit(TQVUnit* unit, int32_t dx, int32_t dy);
// A placed unit's screen points: the start and end of its movement step and its drawing
// position between them by its phase.
void update_unit_draw_position(TQVUnit* unit);
// Moves the object by (dx, dy), or destroys it when the new position is outside the playable
// map; true when moved.
bool shift_env_object(tprekazka* object, int32_t dx, int32_t dy);
// Removes the object from the map and from the object table when its position moved by (dx, dy)
// would be outside the playable map.
void delete_env_object_if_outside(tprekazka* object, int32_t dx, int32_t dy);

// The number of hexes of the map's first row, and of its rows; 0 without a map.
int32_t map_width_hexes(const tmap* m);
int32_t map_height_hexes(const tmap* m);

} // namespace kelm
