// One-step repairs of the map's data that the Modify and Selection menus offer: water levels
// and the terrain under water set to agree with the heights, the grass cleared along the map's
// border, and the unreachable flag set on the selected hexes.
#pragma once

#include <cstdint>
#include <functional>

namespace kelm {

// Depth of water above which the water level correction marks a hex deep water (an editor
// preference).
extern int32_t dont_enter_water_height;

// Every valid hex (only the selected ones while some hex is selected): a level below the hex's
// height is cleared; a level above it makes the terrain deep water (4) when the water is deeper
// than `deep`, else shallow water (5). A level equal to the height changes nothing.
void correct_water_level(int32_t deep, bool only_selected);

// Clears both grass values of the node one step in direction dir (0..5, 6 the node itself) from
// (nx, ny), marks it cleared in bit 0 of `objektek` and updates its fogged copy. A node outside
// the node table raises ERangeError and changes nothing.
void clear_node_grass(int32_t nx, int32_t ny, int32_t dir);
// Clears the grass of the nodes along the map's four edges.
void remove_border_grass();

// `unreachable` of every selected hex becomes value.
void set_unreachable_on_selection(uint8_t value);

// The fog setting after "Toggle FoW all visible": on (0) and all visible (2) change places, off
// (1) stays.
uint8_t toggled_fog_all_visible(uint8_t fog);

// Every human without a gallery face gets a new face seed drawn from `seed_source` (0 ..
// 2147483646), which the portrait stream takes too, loses its gallery and face number and, when
// it has a portrait, a new random portrait of its sex, nation, class and side with the colours
// taken from it. A side above 9 raises ERangeError; the humans before it keep their new faces.
void random_faces(const std::function<int32_t()>& seed_source);

} // namespace kelm
