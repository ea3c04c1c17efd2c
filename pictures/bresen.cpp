// Lines; see bresen.h.
#include "pictures/bresen.h"

#include <cstdlib>
#include <utility>

namespace kelm {

// Walks a line one pixel at a time along its longer axis and feeds each point inside clip either
// to layer_setpixel or to a growing rectangle. That rectangle goes to callback whenever it gets
// large, and once more at the end. A refusal only turns the result false; the walk still goes on.
bool bresen_line2(tlayer* layer, int32_t x0, int32_t y0, const TLineRectCallback& callback,
                  bool mode, const TRect& clip, int32_t size, uint16_t colour, int32_t y1,
                  int32_t x1) {
    bool result = true;
    TRect collecting = blankrect;
    auto handOver = [&] {
        if (is_blankrect(collecting)) return;
        if (callback && !callback(collecting)) result = false;
        collecting = blankrect;
    };
    auto plot = [&](int32_t x, int32_t y) {
        if (mode) {
            layer_setpixel(layer, x, y, colour);
        } else {
            joinrect_and_point(collecting, x, y);
        }
    };
    auto point = [&](int32_t x, int32_t y) {
        if (!is_point_in_rect(x, y, clip)) return;
        plot(x, y);
        if (size >= 2) {
            plot(x - 1, y);
            plot(x - 1, y - 1);
            plot(x, y - 1);
        }
        if (!mode && sizeofrect(collecting) > 400) handOver();
    };
    int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    bool alongX = dx >= dy;
    // Walk from the end with the smaller coordinate on the longer axis.
    if ((alongX && x0 > x1) || (!alongX && y0 > y1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int32_t major = alongX ? dx : dy, minor = alongX ? dy : dx;
    int32_t minorStep = alongX ? (y1 >= y0 ? 1 : -1) : (x1 >= x0 ? 1 : -1);
    // Tells when to step sideways. With dx 5 and dy 2 it starts at -1 and runs 3, -3, 1, -5, -1,
    // so from 0,0 y takes the values 0, 0, 1, 1, 2, 2.
    int32_t err = 2 * minor - major;
    int32_t x = x0, y = y0;
    for (int32_t i = 0; i <= major; ++i) {
        point(x, y);
        if (err > 0) {
            if (alongX)
                y += minorStep;
            else
                x += minorStep;
            err += 2 * (minor - major);
        } else {
            err += 2 * minor;
        }
        if (alongX)
            ++x;
        else
            ++y;
    }
    // Hands over the last rectangle, which may never have passed 400 pixels.
    if (!mode) handOver();
    return result;
}

} // namespace kelm
