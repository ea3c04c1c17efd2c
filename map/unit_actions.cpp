// Unit actions: vehicles, charges, sight queries and small moves.
#include "map/unit_actions.h"

#include "core/diag/assertion.h"
#include "map/double_lasers.h"
#include "map/fog_state.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/hex_math.h"
#include "rules/hex_shapes.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cstdlib>

namespace kelm {

namespace {

// The hooks in UnitStateHooks are optional: this wrapper and the two after it do nothing while
// theirs is unset, so callers need no check of their own.
void refresh(TQVUnit& u) {
    if (UnitStateHooks.update_unit_parameters) UnitStateHooks.update_unit_parameters(u);
}
// With add false the unit's view is taken away, with true it is put back. Callers change side,
// driver or position between the two calls, so that what is taken away is what was there before.
void sight(TQVUnit& u, bool add) {
    if (UnitStateHooks.rozhledni_se_correctly) UnitStateHooks.rozhledni_se_correctly(u, add);
}
void recolour(TQVUnit& u) {
    if (UnitStateHooks.recolour) UnitStateHooks.recolour(u);
}

// Zero or less means the step is impossible. A hex off the map and an unset hook both give 0, so
// without the hook nobody finds a place to lie down, fall or get out.
int32_t person_cost(int32_t x, int32_t y, int32_t dir) {
    if (invalid_hex(x, y) || !zkus_jet1_hook) return 0;
    return zkus_jet1_hook(x, y, dir);
}

// A human's charge is its index in specs, with 0 for none, so it must follow each shift of that
// array. With removed 0 an entry was inserted at the front and each index grows by one. Otherwise
// entry removed is gone: for removed = 3, a charge of 5 becomes 4, 3 becomes 0 and 2 stays.
void shift_charges_of_humans(int32_t removed) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVHuman* h = as_human(jednotky[i]);
        if (!h || h->charge <= 0) continue;
        if (removed == 0)
            ++h->charge;
        else if (h->charge == removed)
            h->charge = 0;
        else if (h->charge > removed)
            --h->charge;
    }
}

// Puts the new entry at specs[1] and returns 1, so callers fill in the rest through specs[1].
// Returns 0, with nothing changed, when test_existing finds an entry on the hex.
int32_t insert_charge(int32_t x, int32_t y, int32_t side, int32_t type, bool test_existing) {
    // The shift below writes to nspecs + 1, so a full array must be refused before it.
    if (nspecs >= maxspecs) AssertionFailure("Charges: Out of specs.", __FILE__, __LINE__);
    // The search covers just the unbroken run of negative types at the front and stops at the
    // first other entry.
    if (test_existing)
        for (int32_t j = 1; j <= nspecs && specs[static_cast<size_t>(j)].typ < 0; ++j)
            if (specs[static_cast<size_t>(j)].hx == x && specs[static_cast<size_t>(j)].hy == y)
                return 0;
    // Copying from the back keeps each entry from being overwritten before it has moved up.
    for (int32_t j = nspecs; j >= 1; --j)
        specs[static_cast<size_t>(j) + 1] = specs[static_cast<size_t>(j)];
    ++nspecs;
    tspec& m = specs[1];
    m = tspec{};
    m.hx = x;
    m.hy = y;
    m.typ = static_cast<int8_t>(type);
    // Group 0 sees the marker in every case; the fog group of the placing side is added when both
    // side and group lie in 0..9.
    m.videt[0] = true;
    if (side >= 0 && side <= 9) {
        const int32_t g = side_fog[static_cast<size_t>(side)];
        if (g >= 0 && g <= 9) m.videt[static_cast<size_t>(g)] = true;
    }
    // Hexes and humans both store indices into specs, and both are one too low after the shift.
    renumber_marker_hexes();
    shift_charges_of_humans(0);
    return 1;
}

} // namespace

// Rewrites the index that hexes keep into specs, and must run after entries move. A hex whose spec
// is 0 stays at 0: this updates links and never creates them.
void renumber_marker_hexes() {
    if (!map) return;
    for (int32_t j = 1; j <= nspecs; ++j) {
        const tspec& s = specs[static_cast<size_t>(j)];
        // Hexes hold deposits and teleport exits; a unit's state marker or a charge on the same
        // hex is not the hex's.
        const bool held = s.typ == spec_oil || s.typ == spec_kelmium || s.typ == spec_TeleportExit;
        if (!held || invalid_hex(s.hx, s.hy)) continue;
        thex& h = hexes[s.hy][s.hx];
        if (h.spec != 0) h.spec = static_cast<uint16_t>(j);
    }
}

