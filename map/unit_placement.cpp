// Footprints of units and obstacles on the hex map.
#include "map/unit_placement.h"

#include "core/diag/assertion.h"
#include "map/double_lasers.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_actions.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kelm {

// Sight of a placed unit enters and leaves the fog counts.
std::function<void(TQVUnit&, bool)> rozhledni_se_hook = [](TQVUnit& u, bool add) {
    rozhledni_se(&u, add);
};
std::function<void(TQVUnit&)> Place_TimeLapser_hook = [](TQVUnit& u) { Place_TimeLapser(&u); };
// While unset, each of the three drive hooks counts as a refusal: can_place_unit then turns down
// the fixed sizes, while a custom shape is judged without them.
std::function<int32_t(int32_t, int32_t, int32_t)> zkus_jet1_hook;
std::function<int32_t(const TQVUnit*, int32_t, int32_t)> zkus_jet7_hook;
std::function<int32_t(const TQVUnit*, int32_t, int32_t)> zkus_jet19_hook;
std::function<void(int32_t, int32_t, int32_t, bool)> Look_units_in_sight_hook =
    [](int32_t x, int32_t y, int32_t extra, bool add) {
        // The procedure takes add before extra, the hook extra before add. An int and a bool
        // convert into each other silently, so a swapped pair would still compile.
        Look_units_in_sight(nullptr, x, y, add, extra);
    };

// s may be negative or above 5: -1 is brought to 5 first. Three turns negate an offset and six
// give it back: (0, 1) becomes (-1, 0), then (-1, -1), then (0, -1).
void turn_offset(int32_t s, int32_t& x, int32_t& y) {
    for (int32_t i = 0; i < ((s % 6) + 6) % 6; ++i) {
        // Both new values come from the old pair, so neither may be stored before the other is
        // worked out.
        const int32_t nx = x - y, ny = x;
        x = nx;
        y = ny;
    }
}

namespace {

struct tfoot {
    int8_t x, y;
    bool tested; // written only when it is a map hex
};
// The bit is the direction from the outer hex back to the unit at facing 0. Turning a footprint
// leaves it unchanged, so code that sets or clears okolni has to add the unit's facing to it.
struct tring {
    int8_t x, y;
    uint8_t bit; // bit number 0..5
    bool tested;
};
struct tfootprint {
    std::vector<tfoot> hexes; // without the own hex
    std::vector<tring> ring;
    int32_t reach = 0; // the largest offset of its hexes and ring, along either axis
};
// A footprint with its offsets turned for each of the six facings, in the same order: a unit's
// step writes and erases it without turning every offset again.
struct tturned_footprint {
    std::array<tfootprint, 6> by_facing;
};

// Builds the footprint for facing 0. An unknown size gives empty lists, so such a unit would take
// up its own hex and mark no neighbours.
tfootprint make_footprint(int32_t size) {
    tfootprint f;
    auto d = [](int32_t k) { return std::pair<int32_t, int32_t>{dxh[k % 6], dyh[k % 6]}; };
    switch (size) {
    case velikost1:
        // Seen from the neighbour in direction k, the unit lies the opposite way, at k + 3.
        for (int32_t k = 0; k < 6; ++k)
            f.ring.push_back({dxh[k], dyh[k], static_cast<uint8_t>((k + 3) % 6), false});
        break;
    case velikost2:
        f.hexes = {{0, 1, false}};
        // An outer hex beside both unit hexes still gets one bit. (-1, 0) touches (0, 0) and (0,
        // 1), and its bit 2 points to the second.
        f.ring = {{-1, -1, 2, false}, {-1, 0, 2, true}, {-1, 1, 1, true}, {0, -1, 3, false},
                  {0, 2, 0, true},    {1, 0, 4, false}, {1, 1, 5, false}, {1, 2, 5, true}};
        break;
    case velikost7:
    case velikost10:
        for (int32_t k = 0; k < 6; ++k)
            f.hexes.push_back({dxh[k], dyh[k], false});
        if (size == velikost7) {
            // The ring has twelve hexes, two per direction: the one straight out at distance 2 and
            // the one between this direction and the next. For k = 0 these are (0, -2) and (1,
            // -1), both with bit 3.
            for (int32_t k = 0; k < 6; ++k) {
                const auto [ax, ay] = d(k);
                const auto [bx, by] = d(k + 1);
                const auto bit = static_cast<uint8_t>((k + 3) % 6);
                f.ring.push_back(
                    {static_cast<int8_t>(2 * ax), static_cast<int8_t>(2 * ay), bit, true});
                f.ring.push_back(
                    {static_cast<int8_t>(ax + bx), static_cast<int8_t>(ay + by), bit, true});
            }
        } else {
            // These three complete a second seven-hex block centred on (0, 1), which overlaps the
            // first. can_place_unit tests the same two blocks, so both places must change
            // together.
            f.hexes.push_back({-1, 1, false});
            f.hexes.push_back({0, 2, false});
            f.hexes.push_back({1, 2, false});
            f.ring = {{-2, -2, 2, true}, {-2, -1, 2, true}, {-2, 0, 1, true}, {-2, 1, 1, true},
                      {-1, -2, 2, true}, {-1, 2, 0, true},  {0, -2, 3, true}, {0, 3, 0, true},
                      {1, -1, 3, true},  {1, 3, 5, true},   {2, 0, 4, true},  {2, 1, 4, true},
                      {2, 2, 5, true},   {2, 3, 5, true}};
        }
        break;
    case velikost19:
        // Of the 5 by 5 square, the distance test keeps the 18 hexes around the own one, which is
        // left out because write_unit handles it separately.
        for (int32_t y = -2; y <= 2; ++y)
            for (int32_t x = -2; x <= 2; ++x)
                if ((x || y) && vzdalenost(0, 0, x, y) <= 2)
                    f.hexes.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y), true});
        // Each side adds three hexes, eighteen in all. The corner 3 * b is left to the next k, so
        // no outer hex is listed twice.
        for (int32_t k = 0; k < 6; ++k) {
            const auto [ax, ay] = d(k);
            const auto [bx, by] = d(k + 1);
            const auto bit = static_cast<uint8_t>((k + 3) % 6);
            f.ring.push_back({static_cast<int8_t>(3 * ax), static_cast<int8_t>(3 * ay), bit, true});
            f.ring.push_back(
                {static_cast<int8_t>(2 * ax + bx), static_cast<int8_t>(2 * ay + by), bit, true});
            f.ring.push_back(
                {static_cast<int8_t>(ax + 2 * bx), static_cast<int8_t>(ay + 2 * by), bit, true});
        }
        break;
    default:
        break;
    }
    return f;
}

