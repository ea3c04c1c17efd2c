// Lines and colours on the editor's 16-bit bitmaps, drawn as a window canvas draws them: a line
// runs from its start pixel towards its end pixel and leaves the end pixel out, so a closed
// outline drawn corner to corner sets every corner once. Pixels outside the bitmap are skipped.
#pragma once

#include "editor/layer_windows.h"

#include <cstdint>

namespace kelm {

// Calls plot(x, y) for every pixel of the line from (x0, y0) to (x1, y1) but the end pixel, in
// order from the start (Bresenham's steps).
template <class Plot> void walk_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot&& plot) {
    const int64_t dx = x1 > x0 ? int64_t(x1) - x0 : int64_t(x0) - x1;
    const int64_t dy = -(y1 > y0 ? int64_t(y1) - y0 : int64_t(y0) - y1);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    int32_t x = x0, y = y0;
    while (x != x1 || y != y1) {
        plot(x, y);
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

// A colour given as red, green, blue in the bitmap's pixel format.
uint16_t canvas_colour(const TEdBitmap& bitmap, uint8_t r, uint8_t g, uint8_t b);
// One pixel, when it lies inside the bitmap.
void canvas_pixel(TEdBitmap& bitmap, int32_t x, int32_t y, uint16_t pixel);
// The line from (x0, y0) to (x1, y1), the end pixel excluded (Bresenham's steps).
void canvas_line(TEdBitmap& bitmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
// A circle of the radius around (cx, cy) drawn with a pen `pen` pixels wide: every pixel whose
// distance from the centre is within half the pen of the radius.
void canvas_ring(TEdBitmap& bitmap, int32_t cx, int32_t cy, int32_t radius, int32_t pen,
                 uint16_t pixel);

} // namespace kelm
