// The editor's terraforming: the height step between neighbouring hexes limited and single pits
// smoothed until the map is stable, the derived terrain (node heights, slopes, slope directions,
// ground textures, grass shading) brought up to date over the whole map or over the visible part,
// and the growth of the list of changed hexes that the ground redraw reads.
#pragma once

#include "map/terrain_preparation.h"

#include <cstdint>

namespace kelm {

enum class TTerraformMethod : int32_t { lower_high_hexes = 0, raise_low_hexes = 1 };

struct TTerraformSettings {
    int32_t max_slope_selected = 6;   // 1..6
    int32_t max_slope_unselected = 6; // 1..6
    TTerraformMethod method = TTerraformMethod::raise_low_hexes;
};
extern TTerraformSettings terraform_settings;

// Step limiting, repeated until a pass changes nothing; true when the first pass changed nothing.
bool limit_height_steps();
bool limit_height_steps_rect(const THexRect& r);
// Step limiting and pit smoothing until stable. The rectangle variant stops as soon as the steps
// are stable, so pits are smoothed there only while steps were being limited.
void terraform_and_smooth();
void terraform_and_smooth_rect(const THexRect& r);
// The visible part of the map (the map view rectangle) in hex units.
void view_hex_rect(THexRect& r);
// The ground texture of every node (or of the rectangle's hexes) from the dummy texture sets.
void node_textures();
void node_textures_rect(const THexRect& r);
// Terraforming with the whole derived terrain, over the whole map or the visible part.
void terraform_and_update_map();
void terraform_and_update_view();
// The derived terrain after terrain types or restored heights, without terraforming: the game's
// preparation with the node textures.
void uprav_mapu_bez_zmeny_vysek_ed();
// The node textures chosen without moving the terraforming random stream (after a mission was
// opened, so that opening and saving again keeps the mission's streams).
void node_textures_keeping_streams();

// Whether the hex is a pit: its longest run of neighbours not higher than it (neighbours off the
// map count as not higher, the run read around the hex with wrapping) is shorter than 3.
bool hex_is_pit(int32_t x, int32_t y);

void add_hex_change_if_on_map(int32_t x, int32_t y);
// Below 10000 entries: the four neighbours (x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y) of every
// entry present at the start are added.
void grow_hex_change_list();

} // namespace kelm
