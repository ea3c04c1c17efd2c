// Humans inside a building and the vehicle a factory finished (see inside_buildings.h).
#include "units/inside_buildings.h"

#include "map/cargo.h"
#include "map/creation_checks.h"
#include "map/drive_tests.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/step_preparation.h"
#include "units/unit_sim_calls.h"
#include "units/weapons.h"

#include <algorithm>
#include <cstdlib>

namespace kelm {

namespace {

constexpr int32_t ex_cannot_exit_building = 29;
constexpr int32_t ev_factory_vehicle_out = 5, ev_human_left_building = 29,
                  ev_driver_took_new_vehicle = 67, ev_left_damaged_building = 75;

// Off the map and back, so that the building's hexes and parameters follow its occupants.
void replace_building(TQVBuilding& b) {
    // The update runs while the building is off the map, and place_unit then works from the new
    // parameters.
    remove_unit(&b, true);
    sim::update_parameters(b);
    place_unit(&b, true);
}

// The first entrance hex a person can step on; false when every one is blocked.
bool free_entrance(const TQVHuman& h, const TQVBuilding& b, int32_t& x, int32_t& y) {
    // Shape points are offsets from the building's own hex. A building without a shape counts as
    // blocked, and x and y are written only on success.
    const thexshape* shape = b.vchody.get();
    if (!shape) return false;
    // The smaller of the stated count and the real size bounds the loop, so the index stays inside
    // points.
    const int32_t n = std::min<int32_t>(shape->count, static_cast<int32_t>(shape->points.size()));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ex = b.xs + shape->points[static_cast<size_t>(i)].x;
        const int32_t ey = b.ys + shape->points[static_cast<size_t>(i)].y;
        if (zkus_jet1(&h, ex, ey, 6) > 0) {
            x = ex;
            y = ey;
            return true;
        }
    }
    return false;
}

// Puts h on a free entrance hex and drops the first task, so the task that get_out was queued
// ahead of becomes current. When no entrance is free, this code leaves the task in place and h
// stays inside.
void get_out(TQVHuman& h, TQVBuilding& b) {
    int32_t x = 0, y = 0;
    if (!free_entrance(h, b, x, y)) {
        vyklidit_vstupy(&h);
        sim::exclamation(at_others, h, ex_cannot_exit_building, 0, false);
        return;
    }
    // Read before plizi is cleared below. Someone who crawled leaves upright and gets ukollehni as
    // the new first task.
    const bool crawling = h.plizi;
    h.xs = x;
    h.ys = y;
    // With odhrace set, the home hex moves to the entrance that was used.
    if (h.odhrace) {
        h.domovx = x;
        h.domovy = y;
    }
    Remove_human_from_building(b, h);
    h.plizi = false;
    h.velikost = 1;
    h.SetActivity(act_none);
    h.faze = 0;
    // The exit task must still be first here. The ukollehni task is added only later, otherwise
    // this call would drop it instead.
    remove_first_task(&h, false);
    // The building goes back on the map without this occupant before the human is placed on the
    // entrance hex.
    replace_building(b);
    sim::update_parameters(h);
    place_unit(&h, true);
    if (crawling) {
        h.smer = b.smer;
        sim::add_task_front(h, ukollehni, 0, 0, nullptr, false);
    }
    // The selection passes from the building to the person who has just left it.
    if (ActiveUnit == &b) ActiveUnit = &h;
    selekce_zmeneny = true;
    sim::event(ev_human_left_building, {b.cislo, h.cislo});
    if (b.health <= 250) sim::event(ev_left_damaged_building, {b.cislo, h.cislo});
}

// The driver of a human-controlled vehicle: the first soldier, engineer or scientist inside,
// else the first of the four professions.
TQVHuman* choose_driver(const TQVBuilding& b) {
    // Two passes over the slots: with a mechanic in slot 1 and a scientist in slot 3, the first
    // pass returns the scientist. The mechanic is returned only when the first pass finds nobody.
    for (const bool any : {false, true})
        for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i) {
            TQVHuman* h = as_human(b.uvnitr[static_cast<size_t>(i)]);
            if (!h) continue;
            const TClassType t = get_class_type(*h);
            const bool first_choice = t == clt_soldier || t == clt_engineer || t == clt_scientist;
            const bool profession = first_choice || t == clt_mechanic;
            if (any ? profession : first_choice) return h;
        }
    return nullptr;
}