tturned_footprint make_turned_footprint(int32_t size) {
    const tfootprint f = make_footprint(size);
    tturned_footprint t;
    for (int32_t s = 0; s < 6; ++s) {
        tfootprint& turned = t.by_facing[static_cast<size_t>(s)];
        turned = f;
        auto turn = [s](int8_t& x, int8_t& y) {
            int32_t tx = x, ty = y;
            turn_offset(s, tx, ty);
            x = static_cast<int8_t>(tx);
            y = static_cast<int8_t>(ty);
        };
        for (tfoot& p : turned.hexes)
            turn(p.x, p.y);
        for (tring& r : turned.ring)
            turn(r.x, r.y);
        // The reach is measured after turning, since a turn can lengthen an offset along an axis:
        // (-2, 1) reaches 2, but turned once it is (-3, -2) and reaches 3.
        const auto widen = [&turned](int8_t x, int8_t y) {
            turned.reach = std::max({turned.reach, std::abs(int32_t{x}), std::abs(int32_t{y})});
        };
        for (const tfoot& p : turned.hexes)
            widen(p.x, p.y);
        for (const tring& r : turned.ring)
            widen(r.x, r.y);
    }
    return t;
}

// The footprint of a size turned to a facing (taken modulo 6, as turning does).
const tfootprint& footprint(int32_t size, uint8_t facing) {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. A size outside 0..5 reads the entry for 0.
    static const std::array<tturned_footprint, 6> all{
        make_turned_footprint(0), make_turned_footprint(1), make_turned_footprint(2),
        make_turned_footprint(3), make_turned_footprint(4), make_turned_footprint(5)};
    return all[size >= 0 && size <= 5 ? size : 0].by_facing[facing % 6];
}

} // namespace

// Looks at the fixed footprints and not at a unit's tvar, and takes no account of the map's edges:
// a covered offset may still lie off the map.
bool footprint_covers(int32_t size, uint8_t facing, int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return true;
    const tfootprint& f = footprint(size, facing);
    return std::any_of(f.hexes.begin(), f.hexes.end(),
                       [&](const tfoot& p) { return p.x == dx && p.y == dy; });
}