// Vehicles.

int32_t move_to_free_unit_slot(TQVUnit& u) {
    // The free slot is sought while the unit still holds its old one. The old slot is then cleared
    // only if it really points to this unit, so another unit standing there is not wiped out. Code
    // that keeps unit numbers must take the returned one.
    const int32_t old_number = u.cislo;
    const int32_t n = FindFreeUnitSlot();
    if (old_number > 0 && jednotky[old_number] == &u) jednotky[old_number] = nullptr;
    jednotky[n] = &u;
    u.cislo = static_cast<int16_t>(n);
    if (UnitStateHooks.TransferFace) UnitStateHooks.TransferFace(old_number, n);
    return n;
}

// Hands the vehicle to the human's side. When the sides already match, only the recolouring
// happens; otherwise the vehicle also gets a new unit number, so a number read before this call
// may be stale.
void CaptureVehicle(TQVHuman& h, TQVVehicle& v) {
    if (h.strana != v.strana) {
        jednotky_zmeneny = true;
        v.freemode = true;
        // Both values are overwritten just below but are still needed for the attitude test, the
        // debriefing and the script event.
        const int32_t old_side = v.strana, old_number = v.cislo;
        v.strana = h.strana;
        const int32_t n = move_to_free_unit_slot(v);
        // Experience is given only when the old side regarded the capturer's side as an enemy. The
        // range check guards the index into attitudes.
        if (old_side >= 0 && old_side <= 9 &&
            attitudes[static_cast<size_t>(old_side)][h.strana] == att_enemy &&
            UnitStateHooks.add_experience)
            UnitStateHooks.add_experience(h, 0, exp_capture);
        if (UnitStateHooks.debriefing_event) {
            UnitStateHooks.debriefing_event(old_side, debrief_vehicle_captured);
            UnitStateHooks.debriefing_event(v.strana, debrief_capture_vehicle);
        }
        v.macro = 0;
        reassign_tasks(&v, nullptr, ttaskkinds{});
        destroy_unit_tasks(&v);
        v.SetActivity(0);
        SAIL_event4(ev_script_vehicle_captured, n, old_number, h.cislo, old_side);
        v.Nevhodnost_cile.fill(-1);
        if (h.macro != 0 && UnitStateHooks.Mc_capture) UnitStateHooks.Mc_capture(h.macro, v);
    }
    recolour(v);
}

// Moves a human from the map into the vehicle as its driver; selection, active unit and remaining
// tasks pass to the vehicle.
void enter_vehicle(TQVHuman& h, TQVVehicle& v) {
    selekce_zmeneny = true;
    // Must come before the driver and side change; the matching call with true follows once the
    // vehicle has its new state.
    sight(v, false);
    remove_unit_correctly(&h, true);
    h.placed = false;
    h.jeuvnitr = &v;
    v.driver = &h;
    v.nastup_vystup = 0;
    // The boarding order is fulfilled now. Left in place, it would move to the vehicle with the
    // rest of the list, and the vehicle would be told to board itself.
    if (h.ukol && (h.ukol->druh == ukolnastup || h.ukol->cilobj == &v)) remove_first_task(&h, true);
    CaptureVehicle(h, v);
    reassign_tasks(&h, &v, set_no_reassign_tasks());
    h.plan = 0;
    h.SetActivity(0);
    h.novacinnost = true;
    if (h.selected) v.selected = h.selected;
    if (ActiveUnit == &h)
        ActiveUnit = &v;
    else if (!ActiveUnit && v.selected && unit_is_friend2(&v))
        ActiveUnit = &v;
    refresh(v);
    if (h.RemoteCount > 0 && UnitStateHooks.UpdateRemoteVehicles)
        UnitStateHooks.UpdateRemoteVehicles(h);
    // The vehicle's own tasks have to go before the human's list moves in; in the other order the
    // tasks just handed over would be destroyed.
    destroy_unit_tasks(&v);
    v.ukol = std::move(h.ukol);
    h.ukol = nullptr;
    sight(v, true);
    // A vehicle of another side (a captured one keeps its selection) is selected alone.
    if (v.selected && v.strana != ktery_hrac) {
        if (UnitStateHooks.deselect_all) UnitStateHooks.deselect_all();
        if (UnitStateHooks.SelectUnit) UnitStateHooks.SelectUnit(v);
    }
    SAIL_event2(ev_vehicle_entered, v.cislo, h.cislo);
}

