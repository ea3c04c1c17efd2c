// Distance and unit state built-ins (272, 273, 295..320, 345, 555): distances on the hex map,
// steps along hex directions, and the state of units. They only read the unit table and the map.
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/hex_math.h"
#include "rules/task_lists.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/world/world_builtins.h"

#include <algorithm>

namespace kelm {

namespace {

// Answers script questions about units, hexes and areas. The built-ins take their arguments from a
// and write the result to r, first turning a unit number, where there is one, into a pointer.
// Lookups through placed_unit treat an unplaced unit like a missing one, while direct calls of
// unit_by_number still see it. A missing unit gives false, 0, an empty list or, for distances,
// 99999; IsDead is the exception and gives true.
constexpr int32_t kNoDistance = 99999;

TQVUnit* placed_unit(int32_t n) {
    TQVUnit* u = unit_by_number(n);
    return u && u->placed ? u : nullptr;
}

// A direction outside 0..6 steps nowhere.
int32_t shift(int32_t v, int32_t dir, int32_t dist, bool is_x) {
    // The range test has to come before the casts to size_t, which would turn a negative direction
    // into a huge table index.
    if (dir < 0 || dir > 6) return v;
    const int32_t d = is_x ? dxh[static_cast<size_t>(dir)] : dyh[static_cast<size_t>(dir)];
    // Unsigned arithmetic lets an extreme distance wrap instead of overflowing a signed integer,
    // and negative steps still work: from 10 with d = -1 and dist = 3 the sum wraps round to 7.
    return static_cast<int32_t>(static_cast<uint32_t>(v) +
                                static_cast<uint32_t>(d) * static_cast<uint32_t>(dist));
}

void impl_ShiftX(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, shift(a[0].i, a[1].i, a[2].i, true));
}
void impl_ShiftY(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, shift(a[0].i, a[1].i, a[2].i, false));
}
void impl_GetFreeMode(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_bool(r, u && u->freemode);
}
void impl_GetDistUnits(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u1 = placed_unit(a[0].i);
    const TQVUnit* u2 = placed_unit(a[1].i);
    set_int(r, u1 && u2 ? vzdalenost_jednotek(*u1, *u2) : kNoDistance);
}
void impl_GetDistUnitXY(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_int(r, u ? vzdalenost(u->xs, u->ys, a[1].i, a[2].i) : kNoDistance);
}
void impl_GetDistXY(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, vzdalenost(a[0].i, a[1].i, a[2].i, a[3].i));
}
// Finds the nearest hex of the area by trying them all. The two fallback values differ: 99999
// means no placed unit or an area number out of range, 9999 means that no hex of the area was
// found.
void impl_GetDistUnitArea(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    const int32_t area = a[1].i;
    if (!u || area < 1 || area > nareas) return set_int(r, kNoDistance);
    const TQVHuman* h = as_human(u);
    // A human inside something is measured from where that unit stands.
    const TQVUnit* at = h && h->jeuvnitr ? h->jeuvnitr : u;
    int32_t d = 9999;
    const tarea* ar = areas[static_cast<size_t>(area)].get();
    if (ar && ar->sel) {
        const tselection& s = *ar->sel;
        // The selection is scanned as a box, x0 = 4 with dx = 3 covering x from 4 to 6, and each
        // hex still has to pass hex_in_area.
        for (int32_t y = s.y0; y < s.y0 + s.dy; ++y)
            for (int32_t x = s.x0; x < s.x0 + s.dx; ++x)
                if (!invalid_hex(x, y) && hex_in_area(x, y, area))
                    d = std::min(d, vzdalenost(at->xs, at->ys, x, y));
    }
    set_int(r, d);
}
void impl_IsLive(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = a[0].i < maxjednotky ? placed_unit(a[0].i) : nullptr;
    set_bool(r, u && u->health > 0);
}
// Not the opposite of IsLive: an unplaced unit with health above 0 is neither live nor dead.
void impl_IsDead(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, !u || u->health <= 0);
}
// IsOK and IsDying overlap: a placed, stimulated unit is true for both whatever its health.
// Without stimulation 251 is OK and 250 is dying.
void impl_IsOK(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_bool(r, u && (u->health > 250 || Unit_is_Stimulated(u)));
}
void impl_IsDying(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_bool(r, u && (u->health <= 250 || Unit_is_Stimulated(u)));
}
// True while the activity is 18, the same one that BuildingsInProgress looks for.
void impl_IsConstructed(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_bool(r, u && u->FActivity == 18);
}
void impl_IsPlaced(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, placed_unit(a[0].i) != nullptr);
}
void impl_IsSelected(tvalue& r, tmythread&, TSailArg* a) {
    for (int32_t n : list_ints(a[0].l)) {
        const TQVUnit* u = placed_unit(n);
        if (u && u->selected != 0) return set_bool(r, true);
    }
    set_bool(r, false);
}
void impl_IsAt(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_bool(r, u && u->xs == a[1].i && u->ys == a[2].i);
}
void impl_IsInArea(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, is_in_area(a[0].i, a[1].i));
}
void impl_InArea(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, !invalid_hex(a[0].i, a[1].i) && hex_in_area(a[0].i, a[1].i, a[2].i));
}
void impl_IsInUnit(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(unit_by_number(a[0].i));
    set_int(r, h && h->jeuvnitr ? h->jeuvnitr->cislo : 0);
}
// The driver is reported just for controler 1 or 4, and Remote_driver, in IsControledBy, just for
// 2, so no vehicle gives a number in both.
void impl_IsDrivenBy(tvalue& r, tmythread&, TSailArg* a) {
    const TQVVehicle* v = as_vehicle(unit_by_number(a[0].i));
    set_int(r, v && (v->controler == 1 || v->controler == 4) && v->driver ? v->driver->cislo : 0);
}
void impl_IsControledBy(tvalue& r, tmythread&, TSailArg* a) {
    const TQVVehicle* v = as_vehicle(unit_by_number(a[0].i));
    set_int(r, v && v->controler == 2 && v->Remote_driver ? v->Remote_driver->cislo : 0);
}
// A vehicle lists its driver whatever controler says. A building lists zednik first and then the
// units in its slots; a human gives an empty list.
void impl_UnitsInside(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVUnit* u = unit_by_number(a[0].i);
    if (const TQVVehicle* v = as_vehicle(u)) {
        if (v->driver) add_int_at_end(r, v->driver->cislo);
    } else if (const TQVBuilding* b = as_building(u)) {
        if (b->zednik) add_int_at_end(r, b->zednik->cislo);
        // Slots count from 1, nuvnitr is capped at maxuvnitr, and empty slots are skipped.
        for (int32_t k = 1; k <= std::min<int32_t>(b->nuvnitr, maxuvnitr); ++k)
            if (const TQVUnit* in = b->uvnitr[static_cast<size_t>(k)]) add_int_at_end(r, in->cislo);
    }
}
// Needs odhrace as well as a task, so a unit with a task but without odhrace is busy for IsBusy
// and still gives false here.
void impl_HasTask(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && u->ukol && u->odhrace);
}
void impl_IsBusy(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    if (!u) return set_bool(r, false);
    const int32_t act = u->FActivity;
    set_bool(r, u->ukol || act == 18 || act == 22 || act == 23 || act == 26 || act == 27 ||
                    act == 28 || act == 48 || act == 52);
}
// Stricter than not busy: activity 5 without a task, for instance, is neither idle here nor busy
// in IsBusy.
void impl_IsIdle(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && !u->ukol && u->FActivity == 0);
}
void impl_IsTamedBy(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(unit_by_number(a[0].i));
    set_int(r, h && h->Tamer ? h->Tamer->cislo : 0);
}
void impl_Crawls(tvalue& r, tmythread&, TSailArg* a) {
    int32_t n = 0;
    for (int32_t k : list_ints(a[0].l))
        if (const TQVHuman* h = as_human(unit_by_number(k)); h && h->plizi) ++n;
    set_int(r, n);
}
// Looks at the first task only; an attack further down the list, or one without a target unit,
// gives 0. Attacks reads AttackTarget instead and needs no task.
void impl_WantsToAttack(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_int(r, u && u->ukol && u->ukol->druh == ukolutok && u->ukol->cilobj ? u->ukol->cilobj->cislo
                                                                            : 0);
}
void impl_Attacks(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = placed_unit(a[0].i);
    set_int(r, u && u->AttackTarget ? u->AttackTarget->cislo : 0);
}
void impl_BuildingsInProgress(tvalue& r, tmythread&, TSailArg* a) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (u && u->placed && u->strana == a[0].i && u->FActivity == 18) return set_bool(r, true);
    }
    set_bool(r, false);
}
void impl_IsSleeping(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(placed_unit(a[0].i));
    set_bool(r, h && h->Slept > 0);
}

} // namespace