namespace {

// A hex written without a test must be a map hex (the creation checks see to it); one that is
// not is skipped rather than written outside the allocated rows.
bool writable(int32_t x, int32_t y, bool tested) {
    if (tested) return !invalid_hex(x, y);
    return x >= 0 && x < maxhexcols && y >= 0 && y < maxhexrows && hexes && hexes[y];
}

// Whether every hex within `reach` rows and columns of (x, y) lies in an allocated row (the map
// allocates its rows hminy..hmaxy whole): a footprint's untested hexes there need no test each.
bool rows_allocated_around(int32_t x, int32_t y, int32_t reach) {
    // If any row or column within reach falls outside, the answer is false and each hex is tested
    // alone: with reach 2 at y = 5 and hminy = 4, row 3 is missing.
    return map && hexes && y - reach >= map->hminy && y + reach <= map->hmaxy && x - reach >= 0 &&
           x + reach < maxhexcols;
}

// writable() for a hex of a footprint around which rows_allocated_around gave `allocated`.
bool writable(int32_t x, int32_t y, bool tested, bool allocated) {
    // Hexes marked as tested go through invalid_hex even when their rows are allocated, because an
    // allocated cell need not be a map hex.
    return tested ? !invalid_hex(x, y) : allocated || writable(x, y, false);
}

// The comparison is strict: a group whose count on the hex equals the unit's viditelnost does not
// see it.
bool sees(int32_t x, int32_t y, int32_t g, const TQVUnit& u) {
    return jakvidet(x, y, static_cast<size_t>(g)) > u.viditelnost;
}

bool in_shape(const thexshape& s, int32_t n, int32_t dx, int32_t dy) {
    for (int32_t i = 0; i < n; ++i)
        if (s.points[i].x == dx && s.points[i].y == dy) return true;
    return false;
}

// The count is capped at the size of the points array, so a loop up to it stays inside the array.
// No shape gives 0, which makes those loops do nothing.
int32_t shape_count(const thexshape* s) {
    if (!s) return 0;
    return std::min<int32_t>(s->count, static_cast<int32_t>(s->points.size()));
}

// Visits the outer hexes of a custom shape: fn(x, y, bit number).
template <class Fn> void custom_ring(const TQVUnit& u, Fn fn) {
    // The offsets are used as stored, without turning by the unit's facing. An outer hex beside
    // several shape hexes is visited once for each, with a different bit each time, so it can
    // collect several bits where a fixed size gives it one.
    const thexshape* s = u.tvar.get();
    const int32_t n = shape_count(s);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t dx = s->points[i].x + dxh[k], dy = s->points[i].y + dyh[k];
            if (in_shape(*s, n, dx, dy)) continue;
            fn(u.xs + dx, u.ys + dy, (k + 3) % 6);
        }
}

// The first shape hex of each row -5..5 other than row 0, in point order: fn(x, y).
template <class Fn> void first_of_rows(const thexshape* s, int32_t x0, int32_t y0, Fn fn) {
    const int32_t n = shape_count(s);
    std::array<bool, 11> done{};
    // Row 0 counts as done from the start because the caller has already put the drawing bit on
    // the own hex.
    done[5] = true;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = s->points[i].y;
        if (r < -5 || r > 5 || done[r + 5]) continue;
        // The row is marked before fn decides whether the hex is on the map. If that first hex is
        // off it, no later hex of the row takes its place.
        done[r + 5] = true;
        fn(x0 + s->points[i].x, y0 + r);
    }
}

// Puts u (or none) on a hex; a building coming or going changes what sight reads.
void set_hex_unit(int32_t x, int32_t y, TQVUnit* u) {
    thex& h = hexes[y][x];
    // The old occupant has to be examined before jedn is overwritten, or the removal of a building
    // would go unnoticed by sight.
    if ((u && u->FTyp == jednbudova) || (h.jedn && h.jedn->FTyp == jednbudova))
        sight_inputs_changed();
    h.jedn = u;
    h.jedn_typ = u ? u->FTyp : 0;
    set_hex_occupant(x, y);
}

