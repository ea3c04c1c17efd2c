// Lines on 16-bit bitmaps.
#include "editor/canvas.h"

#include "pictures/colour_formats.h"

#include <cstdlib>

namespace kelm {

uint16_t canvas_colour(const TEdBitmap& bitmap, uint8_t r, uint8_t g, uint8_t b) {
    return bitmap.format565 ? rgb_to_hicolor_565(r, g, b) : rgb_to_hicolor_555(r, g, b);
}

void canvas_pixel(TEdBitmap& bitmap, int32_t x, int32_t y, uint16_t pixel) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    bitmap.row(y)[x] = pixel;
}

void canvas_line(TEdBitmap& bitmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 uint16_t pixel) {
    const int64_t dx = std::llabs(int64_t(x1) - x0);
    const int64_t dy = -std::llabs(int64_t(y1) - y0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = x0, y = y0;
    while (x != x1 || y != y1) {
        if (x >= 0 && y >= 0 && x < bitmap.width && y < bitmap.height)
            bitmap.row(int32_t(y))[x] = pixel;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace kelm
