// Arrival work of the tasks that are not a building's.
#include "units/arrival_tasks.h"

#include "map/cargo.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "map/weapon_reach.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/attacks.h"
#include "units/step_preparation.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_hooks.h"
#include "units/work_activities.h"

#include <algorithm>

namespace kelm {

namespace {

constexpr int32_t kRecycleDrive = 150, kNoFactoryWait = 35;
constexpr int32_t kContaminatePhases = 20, kContaminateReach = 2;
constexpr int32_t kDismantlePhases = 30, kPlaceChargePhases = 60;
constexpr int32_t kTeleportExitMarker = 10, kCameraUpgrade = 35;

// Changes only the activity, not the task list: a caller that wants the task gone must remove it
// itself, and one that does not keeps it while the unit waits.
void wait_ticks(TQVUnit& u, int32_t ticks) {
    start_activity(&u, act_wait, 0, ticks);
    u.zavazeni = zavaziceka;
}

void refuse(TQVUnit& u, int32_t text) {
    sim::hint(u.strana, text, refusal_hint_ms);
}

// A unit that is not a human, an unset hook and a hook that finds no animal all end in the same
// refusal, which idles the unit and drops the task.
bool tame(TQVUnit& u, tukol& t) {
    TQVHuman* tamer = as_human(&u);
    TQVUnit* animal = tamer && UnitSimHooks.GetUnitCanTame
                          ? UnitSimHooks.GetUnitCanTame(*tamer, t.cilobj)
                          : nullptr;
    if (!animal) {
        refuse(u, hint_nothing_to_tame);
        make_idle(&u);
        remove_first_task(&u, false);
        return true;
    }
    tame_or_turn_towards(u, *animal, 0);
    return true;
}

// The vehicle drives into an idle factory it stands next to, facing along the factory's axis;
// the factory keeps still meanwhile.
bool recycle(TQVUnit& u, tukol& t) {
    TQVBuilding* f = as_building(t.cilobj);
    const bool factory = f && get_kind(f->druh) == bud_factory && f->FActivity == act_none;
    // The axis fits in both directions: with the factory at smer 5, a vehicle facing 5 or 2 is
    // accepted, since (5 + 3) % 6 is 2.
    const int32_t fd = f ? f->smer % 6 : 0;
    const bool along = f && (u.smer == fd || u.smer == (fd + 3) % 6);
    if (!as_vehicle(&u) || !factory || !along || !vozidlo_je_vedle(&u, f)) {
        // The task stays here, unlike in the other refusals, so a busy factory or a wrong facing
        // only costs a wait.
        wait_ticks(u, kNoFactoryWait);
        return true;
    }
    start_activity(&u, act_enter_factory, 0, kRecycleDrive);
    u.cilcinnosti = f;
    u.zavazeni = zavaziceka;
    int32_t ex = f->xs, ey = f->ys;
    // The drive ends on the factory's own hex, except for a velikost10 vehicle facing against the
    // factory. With fd 1 and the vehicle at 4, the end lies one hex back from the factory,
    // opposite to direction 1.
    if (u.velikost == velikost10 && u.smer != fd) {
        ex -= dxh[static_cast<size_t>(fd)];
        ey -= dyh[static_cast<size_t>(fd)];
    }
    u.e_hx = static_cast<int16_t>(ex);
    u.e_hy = static_cast<int16_t>(ey);
    // The factory waits as long as the vehicle drives. As it is then no longer at act_none, the
    // idle test above turns a second vehicle away meanwhile.
    start_activity(f, act_wait, 0, kRecycleDrive);
    remove_first_task(&u, false);
    UnloadCargo(&u);
    if (u.selected && UnitStateHooks.selection_lost) UnitStateHooks.selection_lost(u);
    if (UnitStateHooks.debriefing_event)
        UnitStateHooks.debriefing_event(u.strana, debrief_vehicle_destroyed);
    return true;
}

// Entries marked deleted can still be in the list, so they must be skipped or an ended
// contamination would block the hex.
bool contamination_on(int32_t x, int32_t y) {
    return std::any_of(utoky.begin(), utoky.end(), [&](const tutok& a) {
        return !a.deleted && a.typ == typutoku_Contamination && a.xh == x && a.yh == y;
    });
}

bool contaminate(TQVUnit& u, tukol& t) {
    const int32_t x = t.cilxs, y = t.cilys;
    // The map check comes first because the tests after it are then skipped for a hex off the map.
    // All three failures drop the task without a hint.
    if (invalid_hex(x, y) || vzdalenost(u.xs, u.ys, x, y) > kContaminateReach ||
        !Place_can_be_contaminate(x, y, u.strana)) {
        remove_first_task(&u, false);
        return true;
    }
    if (contamination_on(x, y)) {
        refuse(u, hint_already_contaminated);
        remove_first_task(&u, false);
        return true;
    }
    const int32_t toward = urci_smer(u.xs, u.ys, x, y);
    // A result outside 0 to 5 is no direction, and the unit keeps its facing.
    if (toward >= 0 && toward < 6) u.smer = static_cast<uint8_t>(toward);
    start_activity(&u, act_contaminate, 0, kContaminatePhases);
    u.zavazeni = zavazipevny;
    u.trvaninapadu = 0;
    return true;
}

bool place_teleport_exit(TQVUnit& u, tukol& t) {
    // The wait starts before the outcome is known, so success and refusal both take the same time.
    wait_ticks(u, defml.waiting_cannot);
    // param1 holds the teleport's unit number; a number outside 1 to njednotek gives no teleport
    // and ends in the refusal.
    TQVBuilding* tp = t.param1 >= 1 && t.param1 <= njednotek
                          ? as_building(jednotky[static_cast<size_t>(t.param1)])
                          : nullptr;
    bool placed = false;
    if (tp && Unit_is_Teleport(tp) && u.xs == t.cilxs && u.ys == t.cilys) {
        if (tp->TeleportExit.x != 0)
            Destroy_source(tp->TeleportExit.x, tp->TeleportExit.y, kTeleportExitMarker);
        placed = Create_spec(t.cilxs, t.cilys, kTeleportExitMarker, u.strana);
        // teleport() in arrival_work.cpp reads this point as the destination of the units it
        // sends.
        if (placed) tp->TeleportExit = tpoint{t.cilxs, t.cilys};
    }
    if (!placed) refuse(u, hint_no_teleport_exit_place);
    remove_first_task(&u, false);
    return true;
}

// The task's object wins; its hex is looked up only when that object is not a building. The grid
// is indexed by row first, then column.
TQVBuilding* building_of_task(const tukol& t) {
    if (TQVBuilding* b = as_building(t.cilobj)) return b;
    if (invalid_hex(t.cilxs, t.cilys)) return nullptr;
    return as_building(hexes[t.cilys][t.cilxs].jedn);
}

bool dismantle(TQVUnit& u, tukol& t) {
    TQVBuilding* b = building_of_task(t);
    if (!b || !v_dosahu_utoku_zblizka(u, t.cilxs, t.cilys)) {
        remove_first_task(&u, false);
        return true;
    }
    zacni_utocit(&u, b);
    // zacni_utocit decides whether the work may begin. Only when the unit is attacking afterwards
    // is that activity replaced by the dismantling; otherwise the task stays as it is.
    if (u.FActivity == act_attack) {
        start_activity(&u, act_dismantle, 0, kDismantlePhases);
        u.cilcinnosti = b;
        // Counted when a round starts, not when it ends, and held at 255.
        if (b->Dismantlement < 255) ++b->Dismantlement;
    }
    return true;
}

bool camera_allowed(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    const tprekazka* o = hexes[y][x].prek;
    // A hex without an obstacle never takes a camera, and the bound on sada keeps the table index
    // in range.
    return o && o->sada <= maxenviroments && defenviroments.enviroments[o->sada].camera;
}

bool place_camera(TQVUnit& u, tukol& t) {
    wait_ticks(u, defml.waiting_cannot);
    const int32_t x = t.cilxs, y = t.cilys;
    if (vzdalenost(u.xs, u.ys, x, y) <= 1 && camera_allowed(x, y)) {
        reg_see_area(u.strana, x, y, UnitSimHooks.get_upgrade_value(u.strana, kCameraUpgrade), -1,
                     false);
        sim::event(ev_hidden_camera_placed, {u.strana, u.cislo, y, x});
    } else {
        refuse(u, hint_no_camera_place);
    }
    remove_first_task(&u, false);
    return true;
}

bool soporific(TQVUnit& u, tukol& t) {
    // Started before the shot: out of range the unit is left waiting with its task, while an
    // attack begun below comes after the wait and is not overwritten by it.
    wait_ticks(u, defml.waiting_cannot);
    TQVUnit* target = t.cilobj;
    if (target && UnitSimHooks.jednotka_v_dostrelu && UnitSimHooks.jednotka_v_dostrelu(u, *target))
        zacni_utocit(&u, target);
    return true;
}

bool place_charge(TQVUnit& u) {
    if (get_class(u) != cl_soldier || get_class_type(u) == clt_apeman) {
        make_idle(&u);
        remove_first_task(&u, false);
        return true;
    }
    start_activity(&u, act_place_mine, 0, kPlaceChargePhases);
    u.zavazeni = zavaziceka;
    if (TQVHuman* h = as_human(&u)) h->cil_lezi = true;
    return true;
}

// typanim counts only while act_animate runs, so both must match before the mastodont is taken as
// kneeling.
bool mastodont_standing(const TQVVehicle& m) {
    return !(m.FActivity == act_animate && m.typanim == anim_mastodont_kneeling);
}

// A human at a vehicle it may enter steps into it; a mastodont kneels for it first.
bool enter_vehicle(TQVUnit& u, tukol& t) {
    TQVVehicle* v = as_vehicle(t.cilobj);
    if (!v) return false;
    // The sum is made in 64 bits so that a large tick cannot overflow it. Health of exactly 250 is
    // still too low; 251 will do.
    const bool may = !v->driver && int64_t{v->nastup_vystup} <= int64_t{tick} + nvlimit &&
                     v->health > 250 && unit_can_be_entered_by(v, &u);
    if (!may) {
        remove_first_task(&u, false);
        return true;
    }
    if (!je_vedle(&u, v)) {
        // Being too far away is temporary, so the task is kept, whereas a vehicle that may not be
        // entered drops it above.
        wait_ticks(u, defml.waiting_cannot);
        return true;
    }
    if (Unit_is_mastodont(v) && mastodont_standing(*v)) {
        // A mastodont with a task of its own is not told to kneel, but the human waits for it all
        // the same.
        if (!v->ukol) Mastodont_go_down(*v);
        wait_ticks(u, defml.waiting_cannot);
        return true;
    }
    const int32_t d = urci_smer(u.xs, u.ys, v->xs, v->ys);
    if (d < 0 || d > 5) {
        wait_ticks(u, defml.waiting_cannot);
        return true;
    }
    // Directions are stored from 1 because a plan of 0 means no move: direction 0 becomes 1 and
    // direction 5 becomes 6.
    u.plan = d + 1;
    return true;
}

} // namespace

// True means the task was dealt with, even by a refusal or a wait, not that the work succeeded. Of
// the handlers only enter_vehicle can itself return false, when the target is not a vehicle.
bool arrival_task_work(TQVUnit& unit, tukol& task) {
    switch (task.druh) {
    case ukolochoc:
        return tame(unit, task);
    case ukolRecycle:
        return recycle(unit, task);
    case ukolContaminate:
        return contaminate(unit, task);
    case ukolPlaceTeleportExit:
        return place_teleport_exit(unit, task);
    case ukolDismantle:
        return dismantle(unit, task);
    case ukolPlaceHiddenCamera:
        return place_camera(unit, task);
    case ukolSoporific:
        return soporific(unit, task);
    case ukolplace:
        return place_charge(unit);
    case ukolnastup:
        return enter_vehicle(unit, task);
    default:
        return false;
    }
}

} // namespace kelm
