// The dummy ground: the ground layer drawn hex by hex in software instead of from a prepared
// picture. Each hex is filled as a hexagon whose corners follow the heights of its corner nodes,
// with a small tiled two-tone texture whose colour shows the terrain type and whose hatch and
// shading show the slope. The texture table (1024 slots, slot 0 never used) and the making of
// the dummy texture sets from "textures\dummy.dat" live here too.
//
// "textures\dummy.dat": 2 header bytes (not read), then 37 mask blocks, each a 16-bit width, a
// 16-bit height and width x height bytes (0 picks palette entry 0, 1 entry 1), little-endian:
// the flat mask, then steepness 1..6, each with directions 0..5.
#pragma once

#include "pictures/layer.h"
#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

constexpr int32_t texture_slots = 1024;
constexpr int32_t dummy_steepness = 6;
constexpr int32_t dummy_directions = 6;
// Slope textures per terrain type: steepness 1..6, each directions 0..5.
constexpr int32_t dummy_slopes_per_terrain = dummy_steepness * dummy_directions;

struct ttexture {
    uint16_t id = 0;
    uint16_t width = 0, height = 0;
    int32_t pitch = 0; // width + 20
    // (width + 20) x (height + 30) palette indices, the source tiled.
    std::vector<uint8_t> pixels;
    std::array<uint16_t, 256> colours{};           // screen format (565 or 555)
    std::array<std::array<uint8_t, 4>, 256> rgb{}; // blue, green, red, 0
    uint16_t stored_width = 0, stored_height = 0;
};

// The texture in a slot, or null for an empty slot or a number outside 1..1023.
ttexture* texture_get(int32_t slot);
void texture_free(int32_t slot);
void texture_free_all();
// A mask texture from the block at `pos` (16-bit width, 16-bit height, width x height bytes);
// `pos` moves past the block. 0 when the block is cut short or has no pixels (`pos` is then
// left at the end of the data) or when every slot is taken.
int32_t texture_from_block(const std::vector<uint8_t>& mem, size_t& pos);
// A copy of the texture in a new slot; 0 when the source is empty or every slot is taken.
int32_t texture_copy(int32_t slot);
// A copy of a mask coloured for steepness 0..6 and direction 0..5 in the colour (red in the low
// byte); 0 when no copy could be made.
int32_t texture_tint(int32_t slot, int32_t steepness, int32_t direction, uint32_t colour);

// The dummy texture sets: slots of the masks, of the flat texture per terrain type and of the
// slope textures per terrain type (terrain t, steepness s 1..6, direction d 0..5 at
// t * 36 + (s - 1) * 6 + d; the table is one entry longer per terrain so that the undetermined
// direction 6 reads the following entry as the terraforming's index does).
extern int32_t dummy_mask_flat;
extern std::array<std::array<int32_t, dummy_directions>, dummy_steepness + 1> dummy_mask;
extern std::vector<int32_t> dummy_flat_texture;  // by terrain 0..N (0 unused)
extern std::vector<int32_t> dummy_slope_texture; // (N + 2) * 36 entries, 0 where none

// The flat texture of terrain t, and the slope texture at the index t * 36 + (s - 1) * 6 + d;
// 0 outside the tables.
int32_t dummy_flat_slot(int32_t terrain);
int32_t dummy_slope_slot(int32_t index);

// Frees every texture and builds the dummy sets from "textures\dummy.dat" through the archives
// and the ground definitions' "DUMMY_COLOR". A missing or broken file leaves the sets empty
// (black ground); the result says whether the masks were read whole.
bool dummy_textures_load();
// The same from the bytes of such a file.
bool dummy_textures_from_memory(const std::vector<uint8_t>& mem);

// The layer the dummy ground is drawn into (none: nothing is drawn).
void draw_dummy_setlayer(tlayer* layer);
// Draws every hex touching the rectangle (map pixels) whose centre node has a texture into the
// target layer, in view pixels (the map view's origin subtracted), with depth 32, inside the
// layer's clip rectangle.
void draw_dummy_rect(const TRect& rect);

} // namespace kelm
