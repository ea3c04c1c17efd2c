// The height map pictures of the map (node heights, and the water surface over the hexes with
// water) rendered by filling every hex's six triangles with distance-weighted values, the blur
// that softens them on worker threads, and the water image's depths recomputed from the terrain.
#pragma once

#include "editor/bmp_file.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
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

// "Compute water zbuffer": the water image's depths reset (water pixels to 128, others keep only
// flag 64) and filled over every playable hex below its water level; false without a water
// image. Pixels with flag 64 alone are filled once (the flag is dropped).
bool compute_water_zbuffer();
// Drawing positions (the water image's byte of (x, y) is column x + 56 of row y + 96).
void fill_water_depth_triangle(const int32_t x[3], const int32_t y[3], const double depth[3]);

// A tile of the blur: x0, y0, width, height of the tile within a picture's width and height.
struct TBlurTile {
    int32_t x0 = 0, y0 = 0, width = 0, height = 0, picture_width = 0, picture_height = 0;
};
// The tiles of a picture, 100 x 100 at most, row by row.
std::vector<TBlurTile> blur_tiles(int32_t width, int32_t height);
// One pixel blurred over its 5 x 5 neighbours inside the picture.
float blur_pixel(const float* source, int32_t width, int32_t height, int32_t x, int32_t y);

// finished tiles, tile count, pass (1..), pass count.
using TBlurProgress = std::function<void(int32_t, int32_t, int32_t, int32_t)>;
// The grey values of the picture ((b + g + r) / 3) blurred the given number of passes, each pass
// cut into tiles that `workers` threads blur (64 for the dialog; 1 works on one thread), then
// written back rounded as grey.
void blur_bitmap(TBmp24& picture, int32_t passes, const TBlurProgress& progress,
                 int32_t workers = 64);

// One worker of a blur pass. Its tile and flags are written by the pass control only while it
// is idle; it publishes its finished tile with the done flag before it turns idle again.
class TBlurThread {
public:
    TBlurThread(const float* source, float* destination, bool has_buffer);
    ~TBlurThread();
    TBlurThread(const TBlurThread&) = delete;
    TBlurThread& operator=(const TBlurThread&) = delete;

    bool has_buffer() const { return !buffer_.empty(); }
    bool idle() const { return idle_.load(std::memory_order_acquire); }
    // Counts a finished tile once: true when the done flag was set (it is cleared).
    bool take_done();
    // Gives an idle worker a tile.
    void start(const TBlurTile& tile);

private:
    void run();

    const float* source_;
    float* destination_;
    std::vector<float> buffer_;
    TBlurTile tile_;
    std::atomic<bool> idle_{true};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace kelm
