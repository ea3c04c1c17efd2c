// Unit placement and removal built-ins (48..53, 64..66): unplaced units go onto the map at a hex,
// at a random free hex of an area, a circle or the map, or into a vehicle or building; placed
// units leave the map, are destroyed or killed.
#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/double_lasers.h"
#include "map/extensions.h"
#include "map/grass.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_actions.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>

namespace kelm {

namespace {

// Carries out the script calls that put units on the map, take them off, destroy them or set their
// health to zero. The placing built-ins write a position into an unplaced unit, bring a building's
// companion parts in line, ask can_place_unit and then hand over to place_unplaced_unit, which
// does the map work and sets the placed flag. Removal runs the other way through
// remove_placed_unit. The placed flag is the shared state: a vehicle's driver and the humans in a
// building carry it too, so it has to change together with that of their carrier.
void step(int32_t& x, int32_t& y, int32_t d) {
    x += dxh[static_cast<size_t>(d % 6)];
    y += dyh[static_cast<size_t>(d % 6)];
}

// The two companion parts of a building follow its position and facing.
void companion_parts(TQVUnit& u) {
    // Units that are not buildings have no companion parts and are left alone. For smer 4 the
    // first part faces 1 and lies two steps away, in directions 5 and 0; the second faces 4 and
    // lies in directions 2 and 3. step reduces the direction modulo 6, so sums such as s + 5 may
    // run past 5.
    TQVBuilding* b = as_building(&u);
    if (!b) return;
    const int32_t s = b->smer % 6;
    b->smer1 = static_cast<uint8_t>((s + 3) % 6);
    b->smer2 = static_cast<uint8_t>(s);
    b->xs1 = b->xs;
    b->ys1 = b->ys;
    step(b->xs1, b->ys1, s + 1);
    step(b->xs1, b->ys1, s + 2);
    b->xs2 = b->xs;
    b->ys2 = b->ys;
    step(b->xs2, b->ys2, s + 4);
    step(b->xs2, b->ys2, s + 5);
}

// Gives null both for an unknown number and for a unit already on the map, so callers need a
// single test before they overwrite the position.
TQVUnit* unplaced(int32_t un) {
    TQVUnit* u = unit_by_number(un);
    return u && !u->placed ? u : nullptr;
}

void impl_PlaceUnitXY(tvalue& result, tmythread&, TSailArg* a) {
    TQVUnit* u = unplaced(a[0].i);
    if (!u) return set_bool(result, false);
    u->xs = a[1].i;
    u->ys = a[2].i;
    // The parts are moved before the test so that a building is judged with all its parts at the
    // new position. A refused unit stays unplaced but keeps the position that was tried.
    companion_parts(*u);
    if (!can_place_unit(u)) return set_bool(result, false);
    place_unplaced_unit(a[0].i, a[3].b);
    set_bool(result, true);
}

// At most 99 drawn positions are tested: the hundredth draw ends the search untested.
template <typename Draw> bool place_drawn(int32_t un, bool mat, Draw draw) {
    TQVUnit* u = unplaced(un);
    if (!u) return false;
    for (int32_t count = 1;; ++count) {
        // The draw writes straight into the unit's own xs and ys, so the parts have to be
        // recomputed after every draw, before the hex is tested.
        draw(u->xs, u->ys);
        companion_parts(*u);
        if (count >= 100) return false;
        if (can_place_unit(u)) break;
    }
    place_unplaced_unit(un, mat);
    return true;
}

void impl_PlaceUnitArea(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result, place_drawn(a[0].i, a[2].b, [&](int32_t& x, int32_t& y) {
                 select_random_hex_in_area(a[1].i, x, y);
             }));
}
// The circle takes a[1] to a[3], which moves the materialization flag to a[4]; it is a[2] for an
// area and a[1] for the whole map.
void impl_PlaceUnitXYR(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result, place_drawn(a[0].i, a[4].b, [&](int32_t& x, int32_t& y) {
                 select_random_hex_in_circle(a[1].i, a[2].i, a[3].i, x, y);
             }));
}
void impl_PlaceUnitAnywhere(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result,
             place_drawn(a[0].i, a[1].b, [](int32_t& x, int32_t& y) { select_random_hex(x, y); }));
}

void update_simple(TQVUnit& u) {
    update_unit_parameters_simple(u);
}