constexpr int32_t hint_spec_limit = 415, hint_spec_limit_last = 416;

bool special_class(int32_t cls) {
    return cls == cl_sniper || cls == cl_mortarer || cls == cl_bazooker;
}

// A change of class inside the building: an artefact carrier goes out and comes back first; the
// classes 5, 8 and 9 count against the side's limit.
void change_class(TQVHuman& h, TQVBuilding& b, const tukol& t) {
    // Copied first, because t refers to the human's first task, which the next line removes.
    int32_t new_class = t.param1;
    remove_first_task(&h, false);
    if (h.conese == mat_artefact) {
        // Each task is pushed to the front, so they are added in reverse: ukolvylez, added last,
        // runs first and ukolvlez follows.
        sim::add_task_front(h, ukolvlez, b.xs, b.ys, &b, h.odhrace);
        sim::add_task_front(h, ukolvylez, 0, 0, nullptr, h.odhrace);
        return;
    }
    if (!Unit_can_change_profession(&h, &b, new_class)) return;
    // MikroParams is indexed by side only up to 9. A higher side has no counter, so neither the
    // limit nor the count applies to it.
    TMikroItem* side = h.strana <= 9 ? &MikroParams[h.strana] : nullptr;
    if (special_class(new_class) && side) {
        const int32_t limit = Get_max_SpecProfessions(h.strana);
        // The size of the limit is what counts, its sign only picks the hint. With a limit of -3
        // and three already counted, the change is refused with hint 416.
        if (side->SpecProfessions >= std::abs(limit)) {
            sim::limit_hint(h.strana, limit < 0 ? hint_spec_limit_last : hint_spec_limit, limit);
            return;
        }
    }
    start_activity(&h, act_change_class, 0, 100);
    h.cimbude = new_class;
    if (h.koliknese > 0) odevzdej_bednicku(&h, &b);
    // The count rises when the change starts, so a second person asking meanwhile already meets
    // the new number.
    if (special_class(new_class) && side) ++side->SpecProfessions;
}

// Shooting from inside: at a place or a unit in range, else the task is given up.
void shoot_from_inside(TQVHuman& h, tukol& t) {
    if (t.druh == ukolutok || t.druh == ukolSoporific) {
        TQVUnit* target = t.cilobj;
        // Without a target, or without the range hook installed, the task is dropped as if the
        // target were out of range.
        if (target && UnitSimHooks.jednotka_v_dostrelu &&
            UnitSimHooks.jednotka_v_dostrelu(h, *target)) {
            // The target may have moved since the last call, so the task's place is refreshed
            // before each attack. The task itself stays first and the range is tested again next
            // time.
            t.cilxs = target->xs;
            t.cilys = target->ys;
            zacni_utocit(&h, target);
        } else {
            remove_first_task(&h, false);
        }
        return;
    }
    if (misto_v_dostrelu(&h, t.cilxs, t.cilys))
        zacni_utocit_na_misto(&h, t.cilxs, t.cilys);
    else
        remove_first_task(&h, false);
}

} // namespace

