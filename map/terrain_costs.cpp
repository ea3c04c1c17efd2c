// The terrain cost tables, the per-hex indices, hex kinds and blocking bytes, and the cost queries.
#include "map/terrain_costs.h"

#include "core/diag/assertion.h"
#include "map/fog_of_war.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/env_rules.h"
#include "rules/unit_state_hooks.h"
#include "rules/world_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace kelm {

TPeopleCostTable tab_narocnost_lidi_na_svahu{};
TVehicleCostTable tab_narocnost_pro_auta{};
uint8_t searchmode = searchmode_normal;
bool search_buldozer = false;

namespace {

// Slope steepness 0..6 by relative direction 0 (along the slope) .. 3 (against it), in tenths.
constexpr std::array<std::array<int32_t, 4>, 7> zakl_tab_pro_svahy{{{10, 10, 10, 10},
                                                                    {13, 12, 10, 7},
                                                                    {16, 14, 12, 9},
                                                                    {20, 18, 14, 12},
                                                                    {24, 21, 16, 14},
                                                                    {0, 0, 0, 0},
                                                                    {0, 0, 0, 0}}};

// Base costs per vehicle movement type 1..9 by slope class 0..18.
constexpr std::array<std::array<int32_t, 19>, 10> zakl_tab_aut_pro_svahy{{
    {},
    {100, 120, 160, 160, 220, 0, 0, 0, 0, 0, 90, 120, 80, 130, 0, 0, 0, 0, 0},
    {100, 110, 130, 130, 150, 150, 200, 200, 250, 0, 90, 120, 80, 130, 90, 150, 110, 180, 0},
    {100, 120, 160, 160, 220, 150, 200, 200, 250, 0, 90, 120, 80, 130, 90, 150, 110, 180, 0},
    {100, 110, 130, 130, 150, 150, 200, 170, 250, 0, 90, 120, 80, 130, 90, 150, 110, 180, 0},
    {100, 120, 160, 160, 220, 0, 0, 0, 0, 0, 90, 120, 80, 130, 0, 0, 0, 0, 0},
    {130, 150, 170, 170, 200, 200, 270, 270, 330, 0, 120, 160, 110, 170, 120, 200, 150, 240, 0},
    {100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0},
}};

bool tables_ready = false;

int32_t zakl_tab_pro_travu(int32_t m) {
    return 100 + 6 * m;
}
int32_t zakl_tab_pro_udup_travu(int32_t m) {
    return 100 + 2 * m;
}

// The rules' multiplier of a terrain type; a modder's value outside 0..5 is taken as the nearest
// bound, so neither the vehicle index nor the 16-bit foot cost can overflow.
int32_t terrain_factor(uint8_t teren) {
    if (teren < 1 || teren > maxgrounds) return 0;
    return std::clamp(nartab[teren], 0, max_nartab);
}

bool has_obstacle(int32_t x, int32_t y) {
    return !invalid_hex(x, y) && hexes[y][x].prek != nullptr;
}

bool obstacle_destroyable(const tprekazka* o) {
    if (!o || o->sada < 1 || o->sada > maxenviroments) return false;
    return defenviroments.enviroments[o->sada].destroy;
}

// Bulldozers and behemoths clear their way: own obstacle costs `own`, obstacles around `around`
// (or `around_ahead` when moving along the facing).
uint16_t clearing_cost(int32_t tx, int32_t ty, int32_t smer, int32_t smerobj, int32_t typpohybu,
                       uint16_t own, uint16_t around, uint16_t around_ahead) {
    if (invalid_hex(tx, ty)) return 0;
    const thex& h = hexes[ty][tx];
    if (h.unreachable || h.typ < hexnormalni || h.typ > hexustupovy7) return 0;
    if ((h.blokovano & blokovano_pro_auta & searchmode) == 0) {
        if (typpohybu < 1 || typpohybu > 9 || h.terenproauta[smer] > neprujezdne) return 0;
        return tab_narocnost_pro_auta[typpohybu][h.terenproauta[smer]];
    }
    if (h.terenprolidi == neschudne) return 0;
    if (h.prek && obstacle_destroyable(h.prek)) return own;
    uint16_t cost = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = tx + dxh[i], y = ty + dyh[i];
        if (invalid_hex(x, y)) continue;
        const thex& n = hexes[y][x];
        if (n.typ == hexhranicni || !n.prek) continue;
        if (!obstacle_destroyable(n.prek)) return 0;
        cost = (smer == 6 || smer == smerobj) ? around_ahead : around;
    }
    return cost;
}

} // namespace

