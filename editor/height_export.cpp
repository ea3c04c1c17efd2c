// Height maps, the blur and the water depths.
#include "editor/height_export.h"

#include "editor/ground_image.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace kelm {

namespace {

// The hex's centre and six corner nodes; false when one lies outside the node table.
bool hex_nodes(int32_t hx, int32_t hy, int32_t nc[7], int32_t nr[7]) {
    // The centre goes to index 6 and the corners to 0..5, so callers build the hex's six triangles
    // from 6, k and (k + 1) % 6.
    int32_t c = 0, r = 0;
    hex_to_node(hx, hy, c, r);
    nc[6] = c;
    nr[6] = r;
    for (int k = 0; k < 6; ++k) {
        nc[k] = c + dxn[size_t(k)];
        nr[k] = r + dyn[size_t(k)];
    }
    // All seven nodes are checked before true is returned, so callers index the node table without
    // a test of their own.
    for (int k = 0; k < 7; ++k)
        if (!valid_node(nc[k], nr[k])) return false;
    return true;
}

template <class Visit> void for_each_hex(Visit&& visit) {
    // Without a map nothing is visited, so render_map needs no test. The x range is looked up per
    // row, as the rows may begin and end at different columns.
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            visit(x, y);
}

// The inverse-distance mean at (x, y); the first vertex at distance 0 gives its own value.
double inverse_distance(const int32_t px[3], const int32_t py[3], const double value[3], int32_t x,
                        int32_t y) {
    double num = 0, den = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = std::hypot(double(x) - px[i], double(y) - py[i]);
        // The test also keeps the divisions below away from zero.
        if (d == 0) return value[i];
        // Nearer vertices weigh more: values 10, 20 and 30 at distances 1, 2 and 2 give (10 + 10 +
        // 15) / (1 + 0.5 + 0.5) = 17.5.
        num += value[i] / d;
        den += 1 / d;
    }
    return num / den;
}

void grey_pixel(uint8_t* buffer, int32_t width, int32_t height, const int32_t px[3],
                const int32_t py[3], const int32_t value[3], int32_t x, int32_t y) {
    // Triangles may reach over the picture's edge; their outside pixels are dropped here, so the
    // fill does no clipping.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = std::hypot(double(x) - px[i], double(y) - py[i]);
    const double s = d[0] + d[1] + d[2];
    double v = value[0];
    // The sum is 0 only when all three vertices fall on this pixel; the first value then stands.
    if (s > 0) {
        double num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            // The weights always add up to 2, and a vertex does not show its own value alone. In
            // an equal-sided triangle with values 40, 20 and 20, the pixel on the first vertex has
            // weights 1, 0.5 and 0.5, which gives 30 and a grey of 90.
            const double w = 1 - d[i] / s;
            num += value[i] * w;
            den += w;
        }
        v = num / den;
    }
    // Three grey steps per height unit, so values from 85 up are all white.
    const auto grey = uint8_t(std::clamp(std::nearbyint(3 * v), 0.0, 255.0));
    uint8_t* p = buffer + (size_t(y) * size_t(width) + size_t(x)) * 3;
    p[0] = p[1] = p[2] = grey;
}

void render_map(uint8_t* buffer, int32_t width, int32_t height, bool water) {
    for_each_hex([&](int32_t hx, int32_t hy) {
        const thex& h = hexes[hy][hx];
        // A level of 0 means no water to draw for this hex.
        if (water && h.hladina == 0) return;
        int32_t nc[7], nr[7];
        if (!hex_nodes(hx, hy, nc, nr)) return;
        int32_t fx[7], fy[7], v[7];
        for (int k = 0; k < 7; ++k) {
            // Flat positions: the node's height shows as grey and does not move the point, unlike
            // in node_draw_position.
            fx[k] = (nc[k] - 1) * 14;
            fy[k] = 12 * nr[k] - 6 * nc[k] - 6;
            v[k] = nodes[nr[k]][nc[k]].vyska;
            // The whole hex is lifted by its level above vyska2: with level 12 and vyska2 at 9, a
            // node of height 7 counts as 10.
            if (water) v[k] += int32_t(h.hladina) - int32_t(h.vyska2);
        }
        for (int k = 0; k < 6; ++k) {
            const int j = (k + 1) % 6;
            const int32_t tx[3] = {fx[6], fx[k], fx[j]}, ty[3] = {fy[6], fy[k], fy[j]},
                          tv[3] = {v[6], v[k], v[j]};
            fill_weighted_triangle(buffer, width, height, tx, ty, tv);
        }
    });
}

