// The editor's editing of the hex selection and the map areas: the selection flag of every hex
// (bit 0 of its `selected` byte), hex masks taken from and put back into the selection, a mask
// combined with the selection in four modes, whole-layer snapshots of heights, terrain types and
// grass for the undo store, and the creation, colour, shortcut digit, redefinition and selection
// of areas.
#pragma once

#include "map/map_areas.h"

#include <cstdint>
#include <memory>

namespace kelm {

// Selection modes.
constexpr uint8_t shift_mode_replace = 1;
constexpr uint8_t shift_mode_add = 2;
constexpr uint8_t shift_mode_sub = 3;
constexpr uint8_t shift_mode_invert = 4;

using PSelection = std::unique_ptr<tselection>;

// nareas, areanamenumber, active_area and the shortcut table to 0 (the records are not freed).
void init_areas();
// A mask over the bounding box of the selected hexes (empty when none is selected).
void selection_snapshot(PSelection& out);
// Clears the selection, then writes the mask's bytes onto the hexes of the map it covers.
void selection_restore(const tselection& mask);
// Applies the mode to every hex of the map marked in the mask.
void selection_apply(const tselection& mask, uint8_t mode);
void selection_clear();
// Modes 1 and 2 set bit 0, 3 clears it, 4 toggles it; other modes and hexes off the map do
// nothing.
void selection_set_hex(int32_t x, int32_t y, uint8_t mode);
// The bytes held by the masks of all areas (dx * dy + 52 each).
int64_t areas_memory();

// Layer snapshots (the caller owns them): heights and terrain one byte per position of the map's
// bounding box from hex (0, 0), marked held where a hex of the map lies; grass three bytes per
// node.
PSelection heights_snapshot();
PSelection terrain_snapshot();
PSelection grass_snapshot();
// Put back what a snapshot holds; positions it does not hold or off the present map are left
// alone, and a grass snapshot writes only the nodes the present map has.
void heights_restore(const tselection& s);
void terrain_restore(const tselection& s);
void grass_restore(const tselection& s);

// A random saturated colour from the editor's random stream (red in the low byte).
uint32_t random_area_color();
// Appends a new area ("AreaNN", a random colour, visible, the first free digit) and makes it
// active; the caller checks the limit of 200.
tarea* area_new();
void area_clear_shortcut(int32_t n);
// Gives the area the digit, taking it from another area; a blank takes its digit away.
void area_set_shortcut(int32_t n, char c);
// Changes the area's mask with the selection: 1 becomes it, 2 adds, 3 removes, 4 toggles the
// selected hexes; the user's selection is kept.
void area_redefine(int32_t n, uint8_t mode);
// Changes the selection with the area's mask (an undo step "Select Area" first).
void area_select(int32_t n, uint8_t mode);

// The areas panel's commands. Create: nothing at 200 areas, else a new area made of the
// selection. Delete: the active area (the next one takes its place, or the one before when it
// was the last). Show or hide all. A press on an area's visibility toggles it; with Alt it shows
// that area alone, or every area when it already was the only one shown. Each refreshes the area
// colours and the minimap marks.
void area_create_command();
void area_delete_command();
void areas_set_visible(bool visible);
void area_visibility_press(int32_t n, bool alt);
// The colours of the info view and the minimap marks after a change of the areas.
void areas_changed();

} // namespace kelm