// Besides the hexes, this recounts who sees the unit: kdokolikvidi[g] becomes the number of its
// hexes on which group g sees it. A seven-hex unit seen by a group on three hexes gets 3. The fog
// counts must therefore be up to date before the call.
void write_unit(TQVUnit* u) {
    thex& own = hexes[u->ys][u->xs];
    set_hex_unit(u->xs, u->ys, u);
    own.kreslit |= kreslit_jedn | kreslit_jedn_main;
    // Plain assignment on the own hex drops the counts of an earlier placing; the other hexes then
    // add to it through cover.
    for (int32_t g = 1; g <= 9; ++g)
        u->kdokolikvidi[g] = sees(u->xs, u->ys, g, *u) ? 1 : 0;
    auto cover = [&](int32_t x, int32_t y) {
        set_hex_unit(x, y, u);
        for (int32_t g = 1; g <= 9; ++g)
            if (sees(x, y, g, *u)) ++u->kdokolikvidi[g];
    };
    if (u->velikost == velikostcustom) {
        const thexshape* s = u->tvar.get();
        const int32_t n = shape_count(s);
        // Point 0 is taken to be the own hex, which is already written and counted, so starting at
        // 0 would count it twice.
        for (int32_t i = 1; i < n; ++i) {
            const int32_t x = u->xs + s->points[i].x, y = u->ys + s->points[i].y;
            if (!invalid_hex(x, y)) cover(x, y);
        }
        // A custom shape gets a drawing bit in each further row it occupies, while a fixed size is
        // marked for drawing on its own hex alone.
        first_of_rows(s, u->xs, u->ys, [](int32_t x, int32_t y) {
            if (!invalid_hex(x, y)) hexes[y][x].kreslit |= kreslit_jedn;
        });
        custom_ring(*u, [](int32_t x, int32_t y, int32_t bit) {
            if (!invalid_hex(x, y)) hexes[y][x].okolni |= static_cast<uint8_t>(1 << bit);
        });
    } else {
        const tfootprint& f = footprint(u->velikost, u->smer);
        const bool allocated = rows_allocated_around(u->xs, u->ys, f.reach);
        for (const tfoot& p : f.hexes) {
            const int32_t x = p.x, y = p.y;
            if (writable(u->xs + x, u->ys + y, p.tested, allocated)) cover(u->xs + x, u->ys + y);
        }
        for (const tring& r : f.ring) {
            const int32_t x = r.x, y = r.y;
            // The footprint's offsets are already turned but its bits are not, hence the added
            // facing: bit 2 at facing 1 sets 1 << 3.
            if (writable(u->xs + x, u->ys + y, r.tested, allocated))
                hexes[u->ys + y][u->xs + x].okolni |=
                    static_cast<uint8_t>(1 << ((r.bit + u->smer) % 6));
        }
    }
    // The unit's own group counts one more than the hexes it sees, so its entry is above zero even
    // if it sees none of them. The check for 255 keeps the byte from wrapping to 0.
    if (u->strana <= 9) {
        uint8_t& own_group = u->kdokolikvidi[side_fog[u->strana] % 10];
        if (own_group != 255) ++own_group;
    }
}

// Works out the hexes again from the unit's present position, facing, size and shape. These must
// be the ones it was written with, or marks stay behind and other hexes are cleared. The
// kdokolikvidi counts are left as they are.
void erase_unit(TQVUnit* u) {
    thex& own = hexes[u->ys][u->xs];
    set_hex_unit(u->xs, u->ys, nullptr);
    own.kreslit &= static_cast<uint8_t>(~(kreslit_jedn | kreslit_jedn_main));
    if (u->velikost == velikostcustom) {
        const thexshape* s = u->tvar.get();
        const int32_t n = shape_count(s);
        for (int32_t i = 1; i < n; ++i) {
            const int32_t x = u->xs + s->points[i].x, y = u->ys + s->points[i].y;
            if (invalid_hex(x, y)) continue;
            set_hex_unit(x, y, nullptr);
            // The bit is cleared on every shape hex, not just the first of each row. Clearing one
            // that was not set does no harm and spares finding the rows again.
            hexes[y][x].kreslit &= static_cast<uint8_t>(~kreslit_jedn);
        }
        custom_ring(*u, [](int32_t x, int32_t y, int32_t bit) {
            if (!invalid_hex(x, y)) hexes[y][x].okolni &= static_cast<uint8_t>(~(1 << bit));
        });
        return;
    }
    const tfootprint& f = footprint(u->velikost, u->smer);
    const bool allocated = rows_allocated_around(u->xs, u->ys, f.reach);
    for (const tfoot& p : f.hexes) {
        const int32_t x = p.x, y = p.y;
        if (writable(u->xs + x, u->ys + y, p.tested, allocated))
            set_hex_unit(u->xs + x, u->ys + y, nullptr);
    }
    for (const tring& r : f.ring) {
        const int32_t x = r.x, y = r.y;
        // maskops is indexed by the direction from the unit to the hex, three away from the bit
        // number. Bit 2 at facing 1 gives index 0, whose mask clears 8, the same 1 << 3 that
        // write_unit set.
        if (writable(u->xs + x, u->ys + y, r.tested, allocated))
            hexes[u->ys + y][u->xs + x].okolni &= maskops[(r.bit + u->smer + 3) % 6];
    }
}

} // namespace