// Unlike enter_vehicle, this does not take the human off the map and does not go through
// CaptureVehicle: the vehicle keeps its number, and no capture experience or event results. The
// human's task list is not moved to the vehicle either.
void enter_vehicle_from_building(TQVHuman& h, TQVVehicle& v) {
    selekce_zmeneny = true;
    sight(v, false);
    h.jeuvnitr = &v;
    v.driver = &h;
    v.nastup_vystup = 0;
    v.strana = h.strana;
    recolour(v);
    reassign_tasks(&h, &v, set_no_reassign_tasks());
    h.plan = 0;
    h.SetActivity(0);
    h.novacinnost = true;
    if (h.selected) v.selected = h.selected;
    if (ActiveUnit == &h)
        ActiveUnit = &v;
    else if (!ActiveUnit && v.selected && unit_is_friend2(&v))
        ActiveUnit = &v;
    refresh(v);
    if (h.RemoteCount > 0 && UnitStateHooks.UpdateRemoteVehicles)
        UnitStateHooks.UpdateRemoteVehicles(h);
    sight(v, true);
    // The selection survives only if the vehicle became the active unit. If another unit is
    // active, a selected human's vehicle ends up unselected.
    if (ActiveUnit != &v) v.selected = 0;
}

// Puts the driver on hex (x, y), which the caller must have found free, for instance with
// zkus_vystoupit; it is not tested here. Does nothing if the human is not in a vehicle.
void leave_vehicle(TQVHuman& h, int32_t x, int32_t y) {
    TQVVehicle* v = as_vehicle(h.jeuvnitr);
    if (!v) return;
    sight(*v, false);
    h.smer = static_cast<uint8_t>(urci_smer(v->xs, v->ys, x, y));
    h.xs = x;
    h.ys = y;
    h.SetActivity(0);
    h.novacinnost = true;
    h.jeuvnitr = nullptr;
    v->driver = nullptr;
    refresh(*v);
    refresh(h);
    // Position, facing and the cleared jeuvnitr are all set by now, so the human is placed in its
    // final state.
    h.placed = true;
    place_unit_correctly(&h, true);
    // The vehicle's first task is dropped as done, and what follows it is shared out below.
    if (v->ukol) remove_first_task(v, true);
    reassign_tasks(v, &h, set_no_reassign_tasks());
    destroy_unit_tasks(&h);
    // If the next task is to push this very human, handing it over unchanged would have the human
    // push itself. Only that task goes to the human, with the vehicle as its target, and the rest
    // stays with the vehicle. A list of leave, push h, move thus becomes push v for the human and
    // move for the vehicle.
    if (v->ukol && (v->ukol->druh == ukolzasetlac || v->ukol->druh == ukoltlac) &&
        v->ukol->cilobj == &h) {
        // This reference keeps the task alive while the vehicle's list lets go of it.
        std::shared_ptr<tukol> push = v->ukol;
        v->ukol = push->dalsi;
        push->dalsi = nullptr;
        push->cilobj = v;
        h.ukol = push;
    } else {
        h.ukol = std::move(v->ukol);
        v->ukol = nullptr;
    }
    h.selected = v->selected;
    v->selected = 0;
    if (ActiveUnit == v) ActiveUnit = &h;
    recolour(*v);
    sight(*v, true);
    SAIL_event2(ev_vehicle_left, v->cislo, h.cislo);
}

