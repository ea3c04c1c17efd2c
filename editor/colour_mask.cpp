// The colour mask generator.
#include "editor/colour_mask.h"

#include "core/text/errors.h"
#include "editor/overlay.h"
#include "map/hex_map.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <array>
#include <cmath>
#include <vector>

namespace kelm {

namespace {

// Draws the map as a mask picture: one outline per hex on black, coloured by terrain kind and
// slope, and on request flooded with the same colour. The work runs in passes over all hexes that
// share one TMask: cells are filled, corners that jut into matching neighbours are dropped,
// outlines are drawn, then interiors are flooded. Each pass needs the one before finished for the
// whole map, because dropping a corner changes the neighbours' edges and flooding stops only at
// drawn pixels.
struct TCorner {
    int32_t dx = 0, dy = 0;
    int16_t present = 0;
};

// Edge e runs from corner e to the next. An edge is 1 while untouched, 2 once this cell dropped a
// corner on it, and 0 when the neighbour's drop replaced it, so it is not drawn here. The centre
// is relative to the hex's drawing origin.
struct TMaskCell {
    std::array<TCorner, 6> corners{};
    std::array<uint8_t, 6> edges{};
    uint8_t kind = 0, level = 0;
    int32_t centre_x = 0, centre_y = 0;
};

int opposite(int d) {
    return (d + 3) % 6;
}

class TMask {
public:
    TMask(bool ignore_slope) : ignore_slope_(ignore_slope) {
        size_t count = 0;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y) {
            row_start_.push_back(count);
            count += size_t(std::abs(map->hmaxx[size_t(y)] - map->hminx[size_t(y)] + 1));
        }
        cells_.resize(count);
    }

    TMaskCell* at(int32_t x, int32_t y) {
        if (y < map->hminy || y > map->hmaxy) return nullptr;
        if (x < map->hminx[size_t(y)] || x > map->hmaxx[size_t(y)]) return nullptr;
        return &cells_[row_start_[size_t(y - map->hminy)] + size_t(x - map->hminx[size_t(y)])];
    }

    bool same(const TMaskCell* a, const TMaskCell* b) const {
        // Nothing matches beyond the map's edge, so hexes there keep their outer corners.
        if (!a || !b) return false;
        return a->kind == b->kind && (ignore_slope_ || a->level == b->level);
    }

