// Grass trampling, grazing, destruction, shades and regrowth.
#include "map/grass.h"

#include "map/fog_of_war.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace kelm {

std::array<tpolslap, 21> pol{};
int32_t npol = 0;

namespace {

int32_t amount_eighths(const tnode& n) {
    return (n.trava1 & 15) * 8 + (n.trava2 & 7);
}
void set_amount(tnode& n, int32_t a) {
    n.trava1 = static_cast<uint8_t>((n.trava1 & 0xF0) | (a / 8));
    n.trava2 = static_cast<uint8_t>((n.trava2 & 0xF8) | (a % 8));
}
int32_t stand(const tnode& n) {
    return n.trava2 >> 3;
}
void changed(tnode& n, int32_t nx, int32_t ny) {
    n.objektek |= 1;
    fog_trava(nx, ny);
}
tnode* node_at(int32_t nx, int32_t ny) {
    return invalid_node(nx, ny) ? nullptr : &nodes[ny][nx];
}
void hex_node(int32_t hx, int32_t hy, int32_t dir, int32_t& nx, int32_t& ny) {
    hex_to_node_with_dir(hx, hy, dir, nx, ny);
}
// The centre node and the nodes in directions 0 and 1: the three nodes of a hex.
template <typename F> void three_nodes(int32_t hx, int32_t hy, F f) {
    for (int32_t d : {6, 0, 1}) {
        int32_t nx = 0, ny = 0;
        hex_node(hx, hy, d, nx, ny);
        f(nx, ny);
    }
}
// Trampling changes only grass.
void recompute_circle(int32_t x, int32_t y, int32_t r) {
    spocti_narocnosti_po_slapnuti(x, y, r);
}
// The people index of a hex reads its seven nodes, and a load computes every index from the saved
// nodes: an index left behind its nodes would make a loaded game search paths another way. A
// hex's seven nodes are read by it and its six neighbours alone.
void renew_indices_around(int32_t hx, int32_t hy, int32_t r) {
    if (map) spocti_narocnosti_po_slapnuti(hx, hy, r);
}
// A hex that has node (nx, ny) as its centre or one of its corners.
void hex_of_node(int32_t nx, int32_t ny, int32_t& hx, int32_t& hy) {
    for (size_t d = 0; d <= 6; ++d) {
        // A centre node (2x - y + 1, x + y + 1) has column plus row 3x + 2.
        const int32_t cx = nx - dxn[d], cy = ny - dyn[d], s = cx + cy - 2;
        if (((s % 3) + 3) % 3 != 0) continue;
        hx = s / 3;
        hy = cy - 1 - hx;
        return;
    }
}
// Takes okolik eighths off a node's amount, down to none (sniz_travu's change).
void lower(tnode& n, int32_t okolik) {
    set_amount(n, std::max(0, amount_eighths(n) - okolik));
}
// The stand of a node less okolik, kept two below the cap hranice once near it (poloz_travu's
// change).
void lay_down(tnode& n, int32_t okolik, int32_t hranice) {
    int32_t s = std::max(0, stand(n) - okolik);
    if (s > hranice)
        s = hranice;
    else if (s > hranice - 2)
        s = hranice - 2;
    s = std::clamp(s, 0, 31);
    n.trava2 = static_cast<uint8_t>((n.trava2 & 7) | (s << 3));
}
// The centre node gets (centre_less, centre_lay), the six around (less, lay), with the cap: each
// node as sniz_travu and then poloz_travu change it, the fog told after each, its place found once.
void trample_hex(int32_t x, int32_t y, int32_t centre_less, int32_t centre_lay, int32_t less,
                 int32_t lay, int32_t cap) {
    const auto tread = [cap](int32_t nx, int32_t ny, int32_t by, int32_t flat) {
        tnode* n = node_at(nx, ny);
        if (!n) return;
        lower(*n, by);
        changed(*n, nx, ny);
        lay_down(*n, flat, cap);
        changed(*n, nx, ny);
    };
    // The hex's centre node, as hex_to_node_with_dir gives it for direction 6.
    const int32_t cx = 2 * x - y + 1, cy = x + y + 1;
    tread(cx, cy, centre_less, centre_lay);
    for (size_t d = 0; d < 6; ++d)
        tread(cx + dxn[d], cy + dyn[d], less, lay);
}

} // namespace