// Position and facing are passed in rather than read from the unit, so a caller can ask for a hex
// the unit has not reached yet.
void prefetch_placing(const TQVUnit& u, int32_t x, int32_t y, uint8_t smer) {
    if (!map || invalid_hex(x, y)) return;
    __builtin_prefetch(&u.kdokolikvidi, 1);
    const size_t own = hex_cell(x, y);
    for (size_t g = 1; g <= 9; ++g)
        __builtin_prefetch(&map->jakvidet_cells[g][own]);
    // A custom shape gets just the counts and the unit's own line prefetched, as it has no
    // prepared footprint to walk.
    if (u.velikost == velikostcustom) return;
    const tfootprint& f = footprint(u.velikost, smer);
    const bool allocated = rows_allocated_around(x, y, f.reach);
    __builtin_prefetch(&hexes[y][x], 1);
    // Forming the address reads the row pointer hexes[y], so even a mere prefetch needs the hex
    // tested first.
    for (const tfoot& p : f.hexes)
        if (writable(x + p.x, y + p.y, p.tested, allocated))
            __builtin_prefetch(&hexes[y + p.y][x + p.x], 1);
    for (const tring& r : f.ring)
        if (writable(x + r.x, y + r.y, r.tested, allocated))
            __builtin_prefetch(&hexes[y + r.y][x + r.x].okolni, 1);
}

// Sight goes in before the unit is written, so that write_unit counts who sees it with the unit's
// own sight included. With update_sight false the fog is read as it stands.
void place_unit(TQVUnit* u, bool update_sight) {
    if (!u || u->FActivity == act_unplaced) return;
    if (!map || invalid_hex(u->xs, u->ys)) return; // nothing to write onto
    // Counts placings less removals. Both functions return early on the same conditions before
    // touching it, which keeps the pairs balanced.
    ++u->Testovaci;
    // Asked for before the sight goes in, what writing the unit reads comes in meanwhile.
    if (update_sight && rozhledni_se_hook) prefetch_placing(*u, u->xs, u->ys, u->smer);
    if (update_sight && rozhledni_se_hook) rozhledni_se_hook(*u, true);
    // An x of 0 in LapserPlaced stands for a field not placed yet, so a unit put down again does
    // not ask for a second one. remove_unit leaves the field alone.
    if (Unit_is_TimeLapser(u) && u->LapserPlaced.x == 0 && Place_TimeLapser_hook)
        Place_TimeLapser_hook(*u);
    write_unit(u);
}

// Undoes place_unit in reverse: first the hexes, then the sight. update_sight must match the value
// used for placing, or the unit's share of the fog counts is left in or taken out twice.
void remove_unit(TQVUnit* u, bool update_sight) {
    if (!u || u->FActivity == act_unplaced) return;
    if (!map || invalid_hex(u->xs, u->ys)) return;
    // The lines erasing writes are asked for together rather than met one by one; most units
    // taken off are put back on the same hexes after a way search, and what placing reads
    // besides comes in meanwhile.
    prefetch_placing(*u, u->xs, u->ys, u->smer);
    --u->Testovaci;
    erase_unit(u);
    if (update_sight && rozhledni_se_hook) rozhledni_se_hook(*u, false);
}