    bool ignore_slope() const { return ignore_slope_; }

private:
    bool ignore_slope_;
    std::vector<size_t> row_start_;
    std::vector<TMaskCell> cells_;
};

template <class Visit> void for_each_hex(Visit&& visit) {
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            visit(x, y);
}

void fill_cell(TMaskCell& c, int32_t x, int32_t y) {
    const thex& h = hexes[y][x];
    c.kind = h.teren;
    c.level = uint8_t(h.svah & 7);
    int32_t nc = 0, nr = 0;
    hex_to_node(x, y, nc, nr);
    for (int i = 0; i < 6; ++i) {
        c.corners[size_t(i)] = {hex_corner_dx(i), hex_corner_y(i, nc, nr), 1};
        c.edges[size_t(i)] = 1;
    }
}

void drop_corners(TMask& mask, int32_t x, int32_t y) {
    TMaskCell* c = mask.at(x, y);
    TMaskCell* n[6];
    for (int d = 0; d < 6; ++d)
        n[d] = mask.at(x + dxh[size_t(d)], y + dyh[size_t(d)]);
    auto& e = c->edges;
    for (int i = 0; i < 6; ++i) {
        const int p = (i + 5) % 6;
        // Corner i lies between edges p and i. It goes when the two hexes across them match each
        // other but not this one, and only while these edges, the next on either side and the
        // neighbours' facing edges are untouched; so a border is reshaped from one side only, and
        // the visiting order decides which.
        if (e[size_t(p)] == 1 && e[size_t(i)] == 1 && e[size_t((i + 4) % 6)] == 1 &&
            e[size_t((i + 1) % 6)] == 1 && mask.same(n[p], n[i]) && !mask.same(c, n[i]) &&
            n[p]->edges[size_t(opposite(p))] == 1 && n[i]->edges[size_t(opposite(i))] == 1)
            c->corners[size_t(i)].present = 0;
    }
    int present = 0;
    for (const TCorner& k : c->corners)
        present += k.present;
    // A lone hex in uniform surroundings can lose all six corners; fewer than three cannot enclose
    // an area, so all are kept and no edge is marked.
    if (present < 3) {
        for (TCorner& k : c->corners)
            k.present = 1;
        return;
    }
    for (int k = 0; k < 6; ++k) {
        if (c->corners[size_t(k)].present) continue;
        const int p = (k + 5) % 6;
        if (n[p]) n[p]->edges[size_t(opposite(p))] = 0;
        if (n[k]) n[k]->edges[size_t(opposite(k))] = 0;
        e[size_t(p)] = 2;
        e[size_t(k)] = 2;
    }
}

void hex_colour(const TMask& mask, const TMaskCell& c, uint8_t& r, uint8_t& g, uint8_t& b) {
    colour_mask_colour(c.kind, mask.ignore_slope() ? 6 : c.level, r, g, b);
}

void outline(TMask& mask, TBmp24& picture, int32_t x, int32_t y) {
    TMaskCell& c = *mask.at(x, y);
    const int32_t px = 28 * x - 14 * y + 40, py = 18 * y + 100;
    uint8_t r = 0, g = 0, b = 0;
    hex_colour(mask, c, r, g, b);
    int open = -1, first = -1;
    int64_t sx = 0, sy = 0, count = 0;
    // open is the corner where a pending line starts, or -1. A dropped corner leaves it as it is,
    // so with corner 1 gone the line runs from 0 to 2; an edge of 0 starts no line. first
    // remembers the corner for the closing visit.
    auto visit = [&](int e) {
        if (!c.corners[size_t(e)].present) return;
        if (open < 0) {
            if (first < 0 && (c.edges[size_t(e)] != 0 || c.corners[size_t((e + 5) % 6)].present))
                first = e;
            if (c.edges[size_t(e)] != 0) open = e;
            return;
        }
        const TCorner& a = c.corners[size_t(open)];
        const TCorner& z = c.corners[size_t(e)];
        bmp24_line(picture, px + a.dx, py + a.dy, px + z.dx, py + z.dy, r, g, b);
        sx += a.dx + z.dx;
        sy += a.dy + z.dy;
        count += 2;
        open = c.edges[size_t(e)] != 0 ? e : -1;
    };
    for (int e = 0; e < 6; ++e)
        visit(e);
    visit(first < 0 ? 0 : first);
    // Each line adds both its ends, so a full hex sums 12 points; their average is where the flood
    // starts.
    if (count > 0) {
        c.centre_x = int32_t(sx / count);
        c.centre_y = int32_t(sy / count);
    } else {
        c.centre_x = c.centre_y = INT32_MIN;
    }
}

void flood(TBmp24& picture, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    auto black = [&](int32_t px, int32_t py) {
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
        const uint8_t* p = picture.pixel(px, py);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    // Filling with black would never end, since filled pixels would still count as unfilled.
    if ((r | g | b) == 0 || !black(x, y)) return;
    std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        // A pixel can be pushed by several neighbours or lie outside the picture, so it is tested
        // again.
        if (!black(cx, cy)) continue;
        uint8_t* p = picture.pixel(cx, cy);
        p[0] = b;
        p[1] = g;
        p[2] = r;
        stack.emplace_back(cx + 1, cy);
        stack.emplace_back(cx - 1, cy);
        stack.emplace_back(cx, cy + 1);
        stack.emplace_back(cx, cy - 1);
    }
}

long double hue_channel(long double m1, long double m2, long double h) {
    if (h < 0) h += 1;
    // From colour_mask_colour the largest hue is 20 / 12 + 1 / 3 = 2, for kind 20, so one
    // subtraction is enough.
    if (h > 1) h -= 1;
    if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
    if (2 * h < 1) return m2;
    if (3 * h < 2) return m1 + (m2 - m1) * (2.0L / 3 - h) * 6;
    return m1;
}

} // namespace

void hsl_to_rgb(long double h, long double s, long double l, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (s == 0) {
        r = g = b = uint8_t(std::trunc(l * 255));
        return;
    }
    const long double m2 = l < 0.5L ? l * (1 + s) : l + s - l * s;
    const long double m1 = 2 * l - m2;
    r = uint8_t(std::trunc(255 * hue_channel(m1, m2, h + 1.0L / 3)));
    g = uint8_t(std::trunc(255 * hue_channel(m1, m2, h)));
    b = uint8_t(std::trunc(255 * hue_channel(m1, m2, h - 1.0L / 3)));
}

void colour_mask_colour(int32_t kind, int32_t level, uint8_t& r, uint8_t& g, uint8_t& b) {
    const long double hue = kind >= 1 && kind <= 20 ? (long double)(kind) / 12 : 0;
    // Saturation runs from 0.25 at level 0 to 0.75 at level 6. Kind 12 at level 6 gives m1 0.125
    // and m2 0.875, hence the colour 223, 31, 31.
    hsl_to_rgb(hue, 0.25L + 0.5L * level / 6, 0.5L, r, g, b);
}

TBmp24 generate_colour_mask(bool ignore_slope, bool fill) {
    if (!map) throw Exception("No map is open");
    TBmp24 picture(map->maprect.Right - map->maprect.Left, map->maprect.Bottom - map->maprect.Top);
    std::fill(picture.bgr.begin(), picture.bgr.end(), uint8_t(0));
    TMask mask(ignore_slope);
    for_each_hex([&](int32_t x, int32_t y) { fill_cell(*mask.at(x, y), x, y); });
    for_each_hex([&](int32_t x, int32_t y) { drop_corners(mask, x, y); });
    for_each_hex([&](int32_t x, int32_t y) { outline(mask, picture, x, y); });
    if (fill)
        for_each_hex([&](int32_t x, int32_t y) {
            const TMaskCell& c = *mask.at(x, y);
            if (c.centre_x == INT32_MIN) return;
            uint8_t r = 0, g = 0, b = 0;
            hex_colour(mask, c, r, g, b);
            flood(picture, 28 * x - 14 * y + 40 + c.centre_x, 18 * y + 100 + c.centre_y, r, g, b);
        });
    return picture;
}

} // namespace kelm