// Looks for the cheapest hex to get out on, among six that lie two steps away, each between two
// neighbouring directions. On failure x and y are left untouched.
bool zkus_vystoupit(const TQVVehicle& v, int32_t& x, int32_t& y) {
    // Works as a ceiling too: an exit whose weighted cost reaches 250 is never taken.
    int32_t best = 250;
    bool found = false;
    for (int32_t j = 0; j < 6; ++j) {
        const int32_t s = dir6(v.smer + j), s1 = dir6(s - 1);
        const int32_t cx = v.xs + dxh[static_cast<size_t>(s)] + dxh[static_cast<size_t>(s1)];
        const int32_t cy = v.ys + dyh[static_cast<size_t>(s)] + dyh[static_cast<size_t>(s1)];
        int32_t cost = person_cost(cx, cy, s1);
        if (cost <= 0) continue;
        // The exits at j = 2 and j = 5 are favoured by half, then a small amount depending on the
        // map direction is added. With smer 1 and a cost of 10 everywhere, j = 0 (s = 1) gives 10
        // + 2 = 12, while j = 2 (s = 3) gives 5 + 0 = 5 and wins. On equal costs the earlier j
        // stays.
        if (j == 2 || j == 5) cost /= 2;
        cost += s == 0 ? 3 : (s == 1 || s == 5) ? 2 : s == 3 ? 0 : 1;
        if (cost < best) {
            best = cost;
            x = cx;
            y = cy;
            found = true;
        }
    }
    return found;
}

namespace {
// The vehicle leaves the map with its old parameters and returns with the new ones, so the refresh
// has to stand between removal and placing. An unplaced vehicle is only refreshed.
void replace_vehicle(TQVVehicle& v) {
    info_zmeneno = true;
    ikony_zmeneny = true;
    jednotky_zmeneny = true;
    if (!v.placed) {
        refresh(v);
        return;
    }
    remove_unit_correctly(&v, true);
    refresh(v);
    place_unit_correctly(&v, true);
}
} // namespace

// Only radar-controlled vehicles can be linked. An existing link is cut first and is not restored
// if the new one is refused.
bool LinkVehicleToHuman(TQVVehicle* v, TQVHuman* h) {
    if (!v || !h || v->controler != controler_radar) return false;
    if (v->Remote_driver) UnlinkVehicle(v);
    v->Remote_driver = h;
    // The link is set before the count is asked for, so that the hook can judge the human with
    // this vehicle included. On refusal the link is undone and the count updated again. An unset
    // hook counts as consent.
    const bool ok = !UnitStateHooks.UpdateRemoteCount || UnitStateHooks.UpdateRemoteCount(*h);
    if (!ok) {
        v->Remote_driver = nullptr;
        if (UnitStateHooks.UpdateRemoteCount) UnitStateHooks.UpdateRemoteCount(*h);
    }
    replace_vehicle(*v);
    return ok;
}

bool UnlinkVehicle(TQVVehicle* v) {
    if (!v || v->controler != controler_radar || !v->Remote_driver) return false;
    TQVHuman* d = v->Remote_driver;
    v->Remote_driver = nullptr;
    // Runs after the link is cleared, so the count no longer includes this vehicle.
    if (UnitStateHooks.UpdateRemoteCount) UnitStateHooks.UpdateRemoteCount(*d);
    replace_vehicle(*v);
    return true;
}

void UnlinkVehiclesFromHuman(TQVHuman* h) {
    if (!h) return;
    // Unplaced vehicles are released too, so that none keeps a link to a human that is gone.
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVVehicle* v = as_vehicle(jednotky[i]);
        if (v && v->controler == controler_radar && v->Remote_driver == h) UnlinkVehicle(v);
    }
}

// Charges.

int32_t place_new_mine(int32_t x, int32_t y, int32_t side, int32_t type) {
    return insert_charge(x, y, side, type, true);
}

void poloz_minu(TQVUnit& u) {
    // The new entry is always number 1, and 0 from place_new_mine means that nothing was laid and
    // specs[1] belongs to something else.
    if (place_new_mine(u.xs, u.ys, u.strana, spec_mine)) specs[1].miner = u.cislo;
}

// Existing charges are not tested for, so several can share a hex. The side stored in miner is
// provisional when a human lays the charge: poloz_odpalovanou_minu replaces it with the unit's
// number.
int32_t place_new_remote_mine(int32_t x, int32_t y, int32_t side) {
    const int32_t r = insert_charge(x, y, side, spec_remote_charge, false);
    if (r) specs[1].miner = static_cast<int16_t>(side);
    return r;
}

void poloz_odpalovanou_minu(TQVHuman& h) {
    if (h.charge != 0) AssertionFailure("Charges: Internal error.", __FILE__, __LINE__);
    if (place_new_remote_mine(h.xs, h.ys, h.strana)) {
        // Set only after the insertion, which raises each positive charge by one. Set earlier, it
        // would come out as 2 and point at the wrong entry.
        h.charge = 1;
        specs[1].miner = h.cislo;
    }
}