namespace {

// A unit in the middle of a step (nadvou) stands in two places, so fn runs a second time with the
// next hex and facing put into the unit. The current ones are restored afterwards, so any change
// fn makes to xs, ys or smer is lost.
template <class Fn> void also_at_next_hex(TQVUnit* u, Fn fn) {
    fn();
    if (!u->nadvou) return;
    const int32_t x = u->xs, y = u->ys;
    const uint8_t s = u->smer;
    u->xs = u->dalsix;
    u->ys = u->dalsiy;
    u->smer = u->dalsismer;
    fn();
    u->xs = x;
    u->ys = y;
    u->smer = s;
}

} // namespace

// During a step Testovaci rises by 2, and kdokolikvidi ends up describing the next hex, since the
// second write starts the counts afresh.
void place_unit_correctly(TQVUnit* u, bool update_sight) {
    if (!u) return;
    also_at_next_hex(u, [&] { place_unit(u, update_sight); });
}

void remove_unit_correctly(TQVUnit* u, bool update_sight) {
    if (!u) return;
    also_at_next_hex(u, [&] { remove_unit(u, update_sight); });
}

// A building changes what other units can see. Their sight is taken out while the map is still
// without it and put back once it stands, so each removal reads the same map as the adding before
// it. Other unit types are simply placed.
void place_unit_extra_correctly(TQVUnit* u, bool update_sight) {
    if (!u) return;
    const bool building = u->FTyp == jednbudova && Look_units_in_sight_hook;
    if (building) {
        // placed is false whenever the hook runs without the building on the map, here and in
        // remove_unit_extra_correctly.
        u->placed = false;
        Look_units_in_sight_hook(u->xs, u->ys, 4, false);
    }
    place_unit_correctly(u, update_sight);
    u->placed = true;
    if (building) Look_units_in_sight_hook(u->xs, u->ys, 4, true);
}

void remove_unit_extra_correctly(TQVUnit* u, bool update_sight) {
    if (!u) return;
    const bool building = u->FTyp == jednbudova && Look_units_in_sight_hook;
    // Sight is withdrawn while the building still stands, since that is how it was added; the
    // second call adds it again over the emptied hexes.
    if (building) Look_units_in_sight_hook(u->xs, u->ys, 4, false);
    remove_unit_correctly(u, update_sight);
    if (building) {
        u->placed = false;
        Look_units_in_sight_hook(u->xs, u->ys, 4, true);
    }
    u->placed = true;
}

// Hexes bordering the map's edge count as taken too. The coordinate test comes first because it
// guards the row access below.
bool HexIsFree(int32_t x, int32_t y) {
    if (invalid_or_bordering_hex(x, y)) return false;
    return !hexes[y][x].jedn && !hexes[y][x].prek;
}

// Judges the unit at its present xs, ys and smer and changes nothing, so callers try a place by
// moving the unit there first.
bool can_place_unit(const TQVUnit* u) {
    if (!u || !map) return false;
    auto jet1 = [](int32_t x, int32_t y) { return zkus_jet1_hook && zkus_jet1_hook(x, y, 6) > 0; };
    auto jet7 = [u](int32_t x, int32_t y) { return zkus_jet7_hook && zkus_jet7_hook(u, x, y) > 0; };
    switch (u->velikost) {
    case velikostcustom: {
        const thexshape* s = u->tvar.get();
        const int32_t n = shape_count(s);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = u->xs + s->points[i].x, y = u->ys + s->points[i].y;
            // Shape hexes off the map are ignored, but one bordering the edge fails in HexIsFree.
            // A shape without points passes.
            if (!invalid_hex(x, y) && !HexIsFree(x, y)) return false;
        }
        return true;
    }
    case velikost1:
        return HexIsFree(u->xs, u->ys) && jet1(u->xs, u->ys);
    case velikost2: {
        // The second hex is (0, 1) turned to the facing, as in make_footprint: facing 1 puts it at
        // (-1, 0), facing 3 at (0, -1).
        int32_t x = 0, y = 1;
        turn_offset(u->smer, x, y);
        return HexIsFree(u->xs, u->ys) && HexIsFree(u->xs + x, u->ys + y) && jet1(u->xs, u->ys) &&
               jet1(u->xs + x, u->ys + y);
    }
    case velikost7:
        return jet7(u->xs, u->ys);
    case velikost10: {
        // The second seven-hex block is centred behind the unit, opposite its facing: at facing 0
        // that is direction 3, the hex (0, 1).
        const int32_t b = (u->smer + 3) % 6;
        return jet7(u->xs, u->ys) && jet7(u->xs + dxh[b], u->ys + dyh[b]);
    }
    case velikost19:
        return zkus_jet19_hook && zkus_jet19_hook(u, u->xs, u->ys) > 0;
    default:
        return false;
    }
}