void priprav_tabulky() {
    for (auto& a : tab_narocnost_lidi_na_svahu)
        for (auto& b : a)
            b.fill(0);
    for (int32_t sm = 0; sm < 6; ++sm)
        for (int32_t s = 0; s <= 6; ++s)
            for (int32_t d = 0; d < 6; ++d) {
                int32_t r = (sm + 6 - d) % 6;
                if (r == 4) r = 2;
                if (r == 5) r = 1;
                for (int32_t m = 0; m < 16; ++m)
                    for (int32_t u = 0; u < 4; ++u) {
                        const double g = static_cast<double>(zakl_tab_pro_travu(m) -
                                                             zakl_tab_pro_udup_travu(m)) *
                                             u / 3.0 +
                                         zakl_tab_pro_udup_travu(m);
                        const double c = g * zakl_tab_pro_svahy[s][r] / 10.0 * koef_teren_lidi;
                        tab_narocnost_lidi_na_svahu[sm][s * 8 + d][m + 16 * u] =
                            static_cast<uint16_t>(std::nearbyint(c));
                    }
            }
    for (auto& a : tab_narocnost_pro_auta)
        a.fill(0);
    for (int32_t t = 1; t <= 9; ++t)
        for (int32_t c = 0; c <= 18; ++c)
            for (int32_t k = 1; k <= 20; ++k) {
                const double v = zakl_tab_aut_pro_svahy[t][c] * koef_teren_aut * k / 4.0;
                tab_narocnost_pro_auta[t][c * 64 + k] = static_cast<uint16_t>(std::nearbyint(v));
            }
    tables_ready = true;
}

void mikrodat_init() {
    if (!tables_ready) priprav_tabulky();
}

void nastav_okraje() {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            uint8_t typ = hexnormalni;
            if (y == map->hminy || y == map->hmaxy || x == map->hminx[y] || x == map->hmaxx[y])
                typ = hexhranicni;
            else if (y == map->hminy + 1 || y == map->hmaxy - 1 || x == map->hminx[y] + 1 ||
                     x == map->hmaxx[y] - 1)
                typ = hexhranicni7;
            hexes[y][x].typ = typ;
        }
}

void nastav_blokovani_hexu(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return;
    thex& h = hexes[hy][hx];
    static constexpr std::array<uint8_t, 6> by_kind{0, 0, 2, 1, 10, 5};
    uint8_t b = h.typ <= hexustupovy ? by_kind[h.typ] : 0;
    if (h.prek) b |= 10;
    for (int32_t i = 0; i < 6; ++i)
        if (has_obstacle(hx + dxh[i], hy + dyh[i])) b |= 2;
    h.blokovano = b;
}

void nastav_blokovani() {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            nastav_blokovani_hexu(x, y);
}

void nastav_blokovani_lokalne(int32_t hx, int32_t hy, int32_t radius) {
    for (int32_t y = hy - radius; y <= hy + radius; ++y)
        for (int32_t x = hx - radius; x <= hx + radius; ++x)
            if (!invalid_hex(x, y)) nastav_blokovani_hexu(x, y);
}