// Removes entry j, which must exist and have a type below 1, and closes the gap: with five entries
// and j = 2, entries 3 to 5 become 2 to 4 and slot 5 is cleared.
void zrus_minu(int32_t j) {
    if (j < 1 || j > nspecs || specs[static_cast<size_t>(j)].typ >= 1)
        AssertionFailure("Charge: Remove error.", __FILE__, __LINE__);
    for (int32_t k = j; k < nspecs; ++k)
        specs[static_cast<size_t>(k)] = specs[static_cast<size_t>(k) + 1];
    specs[static_cast<size_t>(nspecs)] = tspec{};
    --nspecs;
    renumber_marker_hexes();
    // j is at least 1 here, so it cannot be mistaken for the 0 that stands for an insertion.
    shift_charges_of_humans(j);
}

// Falls, turns and steps.

bool zkus_lehnout(const TQVHuman& h, int32_t& direction) {
    // Straight ahead is preferred, then the directions nearest to it, and the opposite one last.
    // The first free hex wins, whatever its cost; direction is unchanged if there is none.
    for (int32_t off : {0, -1, 1, -2, 2, 3}) {
        const int32_t d = dir6(h.smer + off);
        if (person_cost(h.xs + dxh[static_cast<size_t>(d)], h.ys + dyh[static_cast<size_t>(d)], d) >
            0) {
            direction = d;
            return true;
        }
    }
    return false;
}

// Picks where a falling human ends up: smerpoh gets the direction, or 6 for falling on the spot,
// and the human moves to that hex.
void zvol_smer_padu(TQVHuman& h) {
    int32_t t = 0;
    if (h.povolani <= maxclasses && h.narod <= 3 && h.pohlavi <= 2)
        t = defhumans.classes[h.povolani].fall_dirs[h.narod][h.pohlavi];
    if (t == 6) {
        h.smerpoh = 6;
        return;
    }
    t = dir6(t);
    remove_unit_correctly(&h, true);
    refresh(h);
    // The facing is turned by t for the search and turned back at the end. With smer 1 and t 2 the
    // search starts at 3; if only 4 is free, smerpoh becomes 4 and smer returns to 1.
    h.smer = static_cast<uint8_t>(dir6(h.smer + t));
    // Drawn even when straight ahead turns out free, so each search takes one number from the
    // random stream.
    const int32_t side = rand_cinnosti(2) == 0 ? 1 : -1;
    int32_t fall = 6;
    for (int32_t off : {0, side, -side, 2 * side, -2 * side}) {
        const int32_t d = dir6(h.smer + off);
        if (person_cost(h.xs + dxh[static_cast<size_t>(d)], h.ys + dyh[static_cast<size_t>(d)], d) >
            0) {
            fall = d;
            break;
        }
    }
    // With no free hex the human stays where it is and ends up facing the opposite way.
    if (fall == 6) h.smer = static_cast<uint8_t>(dir6(h.smer + 3));
    h.smerpoh = static_cast<uint8_t>(fall);
    h.smer = static_cast<uint8_t>(dir6(h.smer - t));
    if (fall != 6) {
        h.xs += dxh[static_cast<size_t>(fall)];
        h.ys += dyh[static_cast<size_t>(fall)];
    }
    place_unit_correctly(&h, true);
}

// Returns true only when the unit already faces the other one. Otherwise it starts a turn if the
// unit is idle and returns false, so the caller has to ask again later.
bool Change_direction(TQVUnit& u, const TQVUnit& other, int32_t phases) {
    const int32_t target = urci_smer(u.xs, u.ys, other.xs, other.ys);
    if (target == u.smer) return true;
    if (u.FActivity == 0) {
        // Differences of 1 and 2 turn one way; 3 to 5 turn the other, which includes a target
        // directly behind. From smer 1 to target 5 the value is 4, so left.
        const bool left = (target - u.smer + 6) % 6 > 2;
        int32_t activity = left ? 7 : 8;
        // A tiger gets the activity of a step in the neighbouring direction, numbered direction +
        // 1 as in Unit_go_back.
        if (Unit_is_tiger(&u)) activity = left ? dir6(u.smer - 1) + 1 : dir6(u.smer + 1) + 1;
        u.SetActivity(activity);
        if (UnitStateHooks.priprav_cinnost) UnitStateHooks.priprav_cinnost(u);
        // Written after the hook, so that the caller's phase count stands.
        u.nfazi = phases;
        u.faze = 0;
        u.novacinnost = true;
    }
    return false;
}