// Sets the crate where it stands if it fits, otherwise at a random fitting hex nearby. If none is
// found it returns false with the crate's position as it was and nothing written to the map.
bool Place_crate(TQVUnit* crate, int32_t radius) {
    if (!crate) return false;
    if (!can_place_unit(crate)) {
        const int32_t x0 = crate->xs, y0 = crate->ys;
        bool found = false;
        // The radius comes from the rules: the square never needs to reach past the map, and the
        // attempts are counted in 64 bits.
        radius = std::clamp(radius, 0, max_crate_radius);
        // Radius 5 gives up to 100 attempts over an 11 by 11 square; radius 0 gives none. A hex
        // can be drawn twice and one off the map uses up an attempt, so a free hex may be missed.
        const int64_t attempts = 4 * static_cast<int64_t>(radius) * radius;
        for (int64_t a = 0; a < attempts && !found; ++a) {
            // Both numbers are drawn before the hex is tested, x first. Reordering or skipping a
            // draw would change the later results of the rand_create stream.
            const int32_t x = x0 - radius + rand_create(2 * radius + 1);
            const int32_t y = y0 - radius + rand_create(2 * radius + 1);
            if (invalid_hex(x, y)) continue;
            crate->xs = x;
            crate->ys = y;
            found = can_place_unit(crate);
        }
        if (!found) {
            crate->xs = x0;
            crate->ys = y0;
            return false;
        }
        // A crate set down elsewhere stands there: its step ends on the new hex, as that of a
        // unit made or loaded there does.
        crate->dalsix = crate->xs;
        crate->dalsiy = crate->ys;
    }
    crate->placed = true;
    // A jednbedny crate is placed without adding sight, so it has to be removed with update_sight
    // false as well.
    place_unit(crate, crate->FTyp != jednbedny);
    return true;
}

namespace {

// Sets and pictures are numbered from 1; with either at 0 there is no shape, and shape_count turns
// that into no hexes.
const thexshape* env_shape(const tprekazka& o) {
    if (o.sada < 1 || o.sada > maxenviroments || o.cislo_v_sade < 1) return nullptr;
    return &defenviroments.enviroments[o.sada].shapes[o.cislo_v_sade];
}

void block(int32_t x, int32_t y, uint8_t bits) {
    if (!invalid_hex(x, y)) hexes[y][x].blokovano |= bits;
}

} // namespace

// The obstacle's size decides its hexes: 0 takes them from the set's shape, 1 is a single hex, 3
// is the own hex with its six neighbours. Other sizes mark the own hex alone.
void place_env_to_map(tprekazka* o) {
    if (!o || invalid_hex(o->xs, o->ys)) return;
    sight_inputs_changed();
    thex& own = hexes[o->ys][o->xs];
    own.prek = o;
    own.kreslit |= kreslit_prek | kreslit_prek_main;
    own.blokovano |= 10;
    switch (o->velikost) {
    case 0: {
        const thexshape* s = env_shape(*o);
        const int32_t n = shape_count(s);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = o->xs + s->points[i].x, y = o->ys + s->points[i].y;
            if (invalid_hex(x, y)) continue;
            hexes[y][x].prek = o;
            hexes[y][x].blokovano |= 10;
        }
        first_of_rows(s, o->xs, o->ys, [](int32_t x, int32_t y) {
            if (!invalid_hex(x, y)) hexes[y][x].kreslit |= kreslit_prek;
        });
        // This needs its own pass after prek is written everywhere: the test against o tells outer
        // hexes from the obstacle's own, and in a single pass hexes not reached yet would pass for
        // outer ones.
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < 6; ++k) {
                const int32_t x = o->xs + s->points[i].x + dxh[k];
                const int32_t y = o->ys + s->points[i].y + dyh[k];
                if (!invalid_hex(x, y) && hexes[y][x].prek != o) hexes[y][x].blokovano |= 2;
            }
        break;
    }
    case 1:
        for (int32_t k = 0; k < 6; ++k)
            block(o->xs + dxh[k], o->ys + dyh[k], 2);
        break;
    case 3:
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t x = o->xs + dxh[k], y = o->ys + dyh[k];
            if (!invalid_hex(x, y)) hexes[y][x].prek = o;
        }
        // The twelve outer hexes of a seven-hex block, found as for velikost7 in make_footprint.
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t k1 = (k + 1) % 6;
            block(o->xs + 2 * dxh[k], o->ys + 2 * dyh[k], 2);
            block(o->xs + dxh[k] + dxh[k1], o->ys + dyh[k] + dyh[k1], 2);
        }
        break;
    default:
        break;
    }
}