void spocti_teren_pro_lidi(int32_t xh, int32_t yh) {
    if (invalid_hex(xh, yh)) return;
    thex& h = hexes[yh][xh];
    if (terrain_factor(h.teren) < 1) {
        h.terenprolidi = neschudne;
        return;
    }
    // The hex's centre node counts three times, the six around it once (none off the grid).
    const int32_t cx = 2 * xh - yh + 1, cy = xh + yh + 1;
    int32_t grass = 0, up = 0;
    const auto take = [&](const tnode& node, int32_t weight) {
        grass += weight * (node.trava1 & 15);
        up += weight * (node.trava2 >> 6);
    };
    const tmap& m = *map;
    // cy is at least 1 on the map: the rows around it have numbers.
    const auto ry = static_cast<size_t>(cy);
    if (cy > m.nminy && cy < m.nmaxy && cx > m.inminx && cx < m.inmaxx &&
        cx - 1 >= m.nminx[ry - 1] && cx <= m.nmaxx[ry - 1] && cx - 1 >= m.nminx[ry] &&
        cx + 1 <= m.nmaxx[ry] && cx >= m.nminx[ry + 1] && cx + 1 <= m.nmaxx[ry + 1]) {
        // All seven nodes lie on the grid: directions 5 and 0 in the row above, 4, 6 and 1 in
        // the centre's row, 3 and 2 below; the sums take them in any order.
        const tnode* above = nodes[cy - 1];
        const tnode* row = nodes[cy];
        const tnode* below = nodes[cy + 1];
        take(above[cx - 1], 1);
        take(above[cx], 1);
        take(row[cx - 1], 1);
        take(row[cx], 3);
        take(row[cx + 1], 1);
        take(below[cx], 1);
        take(below[cx + 1], 1);
        h.terenprolidi = static_cast<uint8_t>(grass / 9 + 16 * (up / 9));
        return;
    }
    for (size_t n = 0; n <= 6; ++n) {
        const int32_t nx = cx + dxn[n], ny = cy + dyn[n];
        if (invalid_node(nx, ny)) continue;
        const tnode& node = nodes[ny][nx];
        const int32_t weight = n == 6 ? 3 : 1;
        grass += weight * (node.trava1 & 15);
        up += weight * (node.trava2 >> 6);
    }
    h.terenprolidi = static_cast<uint8_t>(grass / 9 + 16 * (up / 9));
}