// Each number ties a script built-in to its function. The functions share one signature, so a
// swapped pair, such as ShiftX and ShiftY, would still compile.
void register_unit_state_sail_functions() {
    register_sail_fce(272, impl_ShiftX);
    register_sail_fce(273, impl_ShiftY);
    register_sail_fce(295, impl_GetFreeMode);
    register_sail_fce(296, impl_GetDistUnits);
    register_sail_fce(297, impl_GetDistUnitXY);
    register_sail_fce(298, impl_GetDistXY);
    register_sail_fce(299, impl_GetDistUnitArea);
    register_sail_fce(300, impl_IsLive);
    register_sail_fce(301, impl_IsDead);
    register_sail_fce(302, impl_IsOK);
    register_sail_fce(303, impl_IsDying);
    register_sail_fce(304, impl_IsConstructed);
    register_sail_fce(305, impl_IsPlaced);
    register_sail_fce(306, impl_IsSelected);
    register_sail_fce(307, impl_IsAt);
    register_sail_fce(308, impl_IsInArea);
    register_sail_fce(309, impl_InArea);
    register_sail_fce(310, impl_IsInUnit);
    register_sail_fce(311, impl_IsDrivenBy);
    register_sail_fce(312, impl_IsControledBy);
    register_sail_fce(313, impl_UnitsInside);
    register_sail_fce(314, impl_HasTask);
    register_sail_fce(315, impl_IsBusy);
    register_sail_fce(316, impl_IsIdle);
    register_sail_fce(317, impl_IsTamedBy);
    register_sail_fce(318, impl_Crawls);
    register_sail_fce(319, impl_WantsToAttack);
    register_sail_fce(320, impl_Attacks);
    register_sail_fce(345, impl_BuildingsInProgress);
    register_sail_fce(555, impl_IsSleeping);
}

} // namespace kelm