// Runs one planning step for the first task. Tasks that can be handled inside return from the
// switch; the rest break out of it, stay queued and get ukolvylez put in front of them.
void pln_ukol_v_budove(TQVHuman& h) {
    TQVBuilding* b = as_building(h.jeuvnitr);
    if (!b) return;
    tukol* t = h.ukol.get();
    if (!t) {
        const int32_t kind = get_kind(b->druh);
        if (kind == bud_armoury || kind == bud_barracks || kind == bud_breast || kind == bud_fort)
            jestli_nemas_zadny_ukol_tak_si_neco_vymysli(&h);
        return;
    }
    switch (t->druh) {
    case ukolvylez:
        get_out(h, *b);
        return;
    case ukolrekvalifikuj:
        change_class(h, *b, *t);
        return;
    case ukolSpaceShifting:
    case ukolTimeShifting:
    case ukolutoknamisto:
    case ukolutok:
    case ukolSoporific:
        shoot_from_inside(h, *t);
        return;
    case ukolMechLink:
        // The task is removed whether or not the link was made, so a failed link is not tried
        // again.
        if (TQVVehicle* v = as_vehicle(t->cilobj); v && Unit_can_control_next_remote_vehicle(&h))
            LinkVehicleToHuman(v, &h);
        remove_first_task(&h, false);
        return;
    case ukolcekejvbudove:
        return;
    case ukolhlidat:
    case ukolagrhledejcile:
    case ukolhledejcile:
        remove_first_task(&h, false);
        return;
    case ukolvlez:
        // Entering the building one is already in is finished at once. Any other target falls
        // through to the exit.
        if (t->cilobj == b) {
            remove_first_task(&h, false);
            return;
        }
        break;
    case ukoltransport:
        // The target is filled in while the human is still inside, since jeuvnitr is what leads to
        // this building.
        if (!t->cilobj && b->transport) t->cilobj = b;
        break;
    default:
        break;
    }
    // Any other task is done outside.
    sim::add_task_front(h, ukolvylez, 0, 0, nullptr, h.odhrace);
}

bool zkus_vyjet_z_budovy(TQVBuilding& b) {
    // Chassis 0 means there is nothing to drive out, and the upper bound protects the table lookup
    // below.
    if (b.crchassis < 1 || static_cast<size_t>(b.crchassis) >= defvehicles.chassis.size())
        return false;
    tvehiclecreate r;
    r.chas = b.crchassis;
    r.eng = b.crengine;
    r.con = b.crcontrol;
    r.weap = b.crweapon;
    r.unitcr.nplaced = true;
    r.unitcr.sm = static_cast<uint8_t>(b.smer % 6);
    r.unitcr.side = b.strana;
    r.unitcr.nnat = b.narod;
    r.unitcr.nhp = 1000;
    r.nfuel = b.crengine == motor_solarni ? 50 : 100;
    // The vehicle appears this many hexes from the building's centre along its facing: 4 for
    // chassis of unit_size 3, otherwise 5.
    const int32_t distance =
        defvehicles.chassis[static_cast<size_t>(b.crchassis)].unit_size == 3 ? 4 : 5;
    r.unitcr.x = b.xs + distance * dxh[b.smer % 6];
    r.unitcr.y = b.ys + distance * dyh[b.smer % 6];
    // Called before the creation test on each attempt. A failed attempt leaves the cr fields as
    // they were, so the call can be repeated.
    vyklidit_vyjezd(&b, distance);
    if (!can_create_vehicle(r) || r.nbuderidic) return false;
    TQVVehicle* v = create_vehicle(r);
    if (!v) return false;
    if (b.crcontrol == controler_human) {
        // With nobody suitable inside, the vehicle still leaves, only without a driver.
        if (TQVHuman* driver = choose_driver(b)) {
            // The driver leaves the building's list and the building is placed again before
            // entering the vehicle, so the person is never in both.
            Remove_human_from_building(b, *driver);
            replace_building(b);
            enter_vehicle_from_building(*driver, *v);
            destroy_unit_tasks(driver);
            // A home column of -1 is off the map; the row field then carries the vehicle's number
            // instead of a row.
            driver->domovx = -1;
            driver->domovy = v->cislo;
            selekce_zmeneny = true;
            sim::event(ev_driver_took_new_vehicle, {v->cislo, driver->cislo, b.cislo});
        }
    }
    start_activity(v, act_factory_leave, 1, 150);
    sim::event(ev_factory_vehicle_out, {v->cislo, b.cislo});
    if (UnitSimHooks.McSkirmish_zaeviduj_vozidlo) UnitSimHooks.McSkirmish_zaeviduj_vozidlo(*v);
    if (b.strana == ktery_hrac && UnitSimHooks.Weapon_Hint) UnitSimHooks.Weapon_Hint(v->zbran);
    return true;
}

} // namespace kelm