namespace {

// A slope byte's share of a vehicle's climb and descent, one byte per direction: up bytes 0..5
// hold the climb heading into each direction, byte 6 the free slot's class; down bytes 0..5 the
// descent. A slope of class st falling towards d is climbed hardest heading into it (d), a
// little less heading beside it (d +- 1), and descended heading away (d +- 2, d + 3). Every
// byte stays below 64, so the bytes of a word take their maxima side by side.
struct tslope_shares {
    std::array<uint64_t, 256> up{}, down{};
};

const tslope_shares& slope_shares() {
    static const tslope_shares shares = [] {
        tslope_shares t;
        const auto put = [](uint64_t& word, int32_t byte, int32_t value) {
            word |= static_cast<uint64_t>(value) << (8 * byte);
        };
        for (int32_t v = 0; v < 256; ++v) {
            const int32_t st = v >> 3, d = v & 7;
            if (st < 1) continue;
            put(t.up[static_cast<size_t>(v)], 6, 2 * st - 1);
            if (d > 5) continue;
            const auto at = [d](int32_t turn) { return (d + turn) % 6; };
            put(t.up[static_cast<size_t>(v)], at(0), 2 * st - 1);
            put(t.up[static_cast<size_t>(v)], at(1), 2 * st);
            put(t.up[static_cast<size_t>(v)], at(5), 2 * st);
            put(t.down[static_cast<size_t>(v)], at(2), 2 * st);
            put(t.down[static_cast<size_t>(v)], at(4), 2 * st);
            put(t.down[static_cast<size_t>(v)], at(3), 2 * st - 1);
        }
        return t;
    }();
    return shares;
}

// The larger of each byte of a and b, each byte below 128: a byte of (a | high) - b keeps its
// high bit exactly where a's byte is not below b's, and no byte borrows from the next.
uint64_t byte_maxima(uint64_t a, uint64_t b) {
    constexpr uint64_t high = 0x8080808080808080ull;
    const uint64_t a_wins = ((((a | high) - b) & high) >> 7) * 0xFF;
    return (a & a_wins) | (b & ~a_wins);
}

// The bytes of a word, lowest first.
std::array<uint8_t, 8> bytes_of(uint64_t word) {
    std::array<uint8_t, 8> b{};
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(word >> (8 * i));
    return b;
}

// What the vehicle indices of a hex read of each hex of its neighbourhood (the hex and its six
// neighbours): nothing of a hex off the map.
// No member initializers: the square of a circle's inputs is written whole before it is read.
struct tvehicle_input {
    bool on_map;
    bool impassable; // on foot: people index neschudne
    uint8_t factor;  // terrain_factor
    uint8_t svah;
};

tvehicle_input vehicle_input(const thex& n) {
    return {true, n.terenprolidi == neschudne, static_cast<uint8_t>(terrain_factor(n.teren)),
            n.svah};
}

// The neighbourhood of a hex: its six neighbours by direction, then the hex itself.
using tvehicle_inputs = std::array<tvehicle_input, 7>;

// The vehicle indices of hex h for the directions first..last (each 0..6) from the inputs of its
// neighbourhood, input(i) for the neighbour in direction i and input(6) for h: the terrain factor
// and the impassable test do not depend on the direction, only the slope class does, and the sums
// and maxima take the hexes in any order.
template <class Input>
void vehicle_terrain_of(thex& h, Input&& input, int32_t first, int32_t last) {
    auto fill = [&](uint16_t v) {
        for (int32_t s = first; s <= last; ++s)
            h.terenproauta[static_cast<size_t>(s)] = v;
    };
    if (h.blokovano & blokovano_pro_auta) {
        fill(neprujezdne);
        return;
    }
    const tslope_shares& shares = slope_shares();
    // The hex itself (last of the seven) has no share in the free slot.
    constexpr uint64_t not_free_slot = ~(uint64_t{0xFF} << 48);
    uint64_t up = 0, down = 0;
    int32_t sum = 0, count = 0;
    for (size_t i = 0; i <= 6; ++i) {
        const tvehicle_input& n = input(i);
        if (!n.on_map) continue;
        // Some hex of the seven impassable on foot: the hex can be driven on by none.
        if (n.impassable) {
            fill(neprujezdne);
            return;
        }
        sum += n.factor;
        ++count;
        if (n.svah < 8) continue; // no steepness: no share
        const uint64_t n_up = shares.up[n.svah];
        up = byte_maxima(up, i == 6 ? n_up & not_free_slot : n_up);
        down = byte_maxima(down, shares.down[n.svah]);
    }
    const int32_t k = sum * 4 / count;
    if ((up | down) == 0) { // no slope anywhere: class 0 every way
        fill(static_cast<uint16_t>(k));
        return;
    }
    const std::array<uint8_t, 8> climb = bytes_of(up), descent = bytes_of(down);
    for (int32_t smer = first; smer <= last; ++smer) {
        int32_t cls = 0;
        const auto s = static_cast<size_t>(smer);
        if (smer == 6) {
            cls = min_of(climb[6], 9);
        } else {
            const int32_t u = climb[s], dn = descent[s];
            cls = u >= dn ? min_of(u, 9) : min_of(9 + dn, 18);
        }
        h.terenproauta[s] = static_cast<uint16_t>(k + 64 * cls);
    }
}

// The vehicle indices of map hex (xh, yh) for the directions first..last.
void vehicle_terrain(int32_t xh, int32_t yh, int32_t first, int32_t last) {
    tvehicle_inputs in{};
    for (size_t i = 0; i <= 6; ++i) {
        const int32_t nx = xh + dxh[i], ny = yh + dyh[i];
        if (!invalid_hex(nx, ny)) in[i] = vehicle_input(hexes[ny][nx]);
    }
    vehicle_terrain_of(
        hexes[yh][xh], [&](size_t i) -> const tvehicle_input& { return in[i]; }, first, last);
}

// Every direction's vehicle index of a hex; nothing off the map.
void spocti_teren_pro_auta_vsech_smeru(int32_t xh, int32_t yh) {
    if (!invalid_hex(xh, yh)) vehicle_terrain(xh, yh, 0, 6);
}

} // namespace

void spocti_teren_pro_auta(int32_t xh, int32_t yh, int32_t smer) {
    if (invalid_hex(xh, yh) || smer < 0 || smer > 6) return;
    vehicle_terrain(xh, yh, smer, smer);
}