void sniz_travu(int32_t nx, int32_t ny, int32_t okolik) {
    tnode* n = node_at(nx, ny);
    if (!n) return;
    lower(*n, okolik);
    changed(*n, nx, ny);
}

#ifdef KELM_EDITOR_BUILD
void grow_grass_at_node(int32_t nx, int32_t ny, int32_t amount, int32_t kind) {
    tnode* n = node_at(nx, ny);
    if (!n) return;
    if ((n->trava1 & 15) == 0) {
        n->trava1 = static_cast<uint8_t>((n->trava1 & 15) | (rand_trava(16) << 4));
        n->objektek = static_cast<uint8_t>(kind * 2);
    }
    set_amount(*n, std::clamp(amount_eighths(*n) + amount, 0, 127));
    changed(*n, nx, ny);
}
#endif

void sniz_travu_hexu(int32_t hx, int32_t hy, int32_t okolik) {
    if (invalid_hex(hx, hy)) return;
    three_nodes(hx, hy, [&](int32_t nx, int32_t ny) { sniz_travu(nx, ny, okolik); });
    renew_indices_around(hx, hy, 1);
}

void poloz_travu(int32_t nx, int32_t ny, int32_t okolik, int32_t hranice) {
    tnode* n = node_at(nx, ny);
    if (!n) return;
    lay_down(*n, okolik, hranice);
    changed(*n, nx, ny);
}

void ukousni_travu(int32_t x, int32_t y) {
    int32_t nx = 0, ny = 0;
    hex_node(x, y, 6, nx, ny);
    sniz_travu(nx, ny, 9);
    for (int32_t d = 0; d < 6; ++d) {
        hex_node(x, y, d, nx, ny);
        sniz_travu(nx, ny, 3);
    }
    renew_indices_around(x, y, 1);
}

void znic_travu(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return;
    for (int32_t d = 0; d <= 6; ++d) {
        int32_t nx = 0, ny = 0;
        hex_node(hx, hy, d, nx, ny);
        if (tnode* n = node_at(nx, ny)) {
            n->trava1 = 0;
            n->trava2 = 255;
            n->objektek |= 1;
        }
    }
    fog_trava_hex(hx, hy);
    renew_indices_around(hx, hy, 1);
}

void znic_travu_spec(int32_t hx, int32_t hy, int32_t xr, int32_t yr) {
    if (invalid_hex(hx, hy)) return;
    const int32_t d = urci_smer(hx, hy, xr, yr);
    if (d < 0 || d > 5) return;
    int32_t nx = 0, ny = 0;
    hex_node(hx, hy, d, nx, ny);
    if (tnode* n = node_at(nx, ny)) {
        n->trava1 = 0;
        n->trava2 = 0;
        n->objektek |= 1;
    }
    for (int32_t k : {(d + 1) % 6, (d + 5) % 6, 6}) {
        hex_node(hx, hy, k, nx, ny);
        tnode* n = node_at(nx, ny);
        if (!n) continue;
        int32_t a = amount_eighths(*n);
        if (a > 65) a = 70;
        a = a > 30 ? a - 30 : 0;
        n->trava1 = static_cast<uint8_t>((n->trava1 & 0xF0) | (a / 8));
        n->trava2 = static_cast<uint8_t>((n->trava2 & 0x88) | (a % 8));
        n->objektek |= 1;
    }
    fog_trava_hex(hx, hy);
    renew_indices_around(hx, hy, 1);
}

void nastav_odstin_travy(int32_t nx, int32_t ny, int32_t odstin) {
    tnode* n = node_at(nx, ny);
    if (!n) return; // the map's node tables end here
    int32_t shade = std::clamp(odstin / 100, -3, 3);
    if (rand_sail(100) < std::abs(odstin) % 100) shade += odstin < 0 ? -1 : 1;
    n->odstin = static_cast<int8_t>(std::clamp(shade, -3, 3));
    changed(*n, nx, ny);
}

