// Lines on 16-bit bitmaps.
#include "editor/canvas.h"

#include "pictures/colour_formats.h"

#include <algorithm>

namespace kelm {

// Draws lines and rings straight into 16-bit bitmaps; both set their pixels through canvas_pixel,
// whose bounds test does all the clipping, so their coordinates may lie outside the bitmap.
uint16_t canvas_colour(const TEdBitmap& bitmap, uint8_t r, uint8_t g, uint8_t b) {
    return bitmap.format565 ? rgb_to_hicolor_565(r, g, b) : rgb_to_hicolor_555(r, g, b);
}

void canvas_pixel(TEdBitmap& bitmap, int32_t x, int32_t y, uint16_t pixel) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    bitmap.row(y)[x] = pixel;
}

void canvas_line(TEdBitmap& bitmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 uint16_t pixel) {
    walk_line(x0, y0, x1, y1, [&](int32_t x, int32_t y) { canvas_pixel(bitmap, x, y, pixel); });
}

void canvas_ring(TEdBitmap& bitmap, int32_t cx, int32_t cy, int32_t radius, int32_t pen,
                 uint16_t pixel) {
    // Distances compared doubled, so that half a pen stays whole.
    const int64_t inner = std::max<int64_t>(0, 2 * int64_t(radius) - pen);
    const int64_t outer = 2 * int64_t(radius) + pen;
    const int32_t reach = radius + pen;
    for (int32_t dy = -reach; dy <= reach; ++dy)
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            // Radius 5 with pen 2 gives inner 8 and outer 12, so d2 must lie in 64..144: pixels at
            // distances 4 to 6 are set, both ends included.
            const int64_t d2 = 4 * (int64_t(dx) * dx + int64_t(dy) * dy);
            if (d2 >= inner * inner && d2 <= outer * outer)
                canvas_pixel(bitmap, cx + dx, cy + dy, pixel);
        }
}

} // namespace kelm