void spocti_narocnosti(int32_t xh, int32_t yh) {
    spocti_teren_pro_lidi(xh, yh);
    spocti_teren_pro_auta_vsech_smeru(xh, yh);
}

void nastav_narocnosti_lokalne(int32_t hx, int32_t hy, int32_t radius) {
    for (int32_t y = hy - radius; y <= hy + radius; ++y)
        for (int32_t x = hx - radius; x <= hx + radius; ++x)
            spocti_teren_pro_lidi(x, y);
    for (int32_t y = hy - radius; y <= hy + radius; ++y)
        for (int32_t x = hx - radius; x <= hx + radius; ++x)
            spocti_teren_pro_auta_vsech_smeru(x, y);
}

void nastav_narocnosti() {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            spocti_teren_pro_lidi(x, y);
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            spocti_teren_pro_auta_vsech_smeru(x, y);
}

namespace {

// The offsets within distance r of a hex, row by row and column by column, for the small radii
// every step of a unit asks for; a larger radius is walked square by square.
constexpr int32_t kDiscRadii = 8;

struct tdisc {
    std::vector<std::pair<int8_t, int8_t>> offsets;
};

tdisc make_disc(int32_t r) {
    tdisc d;
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx)
            if (vzdalenost(0, 0, dx, dy) <= r)
                d.offsets.emplace_back(static_cast<int8_t>(dx), static_cast<int8_t>(dy));
    return d;
}

template <class Fn> void for_disc(int32_t x, int32_t y, int32_t r, Fn fn) {
    if (r >= 0 && r <= kDiscRadii) {
        static const std::array<tdisc, kDiscRadii + 1> discs = [] {
            std::array<tdisc, kDiscRadii + 1> all;
            for (int32_t i = 0; i <= kDiscRadii; ++i)
                all[static_cast<size_t>(i)] = make_disc(i);
            return all;
        }();
        for (const auto& [dx, dy] : discs[static_cast<size_t>(r)].offsets)
            fn(x + dx, y + dy);
        return;
    }
    for (int32_t yy = y - r; yy <= y + r; ++yy)
        for (int32_t xx = x - r; xx <= x + r; ++xx)
            if (vzdalenost(x, y, xx, yy) <= r) fn(xx, yy);
}

} // namespace

namespace {

// The vehicle indices of every map hex within distance r of (x, y), for a radius of the table:
// the inputs of the hexes within r + 1 are read once, not seven times over. They are kept in the
// square around them; its two corners beyond r + 1 (dx - dy past r + 1 either way), which no
// index reads, are filled without reading their hexes, a quarter of the square's records.
void vehicle_terrain_in_disc(int32_t x, int32_t y, int32_t r) {
    constexpr int32_t widest = 2 * (kDiscRadii + 1) + 1;
    const int32_t reach = r + 1, width = 2 * reach + 1;
    std::array<tvehicle_input, static_cast<size_t>(widest * widest)> square;
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        tvehicle_input* row = &square[static_cast<size_t>(dy + reach) * static_cast<size_t>(width) +
                                      static_cast<size_t>(reach)];
        const int32_t yy = y + dy;
        // The row's map hexes within reach; the others hold nothing.
        int32_t from = 1, to = 0;
        if (map && yy >= map->hminy && yy <= map->hmaxy && yy < maxhexrows) {
            from = std::max({-reach, dy - reach, map->hminx[static_cast<size_t>(yy)] - x});
            to = std::min({reach, dy + reach, map->hmaxx[static_cast<size_t>(yy)] - x});
        }
        for (int32_t dx = -reach; dx <= reach; ++dx)
            row[dx] = dx >= from && dx <= to ? vehicle_input(hexes[yy][x + dx]) : tvehicle_input{};
    }
    std::array<ptrdiff_t, 7> around{};
    for (size_t i = 0; i <= 6; ++i)
        around[i] = ptrdiff_t{dyh[i]} * width + dxh[i];
    for_disc(x, y, r, [&](int32_t xx, int32_t yy) {
        if (invalid_hex(xx, yy)) return;
        const tvehicle_input* centre =
            &square[static_cast<size_t>(yy - y + reach) * static_cast<size_t>(width) +
                    static_cast<size_t>(xx - x + reach)];
        vehicle_terrain_of(
            hexes[yy][xx], [&](size_t i) -> const tvehicle_input& { return centre[around[i]]; }, 0,
            6);
    });
}

} // namespace