void nastav_odstin_travy_hexu(int32_t hx, int32_t hy, int32_t odstin) {
    three_nodes(hx, hy, [&](int32_t nx, int32_t ny) { nastav_odstin_travy(nx, ny, odstin); });
}

void zmen_odstin_travy(int32_t nx, int32_t ny, int32_t odstin) {
    tnode* n = node_at(nx, ny);
    if (!n) return;
    const int32_t q = odstin / 100;
    if (q >= n->odstin) return;
    n->odstin = static_cast<int8_t>(std::clamp(n->odstin + q, -3, 3));
    changed(*n, nx, ny);
}

void vyrvi_travu_kolem_nodu(int32_t nx, int32_t ny) {
    if (tnode* n = node_at(nx, ny)) {
        n->trava1 &= 0xF0;
        n->trava2 &= 0x3F;
        changed(*n, nx, ny);
    }
    for (size_t d = 0; d < 6; ++d) {
        const int32_t x = nx + dxn[d], y = ny + dyn[d];
        tnode* m = node_at(x, y);
        if (!m) continue;
        m->trava1 = static_cast<uint8_t>((m->trava1 & 0xF0) | ((m->trava1 & 0x0E) >> 1));
        m->trava2 = static_cast<uint8_t>((m->trava2 & 0x3F) | ((m->trava2 & 0x80) >> 1));
        changed(*m, x, y);
    }
    // The node's neighbours are corners of hexes within two of any hex that has the node.
    int32_t hx = 0, hy = 0;
    hex_of_node(nx, ny, hx, hy);
    renew_indices_around(hx, hy, 2);
}

void zmen_odstin_travy_hexu(int32_t hx, int32_t hy, int32_t odstin) {
    three_nodes(hx, hy, [&](int32_t nx, int32_t ny) { zmen_odstin_travy(nx, ny, odstin); });
}

int32_t kolik_travy(int32_t xh, int32_t yh) {
    int32_t sum = 0;
    for (int32_t d = 0; d <= 6; ++d) {
        int32_t nx = 0, ny = 0;
        hex_node(xh, yh, d, nx, ny);
        if (const tnode* n = node_at(nx, ny)) sum += (d == 6 ? 3 : 1) * (n->trava1 & 15);
    }
    return sum;
}

void kde_co_auto_seslapne(const TQVVehicle& vehicle, int32_t x, int32_t y, int32_t sm) {
    npol = 0;
    const uint8_t ch = vehicle.podvozek;
    const uint8_t type =
        ch >= 1 && ch <= maxchassis ? defvehicles.chassis[ch].trample_type : uint8_t{0};
    auto add = [&](int32_t dx, int32_t dy, uint8_t sila) {
        if (npol >= 20) return;
        pol[static_cast<size_t>(++npol)] = {x + dx, y + dy, sila};
    };
    auto F = [&](int32_t k) { return std::make_pair(k * dxh[sm % 6], k * dyh[sm % 6]); };
    auto R = [&](int32_t k, int32_t r = 1) {
        const int32_t d = (sm + k) % 6;
        return std::make_pair(r * dxh[d], r * dyh[d]);
    };
    auto put = [&](std::pair<int32_t, int32_t> a, uint8_t s) { add(a.first, a.second, s); };
    auto sum = [](std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b) {
        return std::make_pair(a.first + b.first, a.second + b.second);
    };
    switch (type) {
    case trampletype_trike:
        put(F(1), 1), put(R(2), 1), put(R(4), 1), put(R(3), 2), put({0, 0}, 2);
        break;
    case trampletype_small:
        put(F(1), 2), put(R(1), 1), put(R(2), 1), put(R(3), 2), put(R(4), 1), put(R(5), 1);
        put({0, 0}, 2);
        break;
    case trampletype_big:
        put(F(1), 2), put(R(1), 1), put(R(2), 1), put(R(3), 2), put(R(4), 1), put(R(5), 1);
        put({0, 0}, 2), put(F(-2), 2), put(sum(R(2), F(-1)), 1), put(sum(R(4), F(-1)), 1);
        break;
    case trampletype_behemoth:
        for (int32_t k = -2; k <= 2; ++k)
            put(F(k), 2);
        for (int32_t k = -2; k <= 1; ++k)
            put(sum(R(1), F(k)), 1);
        for (int32_t k = -2; k <= 1; ++k)
            put(sum(R(5), F(k)), 1);
        for (int32_t k = 0; k <= 2; ++k)
            put(sum(R(1, 2), F(-k)), 1);
        for (int32_t k = 0; k <= 2; ++k)
            put(sum(R(5, 2), F(-k)), 1);
        break;
    case trampletype_hover:
        for (int32_t k = 1; k <= 6; ++k)
            put(R(k), 2);
        put({0, 0}, 2);
        break;
    case trampletype_mastodont:
        put(F(1), 1), put(R(1), 2), put(R(2), 2), put(R(3), 1), put(R(4), 2), put(R(5), 2);
        put({0, 0}, 1);
        break;
    default:
        break;
    }
}