void Unit_go_back(TQVUnit& u) {
    remove_unit_correctly(&u, false);
    // The step goes opposite to the facing, which itself does not change: smer 1 gives direction 4
    // and activity 5.
    u.SetActivity(dir6(u.smer + 3) + 1);
    if (UnitStateHooks.priprav_cinnost) UnitStateHooks.priprav_cinnost(u);
    place_unit_correctly(&u, false);
}

namespace {
// This is an activity number, while the constants below are animation numbers; the shared 11 is
// not a link between them.
constexpr int32_t act_mastodont = 11;
constexpr int32_t anim_kneel_down = 11, anim_kneeling = 12, anim_stand_up = 13;

// Going down already counts as kneeling, so a repeated Mastodont_go_down does not restart the
// animation. Standing up does not count, so it can be reversed midway.
bool kneels(const TQVVehicle& m) {
    return m.FActivity == act_mastodont &&
           (m.typanim == anim_kneel_down || m.typanim == anim_kneeling);
}

void mastodont_animation(TQVVehicle& m, int32_t animation) {
    m.SetActivity(act_mastodont);
    m.typanim = animation;
    m.nfazi = UnitStateHooks.anim_nfazi ? UnitStateHooks.anim_nfazi(m, animation) : 1;
    m.faze = 1;
    m.novacinnost = true;
}
} // namespace

void Mastodont_go_down(TQVVehicle& m) {
    if (!kneels(m)) mastodont_animation(m, anim_kneel_down);
}

void Mastodont_go_up(TQVVehicle& m) {
    if (kneels(m)) mastodont_animation(m, anim_stand_up);
}

// Research and sight.

void process_tech_upgrade(int32_t research, int32_t side) {
    bool refresh_kind[4] = {}, sight_kind[4] = {};
    bool cameras = false, lapsers = false;
    const bool known = side_has_tech(side, research);
    for (int32_t n = 1; n <= nupgrades && n <= maxupgrades; ++n) {
        const tdefupgrade& u = defupgrades[static_cast<size_t>(n)];
        for (size_t k = 1; k <= 3; ++k) {
            // A level that leaves the value as it was is skipped only if the side already has the
            // research.
            if (u.tech[k] != research || (u.values[k] == u.values[k - 1] && known)) continue;
            // Indexed like FTyp, from 1 to 3; entry 0 is unused.
            const bool kinds[4] = {false, u.uhp, u.uvp, u.ubp};
            for (size_t kind = 1; kind <= 3; ++kind)
                if (kinds[kind]) {
                    refresh_kind[kind] = true;
                    sight_kind[kind] = sight_kind[kind] || u.los;
                }
            cameras = cameras || n == upgr_HiddenCameraRange;
            lapsers = lapsers || n == upgr_Lapser;
        }
    }
    // Humans first, then vehicles and buildings.
    for (int32_t pass = 0; pass < 2; ++pass)
        for (int32_t i = 1; i <= njednotek; ++i) {
            TQVUnit* u = jednotky[i];
            if (!u || !u->placed || u->strana != side || u->FTyp < 1 || u->FTyp > 3) continue;
            if ((pass == 0) != (u->FTyp == jednclovek) || !refresh_kind[u->FTyp]) continue;
            const TQVHuman* h = as_human(u);
            // A unit whose sight may change leaves the map before its parameters do and returns
            // afterwards. A human inside something gets the new parameters without being moved.
            const bool move = sight_kind[u->FTyp] && !(h && h->jeuvnitr);
            if (move) remove_unit_correctly(u, true);
            if (UnitStateHooks.update_unit_parameters_simple)
                UnitStateHooks.update_unit_parameters_simple(*u);
            if (move) place_unit_correctly(u, true);
        }
    if (cameras && UnitStateHooks.Update_HiddenCameras) UnitStateHooks.Update_HiddenCameras();
    if (lapsers) Update_TimeLapsers();
}

// Sight queries.