namespace {

// The nodes the people indices of a disc read, as one run of columns per node row: row dy (from
// the centre hex's centre node) runs from column first to last (from its column).
struct tnode_runs {
    struct trun {
        int32_t dy, first, last;
    };
    std::vector<trun> rows;
};

tnode_runs make_node_runs(int32_t r) {
    std::vector<std::pair<int32_t, int32_t>> nodes;
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx)
            if (vzdalenost(0, 0, dx, dy) <= r)
                for (size_t n = 0; n <= 6; ++n)
                    nodes.emplace_back(dx + dy + dyn[n], 2 * dx - dy + dxn[n]);
    std::sort(nodes.begin(), nodes.end());
    tnode_runs runs;
    for (const auto& [row, col] : nodes)
        if (runs.rows.empty() || runs.rows.back().dy != row)
            runs.rows.push_back({row, col, col});
        else
            runs.rows.back().last = std::max(runs.rows.back().last, col);
    return runs;
}

} // namespace

void prefetch_narocnosti_po_slapnuti(int32_t x, int32_t y, int32_t r) {
    if (!map || invalid_hex(x, y) || r < 0 || r > kDiscRadii) return;
    static const std::array<tnode_runs, kDiscRadii + 1> node_runs = [] {
        std::array<tnode_runs, kDiscRadii + 1> all;
        for (int32_t i = 0; i <= kDiscRadii; ++i)
            all[static_cast<size_t>(i)] = make_node_runs(i);
        return all;
    }();
    const tmap& m = *map;
    const int32_t cx = 2 * x - y + 1, cy = x + y + 1;
    for (const tnode_runs::trun& run : node_runs[static_cast<size_t>(r)].rows) {
        const int32_t ny = cy + run.dy;
        if (ny < m.nminy || ny > m.nmaxy || ny >= maxnoderows) continue;
        const auto row = static_cast<size_t>(ny);
        const int32_t first = std::max<int32_t>(cx + run.first, m.nminx[row]);
        const int32_t last = std::min<int32_t>(cx + run.last, m.nmaxx[row]);
        if (first > last) continue;
        const auto* from = reinterpret_cast<const char*>(&nodes[ny][first]);
        const auto* to = reinterpret_cast<const char*>(&nodes[ny][last]);
        for (const char* at = from; at < to; at += 64)
            __builtin_prefetch(at, 1);
        __builtin_prefetch(to, 1);
    }
    // The people indices live in the first line of each hex within r.
    for (int32_t dy = -r; dy <= r; ++dy) {
        const int32_t yy = y + dy;
        if (yy < m.hminy || yy > m.hmaxy || yy >= maxhexrows) continue;
        const auto row = static_cast<size_t>(yy);
        const int32_t from = std::max({x - r, x + dy - r, int32_t{m.hminx[row]}});
        const int32_t to = std::min({x + r, x + dy + r, int32_t{m.hmaxx[row]}});
        for (int32_t xx = from; xx <= to; ++xx)
            __builtin_prefetch(&hexes[yy][xx], 1);
    }
}

namespace {

// The vehicle indices of every map hex within r + 1 of (x, y), after the people indices within r.
void vehicle_terrain_around_disc(int32_t x, int32_t y, int32_t r) {
    // The vehicle indices read the people indices just made, and nothing reads what they write.
    if (r >= 0 && r + 1 <= kDiscRadii)
        vehicle_terrain_in_disc(x, y, r + 1);
    else
        for_disc(x, y, r + 1,
                 [](int32_t xx, int32_t yy) { spocti_teren_pro_auta_vsech_smeru(xx, yy); });
}

} // namespace