// Visits the rows from the vertex (vx, vy) to the row fy, inclusive, between its two edges to
// the far points ax and bx.
template <class Visit>
void fill_from(int32_t vx, int32_t vy, int32_t ax, int32_t bx, int32_t fy, Visit&& visit) {
    // With no rows between the vertex and fy the slopes stay 0, so the division is skipped and one
    // row is visited.
    const int32_t rows = std::abs(fy - vy);
    const int32_t step = fy >= vy ? 1 : -1;
    float pa = float(vx), pb = float(vx);
    const float sa = rows ? float(double(ax - vx) / rows) : 0.0F;
    const float sb = rows ? float(double(bx - vx) / rows) : 0.0F;
    for (int32_t i = 0, y = vy; i <= rows; ++i, y += step) {
        // The far points may come in either order; min and max sort the two edges on each row.
        // Both end pixels are included, so neighbouring triangles overlap on their common edge
        // instead of leaving gaps.
        const auto from = int32_t(std::trunc(std::min(pa, pb)));
        const auto to = int32_t(std::trunc(std::max(pa, pb)));
        for (int32_t x = from; x <= to; ++x)
            visit(x, y);
        pa += sa;
        pb += sb;
    }
}

int32_t depth_of(int32_t level, int32_t height) {
    // Ground above the level counts as depth 0: level 10 over height 4 gives 6, over height 15
    // gives 0.
    return std::clamp(level - height, 0, 31);
}

// The water hexes' triangles at drawn positions with each node's depth.
template <class Visit> void for_each_water_triangle(Visit&& visit) {
    for_each_hex([&](int32_t hx, int32_t hy) {
        const thex& h = hexes[hy][hx];
        // Only hexes whose level stands above vyska2 hold water.
        if (h.vyska2 >= h.hladina) return;
        int32_t nc[7], nr[7];
        if (!hex_nodes(hx, hy, nc, nr)) return;
        int32_t px[7], py[7], depth[7];
        for (int k = 0; k < 7; ++k) {
            int32_t height = 0;
            // These positions already contain the image's shift of 56 and 96, so visitors use them
            // as byte column and row directly.
            node_draw_position(nc[k], nr[k], px[k], py[k], height);
            depth[k] = depth_of(h.hladina, height);
        }
        for (int k = 0; k < 6; ++k) {
            const int j = (k + 1) % 6;
            const int32_t tx[3] = {px[6], px[k], px[j]}, ty[3] = {py[6], py[k], py[j]},
                          td[3] = {depth[6], depth[k], depth[j]};
            visit(tx, ty, td);
        }
    });
}

bool inside_triangle(const int32_t x[3], const int32_t y[3], int32_t px, int32_t py) {
    auto cross = [&](int a, int b) {
        // The products are taken in 64 bits so that large coordinates do not overflow.
        return int64_t(x[b] - x[a]) * (py - y[a]) - int64_t(y[b] - y[a]) * (px - x[a]);
    };
    const int64_t c0 = cross(0, 1), c1 = cross(1, 2), c2 = cross(2, 0);
    // Either sign is accepted, so the vertices may run clockwise or anticlockwise, and pixels on
    // an edge count as inside.
    return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
}

} // namespace

void node_draw_position(int32_t nc, int32_t nr, int32_t& x, int32_t& y, int32_t& height) {
    // A node outside the table gets height 0 instead of being read.
    height = valid_node(nc, nr) ? nodes[nr][nc].vyska : 0;
    x = (nc - 1) * 14 + 56;
    // Higher ground is drawn further up: node (1, 1) lies at (56, 96) with height 0 and at (56,
    // 86) with height 10.
    y = 12 * nr - 6 * nc - height - 6 + 96;
}

