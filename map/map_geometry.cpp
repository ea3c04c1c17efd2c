// Map validity, what stands where, and the adjacency of units.
#include "map/map_geometry.h"

#include "core/diag/assertion.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kelm {

namespace {

bool in_grid(int32_t x, int32_t y) {
    return x >= 0 && x < maxhexcols && y >= 0 && y < maxhexrows;
}

// The unit on a hex of the allocated grid; none off the grid or off the map.
TQVUnit* unit_at(int32_t x, int32_t y) {
    // Callers pass neighbour coordinates that may fall off the table, so the grid is tested before
    // the hex is read.
    if (!in_grid(x, y) || invalid_hex(x, y)) return nullptr;
    return hexes[y][x].jedn;
}

} // namespace

bool invalid_or_bordering_hex(int32_t nx, int32_t ny) {
    if (invalid_hex(nx, ny)) return true;
    const uint8_t t = hexes[ny][nx].typ;
    // Only kinds 1 to 3 pass; kinds 4 and 5, and a hex whose kind is still 0, count as bordering.
    return t < hexnormalni || t > hexustupovy7;
}

// Moves the coordinates to the nearest allowed row, then column. The row has to come first,
// because the column bounds are looked up by it. Without a map both stay unchanged.
void Validate_hex(int32_t& nx, int32_t& ny) {
    if (!map) return;
    if (ny < map->hminy) ny = map->hminy;
    if (ny > map->hmaxy) ny = map->hmaxy;
    if (nx < map->hminx[ny]) nx = map->hminx[ny];
    if (nx > map->hmaxx[ny]) nx = map->hmaxx[ny];
}

int32_t Is_something_at_hex(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return 0;
    const thex& h = hexes[hy][hx];
    // A unit hides whatever else is on the hex: 1 is returned even where prek is set too.
    if (h.jedn) return 1;
    if (h.prek) return 2;
    return 0;
}

// Inverts the centre node formula (2x - y + 1, x + y + 1): the sums below are exactly 3x and 3y.
// Node (9, 8) gives (9 + 8 - 2) / 3 = 5 and (16 - 9 - 1) / 3 = 2, hex (5, 2). Other nodes would
// not divide evenly, hence the assertion.
void middle_node_to_hex(int32_t xn, int32_t yn, int32_t& xh, int32_t& yh) {
    KELM_ASSERT(!invalid_node(xn, yn) && nodes[yn][xn].nodetype == cnodetype_X);
    xh = (xn + yn - 2) / 3;
    yh = (2 * yn - xn - 1) / 3;
}

// For a vehicle only the single hex behind it counts, 2 or 3 steps from its centre by size; any
// other unit is tested on its six neighbours. The relation is therefore not symmetric, and the
// argument order matters.
bool je_vedle(const TQVUnit* unit, const TQVUnit* other) {
    if (!unit || !other) return false;
    if (unit->FTyp == jednvozidlo) {
        const int32_t j = (unit->smer + 3) % 6;
        const int32_t k = unit->velikost == velikost7 ? 2 : unit->velikost == velikost10 ? 3 : 1;
        return unit_at(unit->xs + k * dxh[j], unit->ys + k * dyh[j]) == other;
    }
    for (int32_t j = 0; j < 6; ++j)
        if (unit_at(unit->xs + dxh[j], unit->ys + dyh[j]) == other) return true;
    return false;
}

// Tests the whole surroundings of a vehicle, not just its back. Each ring r is walked as six sides
// of r steps from the hex r columns left of the centre: 12 hexes for ring 2, and 18 more in ring 3
// for sizes other than velikost7.
bool vozidlo_je_vedle(const TQVUnit* vehicle, const TQVUnit* other) {
    if (!vehicle || !other || vehicle->FTyp != jednvozidlo) return false;
    const int32_t last = vehicle->velikost == velikost7 ? 2 : 3;
    for (int32_t r = 2; r <= last; ++r) {
        int32_t x = vehicle->xs - r, y = vehicle->ys;
        for (int32_t d = 0; d < 6; ++d)
            for (int32_t s = 0; s < r; ++s) {
                if (unit_at(x, y) == other) return true;
                x += dxh[d];
                y += dyh[d];
            }
    }
    return false;
}