void spocti_narocnosti_v_kruhu(int32_t x, int32_t y, int32_t r) {
    for_disc(x, y, r, [](int32_t xx, int32_t yy) { spocti_teren_pro_lidi(xx, yy); });
    vehicle_terrain_around_disc(x, y, r);
}

void spocti_narocnosti_po_slapnuti(int32_t x, int32_t y, int32_t r) {
    bool impassable_changed = false;
    for_disc(x, y, r, [&](int32_t xx, int32_t yy) {
        if (invalid_hex(xx, yy)) return;
        const uint8_t& people = hexes[yy][xx].terenprolidi;
        const bool was = people == neschudne;
        spocti_teren_pro_lidi(xx, yy);
        impassable_changed |= was != (people == neschudne);
    });
    if (impassable_changed) vehicle_terrain_around_disc(x, y, r);
}

void nastav_vsechno() {
    mikrodat_init();
    nastav_okraje();
    nastav_blokovani();
    nastav_narocnosti();
    fog_trava_reset();
}

uint16_t narocnost_hexu_pro_cloveka(int32_t xkam, int32_t ykam, int32_t smer) {
    if (invalid_hex(xkam, ykam) || smer < 0 || smer > 5) return 0;
    const thex& h = hexes[ykam][xkam];
    if ((h.blokovano & blokovano_pro_lidi & searchmode) || h.unreachable) return 0;
    if (h.svah >= svah_values || h.terenprolidi > neschudne) return 0;
    return static_cast<uint16_t>(tab_narocnost_lidi_na_svahu[smer][h.svah][h.terenprolidi] *
                                 terrain_factor(h.teren));
}

uint16_t narocnost_hexu_pro_auto(int32_t xodkud, int32_t yodkud, int32_t smer, int32_t typpohybu) {
    if (smer < 0 || smer > 6) return 0;
    const int32_t x = xodkud + dxh[smer], y = yodkud + dyh[smer];
    if (invalid_hex(x, y)) {
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    }
    const thex& h = hexes[y][x];
    if ((h.blokovano & blokovano_pro_auta & searchmode) || h.unreachable) return 0;
    if (typpohybu < 1 || typpohybu > 9) return 0;
    if (typpohybu == pohyb_vznasedlo && (h.teren == 4 || h.teren == 5 || h.teren == 8)) return 25;
    if (h.terenproauta[smer] > neprujezdne) return 0;
    const uint16_t cost = tab_narocnost_pro_auta[typpohybu][h.terenproauta[smer]];
    if (cost != 0 || typpohybu != pohyb_vznasedlo) return cost;
    uint16_t shore = 0;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t nx = x + dxh[i], ny = y + dyh[i];
        if (invalid_hex(nx, ny)) continue;
        const thex& n = hexes[ny][nx];
        if (n.jedn || n.prek) return 0;
        if (n.teren == 4 || n.teren == 5 || n.teren == 8) shore = 50;
    }
    return shore;
}

uint16_t narocnost_hexu_pro_buldozer(const TQVUnit*, int32_t xodkud, int32_t yodkud, int32_t smer,
                                     int32_t smerobj, int32_t typpohybu) {
    if (smer < 0 || smer > 6) return 0;
    return clearing_cost(xodkud + dxh[smer], yodkud + dyh[smer], smer, smerobj, typpohybu, 25, 50,
                         35);
}

uint16_t narocnost_hexu_pro_behemoth(const TQVUnit*, int32_t xodkud, int32_t yodkud, int32_t smer,
                                     int32_t typpohybu) {
    if (smer < 0 || smer > 6) return 0;
    return clearing_cost(xodkud + dxh[smer], yodkud + dyh[smer], smer, -1, typpohybu, 25, 75, 75);
}

void nastav_blokovani_a_narocnosti(int32_t x, int32_t y, int32_t r) {
    nastav_blokovani_lokalne(x, y, r);
    nastav_narocnosti_lokalne(x, y, r + 1);
}

int32_t narocnost_hexu_vozidla(int32_t x, int32_t y, int32_t smer, int32_t typpohybu) {
    return static_cast<int32_t>(narocnost_hexu_pro_auto(x, y, smer, typpohybu));
}

} // namespace kelm
