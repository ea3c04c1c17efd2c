// Terrain preparation from the hex heights: node heights, slopes, relief brightness.
#include "map/terrain_preparation.h"

#include "map/map_geometry.h"
#include "map/terrain_costs.h"

#include <array>

namespace kelm {

// Hexes whose walk altered at least one node height, filled by setnode_vyska. Nothing here empties
// it between passes, so entries pile up until ClearHexChangeList is called.
std::vector<THexCoord> HexChangeList;

namespace {

// Weights of the six node neighbours in the relief sum. They add up to 0, so with all six present
// the node's own height cancels out and only the tilt around it counts.
constexpr std::array<int32_t, 6> vahat{-1, -2, -1, 1, 2, 1};
// The duplicate test of the change list runs only below this many entries.
constexpr size_t hex_change_test_limit = 10000;

int32_t steepness(int32_t x, int32_t y) {
    return hexes[y][x].svah >> 3;
}

} // namespace

// The test is a linear scan, hence its size limit. From 10000 entries on, or with NoTest set, the
// same hex can be listed twice, so a reader must cope with repeats.
void AddToHexChangeList(int32_t X, int32_t Y, bool NoTest) {
    if (!NoTest && HexChangeList.size() < hex_change_test_limit)
        for (const THexCoord& c : HexChangeList)
            if (CoordIsSame(c, X, Y)) return;
    HexChangeList.push_back({X, Y});
}

void ClearHexChangeList() {
    HexChangeList.clear();
    HexChangeList.shrink_to_fit();
}

bool CoordIsSame(const THexCoord& Coord, int32_t X, int32_t Y) {
    return Coord.X == X && Coord.Y == Y;
}

// The hex itself is counted, so vmin <= its own height <= vmax even when all neighbours are off
// the map. The hex passed in must be valid, as it is read without a check.
void nejvyssi_a_nejnizsi_okolni_hex(int32_t hx, int32_t hy, int32_t& vmin, int32_t& vmax) {
    vmin = vmax = hexes[hy][hx].vyska2;
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = hx + dxh[i], y = hy + dyh[i];
        if (invalid_hex(x, y)) continue;
        vmin = min_of(vmin, hexes[y][x].vyska2);
        vmax = max_of(vmax, hexes[y][x].vyska2);
    }
}

int32_t maximum_vysek_hexu_sousedicich_s_nodem_hexu(int32_t hx, int32_t hy, int32_t n) {
    int32_t v = hexes[hy][hx].vyska2;
    // Corner n lies between the neighbours in directions n - 1 and n; adding 5 instead of
    // subtracting 1 keeps the remainder positive, so corner 0 takes directions 5 and 0.
    for (int32_t d : {(n + 5) % 6, n}) {
        const int32_t x = hx + dxh[d], y = hy + dyh[d];
        if (!invalid_hex(x, y)) v = max_of(v, hexes[y][x].vyska2);
    }
    return v;
}

void setnode_vyska(int32_t nx, int32_t ny, int32_t value, int32_t hexX, int32_t hexY) {
    if (invalid_node(nx, ny)) return;
    tnode& n = nodes[ny][nx];
    // Capping comes before the comparison, so a node already at 255 that is given 260 counts as
    // unchanged and lists no hex.
    const auto v = static_cast<uint8_t>(min_of(value, 255));
    if (n.vyska == v) return;
    n.vyska = v;
    AddToHexChangeList(hexX, hexY, false);
}

void sethex_svah(int32_t value, int32_t hexX, int32_t hexY) {
    thex& h = hexes[hexY][hexX];
    if (h.svah != static_cast<uint8_t>(value)) h.svah = static_cast<uint8_t>(value);
}

