// Random hexes (on the map, in a circle, in an area) for the built-ins that place units, crates
// and environment objects, and the built-ins that return them (15..17). All draws come from the
// mission stream (12).
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <cstdint>

namespace kelm {

void select_random_hex_in_circle(int32_t sx, int32_t sy, int32_t r, int32_t& x, int32_t& y) {
    // In 64 bits: a script may pass the largest radius there is.
    const int32_t d = rand_mise(static_cast<int32_t>(std::min<int64_t>(int64_t{r} + 1, INT32_MAX)));
    x = sx;
    y = sy;
    if (d <= 0) return;
    const int32_t a = rand_mise(6);
    const int32_t k = rand_mise(d);
    const size_t a1 = static_cast<size_t>(a), a2 = static_cast<size_t>((a + 2) % 6);
    x = static_cast<int32_t>(sx + int64_t{d} * dxh[a1] + int64_t{k} * dxh[a2]);
    y = static_cast<int32_t>(sy + int64_t{d} * dyh[a1] + int64_t{k} * dyh[a2]);
}

void select_random_hex(int32_t& x, int32_t& y) {
    x = y = -1;
    if (!map) return;
    y = rand_mise(map->hmaxy - map->hminy - 1) + map->hminy + 1;
    const size_t row = static_cast<size_t>(y);
    x = rand_mise(map->hmaxx[row] - map->hminx[row] - 1) + map->hminx[row] + 1;
}

void select_random_hex_in_area(int32_t area, int32_t& x, int32_t& y) {
    x = y = -1;
    if (area < 1 || area > nareas || !areas[static_cast<size_t>(area)]) return;
    const tselection* s = areas[static_cast<size_t>(area)]->sel.get();
    if (!s || s->dx <= 0 || s->dy <= 0) return;
    // A mask with no marked byte would be drawn from for ever: the search gives up.
    for (int32_t n = 0; n < 10000; ++n) {
        const int32_t i = rand_mise(s->dx);
        const int32_t k = rand_mise(s->dy);
        const size_t at =
            static_cast<size_t>(k) * static_cast<size_t>(s->dx) + static_cast<size_t>(i);
        if (at < s->data.size() && s->data[at] != 0) {
            x = s->x0 + i;
            y = s->y0 + k;
            return;
        }
    }
}

int32_t rocket_class(int32_t dx, int32_t dy) {
    return real_vzd_dxdy(dx, dy) / 3 / 86 + 1;
}

namespace {

// Up to 100 draws; border: hexes of the map's frame count too.
template <typename Draw> void random_hex_result(tvalue& result, bool border, Draw draw) {
    for (int32_t n = 0; n < 100; ++n) {
        int32_t x = -1, y = -1;
        draw(x, y);
        if (border ? invalid_hex(x, y) : invalid_or_bordering_hex(x, y)) continue;
        empty_list(result);
        add_int_at_end(result, x);
        add_int_at_end(result, y);
        return;
    }
    set_int(result, 0);
}

void impl_RandHex(tvalue& result, tmythread&, TSailArg* a) {
    random_hex_result(result, a[0].b, [](int32_t& x, int32_t& y) { select_random_hex(x, y); });
}

void impl_RandHexArea(tvalue& result, tmythread&, TSailArg* a) {
    const int32_t area = a[0].i;
    if (area < 1 || area > nareas || !areas[static_cast<size_t>(area)] ||
        !areas[static_cast<size_t>(area)]->sel)
        return set_int(result, 0);
    random_hex_result(result, a[1].b,
                      [area](int32_t& x, int32_t& y) { select_random_hex_in_area(area, x, y); });
}

void impl_RandHexXYR(tvalue& result, tmythread&, TSailArg* a) {
    random_hex_result(result, a[3].b, [a](int32_t& x, int32_t& y) {
        select_random_hex_in_circle(a[0].i, a[1].i, a[2].i, x, y);
    });
}

} // namespace

void register_random_hex_sail_functions() {
    register_sail_fce(15, impl_RandHex);
    register_sail_fce(16, impl_RandHexArea);
    register_sail_fce(17, impl_RandHexXYR);
}

} // namespace kelm