void slapni_na_travu(TQVUnit& unit, int32_t x, int32_t y, int32_t s) {
    switch (unit.FTyp) {
    case jednclovek:
    case jednbedny:
        trample_hex(x, y, 3, 9, 1, 3, 25);
        recompute_circle(x, y, 1);
        break;
    case jednvozidlo: {
        const auto& v = static_cast<const TQVVehicle&>(unit);
        kde_co_auto_seslapne(v, x, y, s);
        const uint8_t ch = v.podvozek;
        if (ch < 1 || ch > maxchassis) break;
        const tdefchassis& c = defvehicles.chassis[ch];
        // A trodden hex's nodes are shared by its neighbours: every hex within one of a trodden
        // hex takes its indices anew. A load computes every index from the nodes, so an index
        // left behind its nodes would make a loaded game search paths another way.
        int32_t reach = -1;
        for (int32_t i = 1; i <= npol; ++i) {
            const tpolslap& p = pol[static_cast<size_t>(i)];
            const int32_t A = c.trample_sizeA[p.sila], B = c.trample_sizeB[p.sila];
            trample_hex(p.x, p.y, 3 * A, 3 * B, A, B, 15);
            reach = std::max(reach, vzdalenost(x, y, p.x, p.y));
        }
        int32_t radius = reach + 1;
        if (unit.velikost == velikost7)
            radius = std::max(radius, 2);
        else if (unit.velikost == velikost10 || unit.velikost == velikost19)
            radius = std::max(radius, 3);
        if (radius > 0) recompute_circle(x, y, radius);
        break;
    }
    case jednbudova: {
        const auto& b = static_cast<const TQVBuilding&>(unit);
        if (const thexshape* t = b.tvar.get())
            for (int32_t i = 0; i < t->count && i < static_cast<int32_t>(t->points.size()); ++i)
                znic_travu(b.xs + t->points[static_cast<size_t>(i)].x,
                           b.ys + t->points[static_cast<size_t>(i)].y);
        if (const thexshape* o = b.okoli.get())
            for (int32_t i = 0; i < o->count && i < static_cast<int32_t>(o->points.size()); ++i)
                znic_travu_spec(b.xs + o->points[static_cast<size_t>(i)].x,
                                b.ys + o->points[static_cast<size_t>(i)].y, b.xs, b.ys);
        recompute_circle(b.xs, b.ys, 6);
        break;
    }
    default:
        break;
    }
}

void prefetch_trampling(const TQVUnit& unit, int32_t x, int32_t y) {
    if (unit.FTyp == jednclovek || unit.FTyp == jednbedny) prefetch_narocnosti_po_slapnuti(x, y, 1);
}

void trample_under(TQVUnit& unit) {
    slapni_na_travu(unit, unit.xs, unit.ys, unit.smer);
}

