// Activity begin and end hexes (see activity_ends.h).
#include "units/activity_ends.h"

#include "map/map_geometry.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "units/activity_codes.h"
#include "units/attacks.h"

namespace kelm {

namespace {

// Works out on which hex and in which direction a unit's activity begins and ends, and stores this
// in the unit. Humans and vehicles have their own rules; both start from "begins and ends where
// the unit stands" and change only what the activity moves. The answer rests on the unit's present
// position and direction, so it fits an activity that has just begun. fix_new_activity_ends
// therefore goes through the unit table for placed units with novacinnost set.
TActivityEnds human_ends(const TQVHuman& h) {
    // A human inside another unit is taken to be on that unit's hex.
    const int32_t px = h.jeuvnitr ? h.jeuvnitr->xs : h.xs;
    const int32_t py = h.jeuvnitr ? h.jeuvnitr->ys : h.ys;
    const int32_t s = h.smer % 6;
    TActivityEnds e{px, py, s, px, py, s, true};
    switch (h.FActivity) {
    case act_forward:
    case act_push_vehicle:
        hex_step(e.ex, e.ey, s);
        break;
    case act_forward_left:
    case act_forward_right:
    case act_back_right:
    case act_back:
    case act_back_left: {
        // Indexed by the activity code; entries 0 and 2 are not used here. Facing 4,
        // act_back_right (4) gives (4 + 2) % 6 = 0: the human steps in direction 0 and ends facing
        // it.
        static constexpr int32_t turn[7] = {0, 5, 0, 1, 2, 3, 4};
        e.es = (s + turn[h.FActivity]) % 6;
        hex_step(e.ex, e.ey, e.es);
        break;
    }
    case act_left:
    case act_attack_left:
        // Adding 5 is one direction back without going negative: 0 becomes 5.
        e.es = (s + 5) % 6;
        break;
    case act_right:
    case act_attack_right:
        e.es = (s + 1) % 6;
        break;
    case act_up:
        hex_step(e.ex, e.ey, h.smerpoh % 6);
        break;
    case act_down:
        // A human lying down already stands on its end hex, so the beginning lies one step against
        // smerpoh: for smerpoh 1, in direction 4.
        hex_step(e.bx, e.by, (h.smerpoh + 3) % 6);
        break;
    case act_none:
    case act_wait:
    case act_animate:
    case act_materialize:
    case act_change_class:
    case act_attack:
    case act_place_mine:
    case act_wait_for_construction:
    case act_lookaround:
    case act_animate_custom:
        break;
    default:
        // Work is done on the spot, so the default ends are right for it; other codes are marked
        // unknown.
        e.known = is_human_work_activity(h.FActivity);
        break;
    }
    return e;
}

TActivityEnds vehicle_ends(const TQVVehicle& v) {
    const int32_t s = v.smer % 6;
    TActivityEnds e{v.xs, v.ys, s, v.xs, v.ys, s, true};
    switch (v.FActivity) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // A vehicle's next hex and direction are already held in the unit, so they are copied, not
        // derived from the step code.
        e.ex = v.dalsix;
        e.ey = v.dalsiy;
        e.es = v.dalsismer;
        break;
    case act_left:
        e.es = (s + 5) % 6;
        break;
    case act_right:
        e.es = (s + 1) % 6;
        break;
    case act_animate:
    case act_animate_custom:
        if (v.typ_vozidla != 3) {
            e.ex = v.dalsix;
            e.ey = v.dalsiy;
            e.es = v.dalsismer;
        }
        break;
    case act_factory_leave:
        // A saved game does not carry where the exit began: the vehicle's own hex stands in.
        if (v.b_hx > 0 && v.b_hy > 0 && !invalid_hex(v.b_hx, v.b_hy)) {
            e.bx = v.b_hx;
            e.by = v.b_hy;
        }
        break;
    case act_bulldozer_forward:
        hex_step(e.ex, e.ey, s);
        break;
    case act_bulldozer_backwards:
        // The vehicle's own hex does not change during the push: the way out ends one hex ahead,
        // and the way back begins there.
        hex_step(e.bx, e.by, s);
        break;
    case act_enter_factory:
        // The end is read from the same fields that fix_activity_ends writes, so repeating the
        // call keeps it. Zero or a hex off the map leaves the vehicle's own hex.
        if (v.e_hx > 0 && v.e_hy > 0 && !invalid_hex(v.e_hx, v.e_hy)) {
            e.ex = v.e_hx;
            e.ey = v.e_hy;
        }
        break;
    case act_none:
    case act_wait:
    case act_fly_up:
    case act_fly_down:
    case act_help_build:
    case act_repair_building:
    case act_materialize:
    case act_attack:
    case act_shift_unit:
    case act_teleport_unit:
    case act_wait_for_construction:
    case act_kelmite_rocket_ignition:
    case act_behemoth_power_up:
    case act_unplaced:
    case act_change_tracks:
        break;
    default:
        e.known = false;
        break;
    }
    return e;
}

} // namespace

bool is_human_work_activity(int32_t activity) {
    switch (activity) {
    case act_heal:
    case act_repair_vehicle:
    case act_help_build:
    case act_repair_building:
    case act_tame:
    case act_capture:
    case act_make_invisible:
    case act_invisible:
    case act_hack:
    case act_shift_unit:
    case act_teleport_unit:
    case act_contaminate:
    case act_dismantle:
        return true;
    default:
        return false;
    }
}

TActivityEnds activity_ends(const TQVUnit& unit) {
    if (const TQVHuman* h = as_human(&unit)) return human_ends(*h);
    if (const TQVVehicle* v = as_vehicle(&unit)) return vehicle_ends(*v);
    // Units of other types get their own hex for both ends, marked as not known.
    return TActivityEnds{unit.xs, unit.ys, unit.smer % 6, unit.xs, unit.ys, unit.smer % 6, false};
}

// The ends are stored even when they are not known; the fields then hold the values the case
// started from.
void fix_activity_ends(TQVUnit& unit) {
    const TActivityEnds e = activity_ends(unit);
    unit.b_hx = static_cast<int16_t>(e.bx);
    unit.b_hy = static_cast<int16_t>(e.by);
    unit.b_s = static_cast<uint8_t>(e.bs);
    unit.e_hx = static_cast<int16_t>(e.ex);
    unit.e_hy = static_cast<int16_t>(e.ey);
    unit.e_s = static_cast<uint8_t>(e.es);
}

void fix_new_activity_ends() {
    // Unit numbers run from 1 to njednotek inclusive, and empty entries are skipped. novacinnost
    // is only read here, not cleared.
    for (int32_t n = 1; n <= njednotek; ++n) {
        prefetch_unit_line(n + kUnitLinesAhead);
        TQVUnit* u = jednotky[static_cast<size_t>(n)];
        if (u && u->placed && u->novacinnost && (as_human(u) || as_vehicle(u)))
            fix_activity_ends(*u);
    }
}

} // namespace kelm