void height_map_size(int32_t& width, int32_t& height) {
    width = height = 0;
    if (!map) return;
    // The map's margin of 56 columns and 96 rows comes off on both sides. The result is at least 1
    // by 1 with a map, and 0 by 0 without one.
    width = std::max<int32_t>(map->maprect.Right - map->maprect.Left - 112, 1);
    height = std::max<int32_t>(map->maprect.Bottom - map->maprect.Top - 192, 1);
}

void fill_weighted_triangle(uint8_t* buffer, int32_t width, int32_t height, const int32_t x[3],
                            const int32_t y[3], const int32_t value[3]) {
    // Only these copies are sorted by row. The weights use the caller's x, y and value in their
    // given order, so the values need not be swapped along.
    int32_t vx[3] = {x[0], x[1], x[2]}, vy[3] = {y[0], y[1], y[2]};
    auto swap = [&](int a, int b) {
        std::swap(vx[a], vx[b]);
        std::swap(vy[a], vy[b]);
    };
    if (vy[1] < vy[0]) swap(0, 1);
    if (vy[2] < vy[0]) swap(0, 2);
    if (vy[2] < vy[1]) swap(1, 2);
    auto visit = [&](int32_t px, int32_t py) {
        grey_pixel(buffer, width, height, x, y, value, px, py);
    };
    if (vy[0] == vy[2]) {
        const int32_t lo = std::min({vx[0], vx[1], vx[2]}), hi = std::max({vx[0], vx[1], vx[2]});
        for (int32_t px = lo; px <= hi; ++px)
            visit(px, vy[0]);
    } else if (vy[1] == vy[2]) {
        fill_from(vx[0], vy[0], vx[1], vx[2], vy[1], visit);
    } else if (vy[0] == vy[1]) {
        fill_from(vx[2], vy[2], vx[0], vx[1], vy[0], visit);
    } else {
        // The point on the long edge at the middle vertex's row cuts the triangle in two: for (0,
        // 0), (30, 5) and (20, 10) it is 5 / 10 * 20 + 0 = 10. Both halves visit that row, and the
        // second visit writes the same grey.
        const auto split = int32_t(std::trunc(
            double(vy[1] - vy[0]) / double(vy[2] - vy[0]) * double(vx[2] - vx[0]) + vx[0]));
        fill_from(vx[0], vy[0], vx[1], split, vy[1], visit);
        fill_from(vx[2], vy[2], vx[1], split, vy[1], visit);
    }
}

void render_height_map(uint8_t* buffer, int32_t width, int32_t height) {
    render_map(buffer, width, height, false);
}

void render_water_height_map(uint8_t* buffer, int32_t width, int32_t height) {
    render_map(buffer, width, height, true);
}

void recompute_water_image_depths() {
    tlayer* w = ground_get_waterimage();
    if (!w || !map) return;
    for_each_water_triangle([&](const int32_t tx[3], const int32_t ty[3], const int32_t td[3]) {
        const double value[3] = {double(td[0]), double(td[1]), double(td[2])};
        const int32_t x0 = std::min({tx[0], tx[1], tx[2]}), x1 = std::max({tx[0], tx[1], tx[2]});
        const int32_t y0 = std::min({ty[0], ty[1], ty[2]}), y1 = std::max({ty[0], ty[1], ty[2]});
        // The whole bounding rectangle is walked, so where rectangles overlap the triangle visited
        // last decides the depth.
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                uint8_t* b = water_byte(w, x, y);
                // Only bytes with the water flag change. Writing the depth plus 128 keeps that
                // flag and clears bit 6.
                if (!b || !(*b & 128)) continue;
                const double v = std::clamp(inverse_distance(tx, ty, value, x, y), 0.0, 63.0);
                *b = uint8_t(int32_t(std::nearbyint(v)) + 128);
            }
    });
}

