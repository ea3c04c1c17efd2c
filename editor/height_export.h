// The height map pictures of the map (node heights, and the water surface over the hexes with
// water) rendered by filling every hex's six triangles with distance-weighted values, the blur
// that softens them on worker threads, and the water image's depths recomputed from the terrain.
#pragma once

#include "editor/blur.h"
#include "editor/bmp_file.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelm {

// The drawn position of a node (moved by 56 and 96 into the water picture) and its height.
void node_draw_position(int32_t nc, int32_t nr, int32_t& x, int32_t& y, int32_t& height);

// The pictures' size: map width - 112 by map height - 192 (the map's drawn border left out).
void height_map_size(int32_t& width, int32_t& height);
// Fill a buffer of width x 3 bytes a row (blue, green, red): grey 3 x the weighted height.
void render_height_map(uint8_t* buffer, int32_t width, int32_t height);
void render_water_height_map(uint8_t* buffer, int32_t width, int32_t height);
// One weighted triangle of the height maps (vertices at flat positions, their values).
void fill_weighted_triangle(uint8_t* buffer, int32_t width, int32_t height, const int32_t x[3],
                            const int32_t y[3], const int32_t value[3]);
// The depth bytes of the water image's water pixels from the terrain; nothing without one.
void recompute_water_image_depths();
// The water depths as cyan shades over the water of a white picture of the map's pixel size.
void draw_water_depth_preview(TBmp24& canvas);

// "Compute water zbuffer": the water image's depths reset (water pixels to 128, pixels to fill
// once to 64) and filled over every playable hex below its water level; false without a water
// image. Pixels with flag 64 alone are filled once: the flag is dropped and the value they get
// stays through later runs.
bool compute_water_zbuffer();
// Drawing positions (the water image's byte of (x, y) is column x + 56 of row y + 96).
void fill_water_depth_triangle(const int32_t x[3], const int32_t y[3], const double depth[3]);

// The grey values of the picture ((b + g + r) / 3) blurred the given number of passes on
// `workers` threads (64 for the dialog; 1 works on one thread), written back rounded as grey.
void blur_bitmap(TBmp24& picture, int32_t passes, const TBlurProgress& progress,
                 int32_t workers = 64);

} // namespace kelm