bool Unit_is_in_sight(const TQVUnit& u, int32_t x, int32_t y, int32_t extra) {
    const int32_t dx = x - u.xs, dy = y - u.ys;
    // Keeps the offsets inside the rvzd table.
    if (std::abs(dx) > rvzd_range || std::abs(dy) > rvzd_range) return false;
    auto height = [](int32_t hx, int32_t hy) {
        return invalid_hex(hx, hy) ? 0 : static_cast<int32_t>(hexes[hy][hx].vyska2);
    };
    const int64_t reach = (static_cast<int64_t>(u.dohled) + extra) * 86 +
                          24 * std::max(0, height(u.xs, u.ys) - height(x, y)) + 30;
    return reach >= rvzd[dx][dy];
}

// Adds or removes the view of each placed unit that can see the given point, with extra hexes of
// margin. A given unit supplies the point itself and is left out.
void Look_units_in_sight(TQVUnit* unit, int32_t x, int32_t y, bool add, int32_t extra) {
    if (unit) {
        x = unit->xs;
        y = unit->ys;
    }
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || u == unit || !u->placed || u->dohled <= 0) continue;
        if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) continue;
        if (vzdalenost(u->xs, u->ys, x, y) >= extra + 30 || !Unit_is_in_sight(*u, x, y, extra))
            continue;
        // For a building exactly one of the two calls gets true: the placing when adding, the
        // removal when taking away.
        if (u->FTyp == jednbudova) {
            remove_unit(u, !add);
            place_unit(u, add);
        } else {
            sight(*u, add);
        }
    }
}

// Considers humans on the map less than 20 hexes away. On equal distance the lower unit number
// wins, and nullptr means nobody sees the hex.
TQVHuman* Get_nearest_human_in_sight(int32_t x, int32_t y, int32_t side) {
    TQVHuman* best = nullptr;
    int32_t best_d = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVHuman* h = as_human(jednotky[i]);
        if (!h || !h->placed || h->strana != side || h->dohled <= 0 || h->jeuvnitr) continue;
        const int32_t d = vzdalenost(h->xs, h->ys, x, y);
        if (d >= 20 || !Unit_is_in_sight(*h, x, y, 0)) continue;
        if (!best || d < best_d) {
            best = h;
            best_d = d;
        }
    }
    return best;
}

void Look_for_kelmite(int32_t side) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVHuman* h = as_human(jednotky[i]);
        if (!h || !h->placed || h->povolani != cl_scientist || h->jeuvnitr) continue;
        // A side of 0 or less takes the scientists of every side.
        if (side > 0 && h->strana != side) continue;
        sight(*h, false);
        sight(*h, true);
    }
}

void SetSortNumber(TQVUnit& u) {
    u.SortNumber = tick;
    // A higher dulezitost gives a lower number: at tick 1000, a value of 50 yields 950.
    if (const TQVHuman* h = as_human(&u)) u.SortNumber -= h->dulezitost;
}

bool Unit_is_visible(const TQVUnit* u) {
    if (!u) return false;
    // Tested first, so an invisible unit of another side stays hidden even with the fog off or for
    // a spectator.
    if (Unit_is_invisible(u) && u->strana != ktery_hrac) return false;
    const int32_t g = viewing_fog_group();
    return u->strana == ktery_hrac ||
           (g >= 0 && g <= 9 && u->kdokolikvidi[static_cast<size_t>(g)] > 0) || druh_fogu == 0 ||
           ktery_hrac == SpectatorSide;
}

bool PassableExitFromWorkshop(int32_t x, int32_t y, int32_t sm) {
    if (sm < 0 || sm > 5) return false;
    const auto s = static_cast<size_t>(sm);
    const int32_t ex = x - 5 * rotx[s][2], ey = y - 5 * roty[s][2];
    if (invalid_hex(ex, ey)) return false;
    // Here an unset hook means no exit, unlike the hooks that are simply skipped.
    if (!UnitStateHooks.narocnost_hexu_pro_auto ||
        UnitStateHooks.narocnost_hexu_pro_auto(ex, ey, 6, 1) == 0)
        return false;
    // The surroundings must lie on the map and be free of buildings; other units there do not
    // block the exit.
    for (size_t j = 0; j <= 6; ++j) {
        const int32_t nx = ex + dxh[j], ny = ey + dyh[j];
        if (invalid_hex(nx, ny)) return false;
        const TQVUnit* o = hexes[ny][nx].jedn;
        if (o && o->FTyp == jednbudova) return false;
    }
    return true;
}

} // namespace kelm