// Humans get the neighbour test and vehicles the ring test, so a vehicle counts as adjacent on all
// sides here, unlike in je_vedle.
bool je_vedle_simple(const TQVUnit* unit, const TQVUnit* other) {
    if (!unit) return false;
    if (unit->FTyp == jednclovek) return je_vedle(unit, other);
    if (unit->FTyp == jednvozidlo) return vozidlo_je_vedle(unit, other);
    return false;
}

TQVUnit* Je_vedle_bedna(const TQVUnit* unit, int32_t CrateType) {
    if (!unit) return nullptr;
    auto ready_crate = [](int32_t x, int32_t y) -> TQVUnit* {
        TQVUnit* u = unit_at(x, y);
        // A crate whose stav2 lies after the current tick is treated as absent.
        return u && u->FTyp == jednbedny && u->stav2 <= tick ? u : nullptr;
    };
    if (unit->FTyp == jednclovek) {
        TQVUnit* last = nullptr;
        for (int32_t j = 0; j < 6; ++j) {
            // The search begins one direction before the one faced: with smer 0 the order is 5, 0,
            // 1, 2, 3, 4.
            const int32_t d = (unit->smer + 5 + j) % 6;
            TQVUnit* c = ready_crate(unit->xs + dxh[d], unit->ys + dyh[d]);
            if (!c) continue;
            if (CrateType == 0 || c->CrateType == CrateType) return c;
            // A crate of another type is remembered and returned if no match turns up, so a caller
            // that needs the exact type has to check it.
            last = c;
        }
        return last;
    }
    if (unit->FTyp != jednvozidlo) return nullptr;
    int32_t a;
    if (unit->velikost == velikost7)
        a = 1;
    else if (unit->velikost == velikost10)
        a = 2;
    else
        return nullptr;
    const int32_t b = (unit->smer + 3) % 6, l = (unit->smer + 2) % 6, r = (unit->smer + 4) % 6;
    // This is the vehicle's hex at distance a behind its centre; the three hexes tried lie one
    // step further out, straight back first. CrateType plays no part for vehicles.
    const int32_t bx = unit->xs + a * dxh[b], by = unit->ys + a * dyh[b];
    if (TQVUnit* c = ready_crate(bx + dxh[b], by + dyh[b])) return c;
    if (TQVUnit* c = ready_crate(bx + dxh[l], by + dyh[l])) return c;
    return ready_crate(bx + dxh[r], by + dyh[r]);
}

namespace {

// The hex just behind a vehicle of size 3 or 4; other sizes are an assertion failure.
bool hex_behind(const TQVUnit* vehicle, const char* who, int32_t& bx, int32_t& by) {
    int32_t c;
    if (vehicle->velikost == velikost7)
        c = 2;
    else if (vehicle->velikost == velikost10)
        c = 3;
    else {
        AssertionFailure(std::string("Unit type error in ") + who, __FILE__, __LINE__);
    }
    const int32_t b = (vehicle->smer + 3) % 6;
    bx = vehicle->xs + c * dxh[b];
    by = vehicle->ys + c * dyh[b];
    return true;
}

} // namespace

// Accepts the hex directly behind the vehicle and the two beside it, reached from there in
// directions smer + 1 and smer + 5. The unit's own position is compared, so it need not be
// registered on the hex.
bool je_za(const TQVUnit* unit, const TQVUnit* vehicle) {
    if (!unit || !vehicle) return false;
    int32_t bx, by;
    if (!hex_behind(vehicle, "je_za", bx, by)) return false;
    const int32_t l = (vehicle->smer + 1) % 6, r = (vehicle->smer + 5) % 6;
    auto at = [&](int32_t x, int32_t y) { return unit->xs == x && unit->ys == y; };
    return at(bx, by) || at(bx + dxh[l], by + dyh[l]) || at(bx + dxh[r], by + dyh[r]);
}

bool je_presne_za(const TQVUnit* unit, const TQVUnit* vehicle) {
    if (!unit || !vehicle) return false;
    int32_t bx, by;
    if (!hex_behind(vehicle, "je_presne_za", bx, by)) return false;
    return unit->xs == bx && unit->ys == by;
}