namespace {

// The three rules over the hexes a visitor walks (the whole map or a rectangle).
template <typename Walk> void node_heights(Walk walk) {
    walk([](int32_t x, int32_t y) {
        int32_t vmin = 0, vmax = 0;
        nejvyssi_a_nejnizsi_okolni_hex(x, y, vmin, vmax);
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(x, y, 6, nx, ny);
        // Node heights are on twice the hex scale, which lets the middle of lowest and highest be
        // kept without halving. A hex of 3 with neighbours from 1 to 6 gets max(6, 7) = 7 at its
        // centre.
        setnode_vyska(nx, ny, max_of(2 * hexes[y][x].vyska2, vmin + vmax), x, y);
        for (int32_t n = 0; n < 6; ++n) {
            hex_to_node_with_dir(x, y, n, nx, ny);
            setnode_vyska(nx, ny, 2 * maximum_vysek_hexu_sousedicich_s_nodem_hexu(x, y, n), x, y);
        }
    });
}

// Steepness is the rise to the highest neighbour, and direction 6 marks it as undecided. Height 4
// below a 6 gives 2 * 8 + 6 = 22; a hex with nothing higher around it gets 0.
template <typename Walk> void slopes(Walk walk) {
    walk([](int32_t x, int32_t y) {
        int32_t vmin = 0, vmax = 0;
        nejvyssi_a_nejnizsi_okolni_hex(x, y, vmin, vmax);
        const int32_t h0 = hexes[y][x].vyska2;
        // Five bits hold the steepness; anything steeper is capped with the rest afterwards.
        sethex_svah(vmax == h0 ? 0 : min_of(vmax - h0, 31) * 8 + 6, x, y);
    });
}

// Needs the fresh output of slopes: the first pass compares rises with the steepness, and the
// later rounds handle just the hexes still at direction 6.
template <typename Walk> void slope_directions(Walk walk) {
    if (!map) return;
    // Six counters per hex, indexed by column and row.
    std::vector<std::array<uint8_t, 6>> counters(static_cast<size_t>(maxhexcols) * maxhexrows);
    auto counter = [&](int32_t x, int32_t y) -> std::array<uint8_t, 6>& {
        return counters[static_cast<size_t>(y) * maxhexcols + x];
    };
    walk([&](int32_t x, int32_t y) {
        const int32_t s = steepness(x, y);
        if (s < 1) return;
        const int32_t h0 = hexes[y][x].vyska2;
        auto& c = counter(x, y);
        int32_t found = 0, dir = 0;
        for (int32_t j = 0; j < 6; ++j) {
            const int32_t nx = x + dxh[j], ny = y + dyh[j];
            const int32_t ox = x - dxh[j], oy = y - dyh[j];
            // A direction is a candidate when its neighbour is exactly the steepness higher and
            // the hex opposite, raised by its own steepness, does not top this one.
            const bool rises = !invalid_hex(nx, ny) && hexes[ny][nx].vyska2 - h0 == s;
            const bool back_low =
                invalid_hex(ox, oy) || hexes[oy][ox].vyska2 + steepness(ox, oy) <= h0;
            c[j] = rises && back_low ? 1 : 0;
            if (c[j]) {
                ++found;
                dir = j;
            }
        }
        // With no candidate or several, direction 6 stays and the candidates' counters of 1 carry
        // over as a head start in the voting.
        if (found == 1) sethex_svah(s * 8 + dir, x, y);
    });
    bool changed = true;
    // Each round lets settled neighbours vote for their own direction. It ends because a hex
    // settles at most once; those never settled keep direction 6.
    while (changed) {
        changed = false;
        walk([&](int32_t x, int32_t y) {
            const thex& h = hexes[y][x];
            if ((h.svah >> 3) < 1 || (h.svah & 7) != 6) return;
            auto& c = counter(x, y);
            for (int32_t i = 0; i < 6; ++i) {
                const int32_t nx = x + dxh[i], ny = y + dyh[i];
                if (invalid_hex(nx, ny)) continue;
                const uint8_t ns = hexes[ny][nx].svah;
                // Undecided neighbours must not vote, since 6 would index past the six counters.
                // Votes add up over rounds, and the bound at 255 stops them wrapping to 0.
                if ((ns >> 3) >= 1 && (ns & 7) <= 5 && c[ns & 7] < 255) ++c[ns & 7];
            }
            // Starting at 2 means a lone vote is not enough; on a tie the lowest direction wins.
            // The new direction is visible at once to hexes visited later in the same round, so
            // the walk order affects the result.
            int32_t m = 2, dir = -1;
            for (int32_t j = 0; j < 6; ++j)
                m = max_of(m, c[j]);
            for (int32_t j = 0; j < 6 && dir < 0; ++j)
                if (c[j] == m) dir = j;
            if (dir >= 0) {
                sethex_svah((h.svah >> 3) * 8 + dir, x, y);
                changed = true;
            }
        });
    }
    // Capping waits until here because the candidate test needs the real rise. Steepness 9 with
    // direction 2 goes from 74 to 50, and the largest value left is 54, within svah_values.
    walk([](int32_t x, int32_t y) {
        const uint8_t sv = hexes[y][x].svah;
        if ((sv >> 3) >= 7) sethex_svah(6 * 8 + (sv & 7), x, y);
    });
}

auto whole_map() {
    return [](auto f) { for_map_hexes(f); };
}

// The rectangle is captured by value, so the returned visitor does not depend on the caller's r.
auto in_rect(const THexRect& r) {
    return [r](auto f) { for_hexes_in_rect(r, f); };
}

} // namespace

void uprav_vysky_nodu_podle_vysek_hexu() {
    node_heights(whole_map());
}

void urci_svahy() {
    slopes(whole_map());
}

void urci_sklony_svahu() {
    slope_directions(whole_map());
}

void node_heights_rect(const THexRect& r) {
    node_heights(in_rect(r));
}

void slopes_rect(const THexRect& r) {
    slopes(in_rect(r));
}

// Call after slopes_rect on the same rectangle. Neighbours outside it are read as they stand, and
// their slopes are not rewritten.
void slope_directions_rect(const THexRect& r) {
    slope_directions(in_rect(r));
}

void priprav_odstiny_travy_podle_vysek() {
    if (!map) return;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx) {
            tnode& n = nodes[ny][nx];
            int32_t g = 0;
            for (int32_t d = 0; d < 6; ++d) {
                const int32_t x = nx + dxn[d], y = ny + dyn[d];
                // A missing neighbour adds nothing, so flat ground at the map's edge still sums to
                // 0.
                if (invalid_node(x, y)) continue;
                g += (n.vyska - nodes[y][x].vyska) * vahat[d];
            }
            // A relief beyond the signed byte is kept at its bound.
            n.svetlost2 = static_cast<int8_t>(min_of(max_of(g, -128), 127));
            // Division truncates towards zero, so sums of -1 to 1 give 0; 5 gives 2, and -9 gives
            // -4, bounded to -3.
            n.svetlost = static_cast<int8_t>(min_of(max_of(g / 2, -3), 3));
        }
}

void zrus_spodni_cast_palety_travy_protoze_ted_je_tam_cerno_po_vybuchu_coz_drive_nebylo_takze_by_to_delalo_bordel() {
    if (!map) return;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
            if (nodes[ny][nx].odstin < 0) nodes[ny][nx].odstin = 0;
}

// The order matters: directions need the slopes, brightness needs the node heights, and the cost
// indices set last depend on the finished slopes.
void uprav_mapu_bez_zmeny_vysek() {
    uprav_vysky_nodu_podle_vysek_hexu();
    urci_svahy();
    urci_sklony_svahu();
    priprav_odstiny_travy_podle_vysek();
    nastav_vsechno();
}

} // namespace kelm