void impl_PlaceHumanInUnit(tvalue& result, tmythread&, TSailArg* a) {
    TQVHuman* h = as_human(unit_by_number(a[0].i));
    TQVUnit* target = unit_by_number(a[1].i);
    if (!h || !target || h->placed) return set_bool(result, false);
    // A vehicle that cannot be entered falls through to the building branch, where as_building
    // finds no building and the call answers false.
    if (TQVVehicle* v = as_vehicle(target); v && unit_can_be_entered_by(v, h)) {
        const bool was_placed = v->placed;
        // A placed vehicle is taken off the map while its driver and parameters change and is put
        // back afterwards. was_placed remembers whether that second step is due.
        if (was_placed) remove_unit_correctly(v, true);
        h->jeuvnitr = v;
        v->driver = h;
        if (UnitPictureHooks.prebarvi_vozidlo) UnitPictureHooks.prebarvi_vozidlo(*v);
        h->placed = v->placed;
        h->xs = v->xs;
        h->ys = v->ys;
        // With domovx at -1, domovy holds the number of the carrying unit instead of a hex row.
        // place_unplaced_unit stores a real hex in the same pair.
        h->domovx = -1;
        h->domovy = a[1].i;
        update_simple(*h);
        destroy_unit_tasks(h);
        update_unit_parameters(*v);
        if (was_placed) place_unit_correctly(v, true);
        return set_bool(result, true);
    }
    TQVBuilding* b = as_building(target);
    // druh is checked against the table before it is used as an index. The limit is the lower of
    // the type's humans and maxuvnitr: where that is 4, a building holding 3 accepts one more and
    // a building holding 4 refuses.
    if (!b || b->druh >= defbuildings.buildings.size() ||
        b->nuvnitr >= std::min<int32_t>(defbuildings.buildings[b->druh].humans, maxuvnitr))
        return set_bool(result, false);
    const bool was_placed = b->placed;
    if (was_placed) remove_unit(b, true);
    h->jeuvnitr = b;
    h->placed = b->placed;
    // uvnitr is filled from index 1, so the count is raised first and then serves as the index:
    // the fourth human goes into uvnitr[4].
    ++b->nuvnitr;
    b->uvnitr[b->nuvnitr] = h;
    h->xs = b->xs;
    h->ys = b->ys;
    h->domovx = -1;
    h->domovy = a[1].i;
    update_unit_parameters(*h);
    update_unit_parameters(*b);
    destroy_unit_tasks(h);
    if (was_placed) place_unit(b, true);
    set_bool(result, true);
}

void impl_LinkVehicleToHuman(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result, LinkVehicleToHuman(as_vehicle(unit_by_number(a[0].i)),
                                        as_human(unit_by_number(a[1].i))));
}

void impl_RemoveUnit(tvalue& result, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    if (!u || !u->placed) return set_bool(result, false);
    remove_placed_unit(a[0].i);
    set_bool(result, true);
}

void impl_DestroyUnit(tvalue& result, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_by_number(a[0].i);
    if (!u) return set_bool(result, false);
    // Unlike RemoveUnit, this does not ask whether the unit is placed; an existing unit is enough.
    destroy_unit(jednotky[a[0].i], false);
    set_bool(result, true);
}

// Only the health is set to zero here; the unit is not taken off the map by this call. The script
// gets the former health, or 0 for an unknown number.
void impl_KillUnit(tvalue& result, tmythread&, TSailArg* a) {
    TQVUnit* u = unit_by_number(a[0].i);
    if (!u) return set_int(result, 0);
    const int32_t old = u->health;
    u->health = 0;
    set_int(result, old);
}

} // namespace

