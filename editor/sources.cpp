// The mission's resource sources.
#include "editor/sources.h"

#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "rules/game_data.h"

namespace kelm {

std::string create_source(int32_t x, int32_t y, int32_t kind) {
    if (!map || invalid_hex(x, y)) return {};
    thex& h = hexes[y][x];
    if (h.spec != 0) return "Can't create source on another source !";
    if (h.jedn)
        return "Can't create source on unit ! Create source first,\r\n if you want to build a "
               "drilling tower or a mine.";
    if (nspecs >= maxspecs) return "Too many sources! Maxspecs " + std::to_string(maxspecs);
    ++nspecs;
    h.spec = uint16_t(nspecs);
    specs[size_t(nspecs)] = tspec{};
    specs[size_t(nspecs)].hx = x;
    specs[size_t(nspecs)].hy = y;
    specs[size_t(nspecs)].typ = int8_t(kind);
    view_blackouts();
    return {};
}

void delete_source(int32_t x, int32_t y, int32_t n) {
    if (n <= 0 || n > nspecs) return;
    for (int32_t j = n; j < nspecs; ++j)
        specs[size_t(j)] = specs[size_t(j + 1)];
    specs[size_t(nspecs)] = tspec{};
    if (map && !invalid_hex(x, y)) hexes[y][x].spec = 0;
    --nspecs;
    for (int32_t j = 1; j <= nspecs; ++j) {
        const tspec& s = specs[size_t(j)];
        if (map && !invalid_hex(s.hx, s.hy) && hexes[s.hy][s.hx].spec != 0)
            hexes[s.hy][s.hx].spec = uint16_t(j);
    }
}

void shift_source(int32_t n, int32_t dx, int32_t dy) {
    if (n <= 0 || n > nspecs || !map) return;
    tspec& s = specs[size_t(n)];
    if (invalid_hex(s.hx + dx, s.hy + dy)) return;
    s.hx += dx;
    s.hy += dy;
}

int32_t map_width_hexes(const tmap* m) {
    if (!m) return 0;
    return m->hmaxx[m->hminy] - m->hminx[m->hminy] + 1;
}

int32_t map_height_hexes(const tmap* m) {
    if (!m) return 0;
    return m->hmaxy - m->hminy + 1;
}

} // namespace kelm