void draw_water_depth_preview(TBmp24& canvas) {
    if (!map) return;
    for_each_water_triangle([&](const int32_t tx[3], const int32_t ty[3], const int32_t td[3]) {
        // Deeper water is darker: depth 10 gives 215, and the greatest depth, 31, gives 131.
        const double value[3] = {255.0 - 4 * td[0], 255.0 - 4 * td[1], 255.0 - 4 * td[2]};
        // The rectangle is cut to the canvas because canvas.pixel is called below without a
        // further test.
        const int32_t x0 = std::max(std::min({tx[0], tx[1], tx[2]}), 0);
        const int32_t x1 = std::min(std::max({tx[0], tx[1], tx[2]}), canvas.width - 1);
        const int32_t y0 = std::max(std::min({ty[0], ty[1], ty[2]}), 0);
        const int32_t y1 = std::min(std::max({ty[0], ty[1], ty[2]}), canvas.height - 1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                if (inside_triangle(tx, ty, x, y)) {
                    uint8_t* p = canvas.pixel(x, y);
                    p[0] = 255;
                    p[1] = p[2] = 0;
                }
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                uint8_t* p = canvas.pixel(x, y);
                // The second pass picks pixels by the blue of the first, not by position. A
                // coloured pixel has at least 131 in its second byte, so it no longer matches
                // unless another triangle marks it blue again.
                if ((p[0] & 0xF0) != 0xF0 || (p[1] & 0xF0) || (p[2] & 0xF0)) continue;
                const auto v = uint8_t(
                    std::clamp(std::nearbyint(inverse_distance(tx, ty, value, x, y)), 0.0, 255.0));
                p[0] = p[1] = v;
                p[2] = 0;
            }
    });
}

bool compute_water_zbuffer() {
    tlayer* w = ground_get_waterimage();
    if (!w) return false;
    if (!map) return true;
    const TRect& m = map->maprect;
    for (int32_t y = m.Top; y < m.Bottom; ++y)
        for (int32_t x = m.Left; x < m.Right; ++x) {
            uint8_t* b = water_byte(w, x + 56, y + 96);
            // A pixel filled once has lost its flags and keeps its value from then on.
            if (!b || !(*b & (128 | 64))) continue;
            *b = (*b & 128) ? uint8_t(128) : uint8_t(64);
        }
    for_each_hex([&](int32_t hx, int32_t hy) {
        const thex& h = hexes[hy][hx];
        if (invalid_hex(hx, hy) || h.typ < 1 || h.typ > 3 || h.vyska2 >= h.hladina) return;
        int32_t nc[7], nr[7];
        if (!hex_nodes(hx, hy, nc, nr)) return;
        int32_t px[7], py[7];
        double depth[7];
        for (int k = 0; k < 7; ++k) {
            const int32_t height = nodes[nr[k]][nc[k]].vyska;
            // The shift of 56 and 96 is left out here because fill_water_depth_triangle adds it.
            px[k] = 14 * nc[k] - 14;
            py[k] = 12 * nr[k] - 6 * nc[k] - height - 6;
            depth[k] = std::clamp(2 * int32_t(h.hladina) - height, 0, 31);
        }
        for (int k = 0; k < 6; ++k) {
            const int j = (k + 1) % 6;
            const int32_t tx[3] = {px[6], px[k], px[j]}, ty[3] = {py[6], py[k], py[j]};
            const double td[3] = {depth[6], depth[k], depth[j]};
            fill_water_depth_triangle(tx, ty, td);
        }
    });
    return true;
}

void fill_water_depth_triangle(const int32_t x[3], const int32_t y[3], const double depth[3]) {
    tlayer* w = ground_get_waterimage();
    if (!w) return;
    const int32_t x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
    const int32_t y0 = std::min({y[0], y[1], y[2]}), y1 = std::max({y[0], y[1], y[2]});
    for (int32_t py = y0; py <= y1; ++py)
        for (int32_t px = x0; px <= x1; ++px) {
            uint8_t* b = water_byte(w, px + 56, py + 96);
            // A byte without either flag is left alone. This is how a pixel to fill once keeps the
            // depth from the first triangle that reaches it, while a water pixel takes the last
            // one's.
            if (!b || !(*b & (128 | 64))) continue;
            // The depth has to fit into bits 0..5; a value above 63 would run into the flags.
            const auto v = uint8_t(
                std::nearbyint(std::clamp(inverse_distance(x, y, depth, px, py), 0.0, 63.0)));
            // A pixel to fill once loses its flag.
            *b = (*b & 128) ? uint8_t(v + 128) : v;
        }
}

void blur_bitmap(TBmp24& picture, int32_t passes, const TBlurProgress& progress, int32_t workers) {
    blur_grey(picture.bgr, picture.width, picture.height, passes, progress, workers);
}

} // namespace kelm