void place_unplaced_unit(int32_t un, bool mat) {
    TQVUnit* u = unit_by_number(un);
    if (!u || u->placed) return;
    TQVHuman* h = as_human(u);
    // A human inside a vehicle or building is not placed by itself: its placed flag follows the
    // carrier.
    if (h && h->jeuvnitr) return;
    u->nadvou = false;
    update_unit_parameters(*u);
    u->domovx = u->xs;
    u->domovy = u->ys;
    // A predicted human only gets an expiry tick and a display offset. The function returns before
    // the map is touched, so placed stays false and the unit can still be placed later.
    if (mat && h && HumanPrediction) {
        u->Expire = tick + Prediction_Duration;
        u->CrateDX = u->CrateDY = 0;
        // The offsets are bytes: a dispersal beyond them is cut to what they hold, as a crate's.
        const int32_t d = std::min(Prediction_Dispersal, 127);
        if (d > 0) {
            const int32_t r1 = rand_create(d + 1);
            const int32_t r2 = rand_create(d + 1);
            u->CrateDX = static_cast<int8_t>(r1 - d);
            u->CrateDY = static_cast<int8_t>(r2 - d);
        }
        // If the offset leads off the map, it is mirrored through the unit's own hex: -3, 0
        // becomes 3, 0. The cap of 127 lets the negated value fit a signed byte as well.
        if (invalid_hex(u->xs + u->CrateDX, u->ys + u->CrateDY)) {
            u->CrateDX = static_cast<int8_t>(-u->CrateDX);
            u->CrateDY = static_cast<int8_t>(-u->CrateDY);
        }
        return;
    }
    place_unit_extra_correctly(u, true);
    jednotky_zmeneny = true;
    u->placed = true;
    TQVVehicle* v = as_vehicle(u);
    // The driver has no map step of its own; it counts as placed as soon as its vehicle does.
    if (v && v->driver) v->driver->placed = true;
    u->novacinnost = true;
    if (mat) {
        u->FActivity = 21;
        u->nfazi = 30;
        u->faze = 0;
        if (UnitSimHooks.vybuch_materializace) UnitSimHooks.vybuch_materializace(*u, false);
    } else {
        u->FActivity = 0;
        u->cilcinnosti = nullptr;
        u->nfazi = 2;
        u->faze = 1;
    }
    if (TQVBuilding* b = as_building(u)) {
        slapni_na_travu(*b, b->xs, b->ys, b->smer);
        const int32_t kind = get_kind(b->druh);
        // Kinds 0, 1 and 35 keep a base number they already have and look for one only when it is
        // below 1. Other kinds start with base 0.
        if (kind == 0 || kind == 1 || kind == 35) {
            if (b->base < 1) find_base(*b);
        } else {
            b->base = 0;
        }
        zarad_volne_budovy();
        if (relinks_extensions(kind)) update_extensions(b->strana);
        resolve_power(0);
    }
    if (v) slapni_na_travu(*v, v->xs, v->ys, v->smer);
    SetSortNumber(*u);
}

// A human in a vehicle is only unlinked from it. A human in a building is taken out while the
// building is briefly off the map, and any other unit is removed from the map directly. The flags
// are cleared afterwards in all three cases.
void remove_placed_unit(int32_t un) {
    TQVUnit* u = unit_by_number(un);
    if (!u || !u->placed) return;
    destroy_unit_tasks(u);
    TQVHuman* h = as_human(u);
    // FTyp is tested before each static_cast, since jeuvnitr may point to a vehicle or to a
    // building.
    if (h && h->jeuvnitr && h->jeuvnitr->FTyp == jednvozidlo) {
        static_cast<TQVVehicle*>(h->jeuvnitr)->driver = nullptr;
        h->jeuvnitr = nullptr;
    } else if (h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova) {
        TQVBuilding* b = static_cast<TQVBuilding*>(h->jeuvnitr);
        remove_unit_correctly(b, true);
        Remove_human_from_building(*b, *h);
        place_unit_correctly(b, true);
    } else {
        remove_unit_extra_correctly(u, true);
    }
    jednotky_zmeneny = true;
    u->placed = false;
    u->FActivity = 0;
    u->nadvou = false;
    if (CreationHooks.Unlink_DoubleLaser) CreationHooks.Unlink_DoubleLaser(*u);
    if (CreationHooks.Unplace_TimeLapser) CreationHooks.Unplace_TimeLapser(*u);
    // The driver stays linked to the removed vehicle and only loses its flag, so placing the
    // vehicle again brings both back. The humans in a building are treated alike.
    if (TQVVehicle* v = as_vehicle(u); v && v->driver) v->driver->placed = false;
    if (TQVBuilding* b = as_building(u)) {
        for (int32_t k = 1; k <= std::min<int32_t>(b->nuvnitr, maxuvnitr); ++k)
            if (TQVUnit* in = b->uvnitr[static_cast<size_t>(k)]) in->placed = false;
        b->base = 0;
    }
    if (UnitStateHooks.obj_draw_jednotka_opustila_mapu)
        UnitStateHooks.obj_draw_jednotka_opustila_mapu(*u);
    if (u->FTyp == jednvozidlo && UnitStateHooks.zrus_zvuky_jednotky)
        UnitStateHooks.zrus_zvuky_jednotky(*u);
}

// Scripts reach the built-ins by these numbers, so a number has to stay with its function.
void register_placement_sail_functions() {
    register_sail_fce(48, impl_PlaceUnitXY);
    register_sail_fce(49, impl_PlaceUnitArea);
    register_sail_fce(50, impl_PlaceUnitXYR);
    register_sail_fce(51, impl_PlaceUnitAnywhere);
    register_sail_fce(52, impl_PlaceHumanInUnit);
    register_sail_fce(53, impl_LinkVehicleToHuman);
    register_sail_fce(64, impl_RemoveUnit);
    register_sail_fce(65, impl_DestroyUnit);
    register_sail_fce(66, impl_KillUnit);
}

} // namespace kelm