void regeneruj_travu_hexu(int32_t hx, int32_t hy, int32_t j) {
    if (invalid_hex(hx, hy) || hexes[hy][hx].jedn) return;
    auto unit_at = [](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < maxhexcols && y < maxhexrows && hexes[y] && hexes[y][x].jedn;
    };
    int32_t dir = 6;
    if (j == 1) {
        dir = 5;
        if (hy >= map->hminy && hx >= map->hminx[hy] &&
            (unit_at(hx - 1, hy - 1) || unit_at(hx, hy - 1)))
            return;
    } else if (j == 2) {
        dir = 0;
        if (unit_at(hx - 1, hy - 1) || unit_at(hx - 1, hy)) return;
    }
    int32_t nx = 0, ny = 0;
    hex_node(hx, hy, dir, nx, ny);
    tnode* n = node_at(nx, ny);
    if (!n || (n->trava1 & 15) == 0 || stand(*n) == 31) return;
    const int32_t s = stand(*n) + 1;
    n->trava2 = static_cast<uint8_t>((n->trava2 & 7) | (s << 3));
    fog_trava(nx, ny);
    if (s != 8 && s != 16 && s != 24) return;
    changed(*n, nx, ny);
    for (int32_t k = 0; k <= 6; ++k)
        spocti_narocnosti(hx + dxh[k], hy + dyh[k]);
    for (int32_t k = 0; k < 6; ++k) {
        spocti_narocnosti(hx + 2 * dxh[k], hy + 2 * dyh[k]);
        spocti_narocnosti(hx + dxh[k] + dxh[(k + 1) % 6], hy + dyh[k] + dyh[(k + 1) % 6]);
    }
}

namespace {

// The sweep's hex `skip` hexes on from (x, y), wrapping past each row's last playable column to
// the next row; false once it runs past the last row.
bool sweep_on(int32_t& x, int32_t& y, int32_t skip) {
    while (skip > 0) {
        ++x;
        if (y <= map->hmaxy && x > map->hmaxx[y]) {
            x = 0;
            ++y;
        }
        if (y > map->hmaxy) return false;
        --skip;
    }
    return y <= map->hmaxy;
}

// Asks for what the regrowth of map hex (x, y) reads first: its record and those of the hexes
// above and left of it, and the nodes of its three grass corners; asking reads nothing the
// simulation sees.
void prefetch_regrowth(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return;
    __builtin_prefetch(&hexes[y][x]);
    if (x > 0) __builtin_prefetch(&hexes[y][x - 1]);
    if (y > map->hminy) {
        if (x > 0) __builtin_prefetch(&hexes[y - 1][x - 1]);
        __builtin_prefetch(&hexes[y - 1][x]);
    }
    const int32_t cx = 2 * x - y + 1, cy = x + y + 1;
    if (!invalid_node(cx, cy)) __builtin_prefetch(&nodes[cy][cx], 1);
    if (!invalid_node(cx - 1, cy - 1)) __builtin_prefetch(&nodes[cy - 1][cx - 1], 1);
    if (!invalid_node(cx, cy - 1)) __builtin_prefetch(&nodes[cy - 1][cx], 1);
}

} // namespace

void regeneruj_travu() {
    if (!map) return;
    const int32_t step = 60 + rand_trava(40);
    int32_t x = 0, y = 0;
    if (!sweep_on(x, y, rand_trava(step))) return;
    // The hexes a few steps on are found, and their lines asked for, before the one at hand
    // grows: the sweep's positions depend on the map's bounds alone.
    constexpr size_t ahead = 4;
    std::array<std::pair<int32_t, int32_t>, ahead> found{}; // the next hexes, from `first` on
    size_t first = 0, count = 0;
    int32_t lx = x, ly = y; // the last hex found
    bool more = true;
    const auto find_next = [&] {
        if (!more || !(more = sweep_on(lx, ly, step))) return;
        found[(first + count) % ahead] = {lx, ly};
        ++count;
        prefetch_regrowth(lx, ly);
    };
    while (more && count < ahead)
        find_next();
    for (;;) {
        if (!invalid_hex(x, y)) {
            regeneruj_travu_hexu(x, y, 0);
            if (y > map->hminy && x > map->hminx[y]) {
                regeneruj_travu_hexu(x, y, 1);
                regeneruj_travu_hexu(x, y, 2);
            }
        }
        if (count == 0) return;
        std::tie(x, y) = found[first];
        first = (first + 1) % ahead;
        --count;
        find_next();
    }
}

} // namespace kelm