// Numbers run from 1 to nprekazek and match the index in prekazky. An obstacle whose own hex is
// off the map is still listed, though no hex refers to it.
void place_env(tprekazka* o) {
    if (!o) return;
    KELM_ASSERT(nprekazek < maxprekazek);
    place_env_to_map(o);
    ++nprekazek;
    prekazky[nprekazek] = o;
    o->cislo = nprekazek;
}

// Uses the present size, set and picture to find the hexes, so these must not change while the
// obstacle is on the map. The blokovano bits stay set: they are merged without an owner, and
// clearing them could unblock hexes beside another obstacle.
void remove_env_from_map(tprekazka* o) {
    if (!o || invalid_hex(o->xs, o->ys)) return;
    sight_inputs_changed();
    thex& own = hexes[o->ys][o->xs];
    own.prek = nullptr;
    own.kreslit &= static_cast<uint8_t>(~(kreslit_prek | kreslit_prek_main));
    if (o->velikost == 3) {
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t x = o->xs + dxh[k], y = o->ys + dyh[k];
            if (!invalid_hex(x, y)) hexes[y][x].prek = nullptr;
        }
    } else if (o->velikost == 0) {
        const thexshape* s = env_shape(*o);
        const int32_t n = shape_count(s);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = o->xs + s->points[i].x, y = o->ys + s->points[i].y;
            if (invalid_hex(x, y)) continue;
            hexes[y][x].prek = nullptr;
            hexes[y][x].kreslit &= static_cast<uint8_t>(~kreslit_prek);
        }
    }
}

// Takes the larger of the two axis offsets, not the hex distance: points (0, 0), (2, 1) and (-3,
// 0) give 3.
int32_t env_reach(const tprekazka& o) {
    if (o.velikost == 3) return 1;
    if (o.velikost != 0) return 0;
    const thexshape* s = env_shape(o);
    const int32_t n = shape_count(s);
    int32_t reach = 0;
    for (int32_t i = 0; i < n; ++i)
        reach =
            std::max({reach, std::abs(int32_t{s->points[i].x}), std::abs(int32_t{s->points[i].y})});
    return reach;
}

void change_env_kind(tprekazka& o, int32_t set, int32_t picture) {
    // Taken off first, while the old set and picture still lead to the hexes it occupies.
    remove_env_from_map(&o);
    o.sada = static_cast<uint8_t>(set);
    o.cislo_v_sade = static_cast<uint8_t>(picture);
    if (set >= 1 && set <= maxenviroments) {
        const tdefenviroment& type = defenviroments.enviroments[static_cast<size_t>(set)];
        // An envtype of 1 is stored as typ 2; other values are copied. A set outside the table
        // leaves typ and velikost as they were, and a seven-hex obstacle (3) keeps its size
        // whatever the shape.
        o.typ = type.envtype == 1 ? 2 : type.envtype;
        // The shape's hexes make the obstacle's size, as its creation decides.
        if (o.velikost <= 1 && o.cislo_v_sade >= 1)
            o.velikost = type.shapes[o.cislo_v_sade].count > 0 ? 0 : 1;
    }
    place_env_to_map(&o);
}

// The last obstacle moves into the freed slot to keep the list without gaps: with five obstacles,
// removing number 2 turns number 5 into 2 and leaves four. Numbers are therefore not stable across
// removals. The obstacle itself is not deleted and keeps its old cislo.
void remove_env(tprekazka* o) {
    if (!o) return;
    remove_env_from_map(o);
    KELM_ASSERT(o->cislo >= 1 && o->cislo <= nprekazek && prekazky[o->cislo] == o);
    tprekazka* last = prekazky[nprekazek];
    // If o is the last one, this writes it back onto itself and the clearing below empties the
    // slot, so no separate case is needed.
    prekazky[o->cislo] = last;
    last->cislo = o->cislo;
    prekazky[nprekazek] = nullptr;
    --nprekazek;
}

} // namespace kelm
