// The editor's blur of a picture's grey values: each pixel over its 5 x 5 weighted neighbours,
// each pass cut into tiles of at most 100 x 100 that worker threads blur at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace kelm {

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
// The grey values ((b + g + r) / 3) of a picture of 3 bytes a pixel blurred the given number of
// passes, each pass cut into tiles that `workers` threads blur (1 works on one thread), then
// written back rounded as grey.
void blur_grey(std::vector<uint8_t>& bgr, int32_t width, int32_t height, int32_t passes,
               const TBlurProgress& progress, int32_t workers);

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