bool je_ve_vchodu(const TQVUnit* unit, const TQVBuilding* building) {
    if (!unit || !building) return false;
    int32_t x = 0, y = 0;
    if (unit->FTyp == jednclovek) {
        x = unit->xs;
        y = unit->ys;
    } else if (unit->FTyp == jednvozidlo && unit->velikost == velikost7) {
        // A vehicle is judged by its rear: one step back from the centre for velikost7, two for
        // velikost10.
        x = unit->xs - dxh[unit->smer % 6];
        y = unit->ys - dyh[unit->smer % 6];
    } else if (unit->FTyp == jednvozidlo && unit->velikost == velikost10) {
        x = unit->xs - 2 * dxh[unit->smer % 6];
        y = unit->ys - 2 * dyh[unit->smer % 6];
    } else {
        // A crate, a building or a vehicle of another size has no entrance hex: reported, and
        // the hex (0, 0) is tried, as an order from a peer may ask this of any unit.
        AssertionReport("Error in je_ve_vchodu", __FILE__, __LINE__);
    }
    // Shape points are offsets from the building's own hex, so the position is made relative
    // before comparing.
    const int32_t dx = x - building->xs, dy = y - building->ys;
    if (std::abs(dx) > 32 || std::abs(dy) > 32) return false;
    const thexshape* shape = building->vchody.get();
    // A building without entrance points is entered from anywhere in its okoli shape; with neither
    // shape the answer is false.
    if (!shape || shape->count < 1) shape = building->okoli.get();
    if (!shape) return false;
    // The stored count is capped by the size of the array, so the loop cannot read past it.
    const int32_t n = std::min<int32_t>(shape->count, static_cast<int32_t>(shape->points.size()));
    for (int32_t i = 0; i < n; ++i)
        if (shape->points[i].x == dx && shape->points[i].y == dy) return true;
    return false;
}

// The first match in unit order wins if entrances overlap.
TQVBuilding* je_ve_vchodu_budovy(const TQVUnit* unit) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || u->FTyp != jednbudova) continue;
        auto* b = static_cast<TQVBuilding*>(u);
        if (je_ve_vchodu(unit, b)) return b;
    }
    return nullptr;
}

// Tabulates real_vzd_dxdy for every offset within rvzd_range. Indices are shifted by the range, so
// offset -rvzd_range is entry 0.
TRvzd::TRvzd() {
    for (int32_t dx = -rvzd_range; dx <= rvzd_range; ++dx)
        for (int32_t dy = -rvzd_range; dy <= rvzd_range; ++dy)
            t_[dx + rvzd_range][dy + rvzd_range] = static_cast<uint16_t>(real_vzd_dxdy(dx, dy));
}
const TRvzd rvzd;

namespace {

// DrawWorld.map hands out this object's address, so it has to be static and is refilled in place.
TMapGeometry published;

} // namespace

// The bounds are copied and go stale if the map's change, so this has to be called again after
// that. Heights and node types go through functions that read the live nodes.
void map_publish_geometry() {
    if (!map) return;
    published = TMapGeometry{};
    published.hminy = map->hminy;
    published.hmaxy = map->hmaxy;
    for (int32_t y = 0; y < maxhexrows; ++y) {
        published.hminx[y] = map->hminx[y];
        published.hmaxx[y] = map->hmaxx[y];
    }
    published.nminy = map->nminy;
    published.nmaxy = map->nmaxy;
    published.inminx = map->inminx;
    published.inmaxx = map->inmaxx;
    for (int32_t y = 0; y < maxnoderows; ++y) {
        published.nminx[y] = map->nminx[y];
        published.nmaxx[y] = map->nmaxx[y];
    }
    published.vyska = [](int32_t nx, int32_t ny) -> uint8_t {
        return invalid_node(nx, ny) ? 0 : nodes[ny][nx].vyska;
    };
    published.nodetype = [](int32_t nx, int32_t ny) -> uint8_t {
        return invalid_node(nx, ny) ? 0 : nodes[ny][nx].nodetype;
    };
    // The map pointer is tested at each call, so readers get null as soon as it is cleared, even
    // before the geometry is withdrawn.
    DrawWorld.map = [] { return map ? &published : nullptr; };
    mvr_publish();
}

void map_withdraw_geometry() {
    DrawWorld.map = nullptr;
}

} // namespace kelm
