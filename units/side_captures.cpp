// Buildings and vehicles taken over by another side (see side_captures.h).
#include "units/side_captures.h"

#include "map/bases.h"
#include "map/experience.h"
#include "map/extensions.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/unit_sim_calls.h"

namespace kelm {

namespace {

// Completes a capture or a hack by handing the target over to the acting unit's side.
// complete_capture_activity picks the routine by activity number; the routine takes its target
// from cilcinnosti and leaves without a change when the target no longer qualifies. A target that
// changes side is taken off the map, given its new strana and parameters, and placed again.
// Experience, script events and debriefing follow, and they need both sides, so the old one is
// saved before the change.
constexpr int32_t ex_BuildingCaptured = 8, ex_VehicleCaptured = 9;
constexpr int32_t hint_vehicle_captured = 452;

// The table is directed: how one side regards another may differ from the reverse. A side outside
// 0..9 gives 0 instead of reading past the table.
uint8_t attitude(int32_t of, int32_t towards) {
    if (of < 0 || of > 9 || towards < 0 || towards > 9) return 0;
    return attitudes[static_cast<size_t>(of)][static_cast<size_t>(towards)];
}

// The hooks of these three helpers may be unbound; the step is then left out.
void recolour(TQVUnit& u) {
    if (UnitStateHooks.recolour) UnitStateHooks.recolour(u);
}
void recompute_all_power() {
    if (UnitStateHooks.resolve_power) UnitStateHooks.resolve_power();
}
void debriefing(int32_t side, int32_t event) {
    if (UnitStateHooks.debriefing_event) UnitStateHooks.debriefing_event(side, event);
}

// A depot, warehouse or fort, whose base goes with it.
bool is_main_building(int32_t kind) {
    return kind == bud_depot || kind == bud_warehouse || kind == bud_fort;
}

// An occupied building can't be taken, nor one that belongs to a base unless it is the base's main
// building. The other buildings become open to capture once they have lost their base. A capturer
// with 50 phases passes, one with 51 does not.
bool may_be_captured(const TQVUnit& capturer, const TQVBuilding* b) {
    if (!b || b->strana == capturer.strana || b->nuvnitr != 0) return false;
    if (b->base != 0 && !is_main_building(get_kind(b->druh))) return false;
    return capturer.nfazi <= 50;
}

// The building off the map and back on it as the new side's, its base and extensions along.
void change_building_side(TQVBuilding& b, int32_t side) {
    // The removal must run while strana still names the old side and the placing after it names
    // the new one, so that each acts for the side holding the building at that moment.
    remove_unit(&b, true);
    b.strana = static_cast<uint8_t>(side);
    // A main building hands its base over and the base's other buildings lose it; any other
    // building just loses its base.
    base_building_changed_side(b);
    if (get_kind(b.druh) == bud_factory)
        for (int32_t j = 1; j <= maxext; ++j)
            if (TQVBuilding* e = b.exts[static_cast<size_t>(j)]) {
                // Linked extensions change owner in place, without leaving the map; slots count
                // from 1 and may be empty.
                e->strana = static_cast<uint8_t>(side);
                recolour(*e);
            }
    destroy_unit_tasks(&b);
    b.transport = nullptr;
    sim::update_parameters(b);
    place_unit(&b, true);
    recolour(b);
    zarad_volne_budovy();
    update_extensions(side);
    recompute_all_power();
}

// The local player's selection follows the vehicle: lost with it, or made active on gaining it.
void follow_selection(TQVVehicle& v, int32_t old_side) {
    // Runs after the vehicle's strana has changed, hence the separate old_side. With ktery_hrac 2,
    // a selected vehicle going from 2 to 3 is lost, and one going from 3 to 2 becomes ActiveUnit;
    // between 3 and 4 nothing happens.
    if (!v.selected) return;
    if (old_side == ktery_hrac) {
        if (UnitStateHooks.selection_lost) {
            UnitStateHooks.selection_lost(v);
        } else {
            // With no hook bound the selection is dropped here, so ActiveUnit does not keep
            // pointing at another side's vehicle.
            v.selected = 0;
            if (ActiveUnit == &v) ActiveUnit = nullptr;
        }
        selekce_zmeneny = true;
    } else if (v.strana == ktery_hrac) {
        ActiveUnit = &v;
        selekce_zmeneny = true;
    }
}

} // namespace

void complete_building_capture(TQVUnit& u) {
    TQVBuilding* b = as_building(u.cilcinnosti);
    if (!may_be_captured(u, b)) return;
    // Only an entering task aimed at this very building is finished by the capture; any other
    // first task stays.
    if (u.ukol && u.ukol->druh == ukolvlez && u.ukol->cilobj == b) remove_first_task(&u, false);
    const int32_t old_side = b->strana, new_side = u.strana;
    const int32_t kind = get_kind(b->druh);
    update_extensions(old_side);
    // An extension still linked to its factory stays with the factory's side.
    if (!(is_extension_kind(kind) && b->exts[1])) change_building_side(*b, new_side);
    // What counts is how the old owner regarded the capturer, not the reverse. Taking a building
    // from a side that was no enemy earns nothing.
    if (attitude(old_side, new_side) == att_enemy)
        give_capturing_building_experience(as_human(&u), is_main_building(kind) ? 5000 : 1000);
    sim::event(ev_script_building_captured, {b->cislo, old_side, u.cislo});
    sim::exclamation(at_Order_completed, u, ex_BuildingCaptured, 0, false);
    debriefing(old_side, debrief_building_captured);
    debriefing(new_side, debrief_capture_building);
    b->Nevhodnost_cile.fill(-1);
    b->suspend = 0;
    // A captured workshop, factory or lab drops what it was making for the old side.
    if ((makes_vehicles(kind) || is_lab_kind(kind)) && UnitSimHooks.pridej_dalsi_ukol)
        UnitSimHooks.pridej_dalsi_ukol(*b, ukolcancel, b->xs, b->ys, nullptr, false);
    reassign_tasks(b, nullptr, ttaskkinds{});
    u.cilcinnosti = nullptr;
    jednotky_zmeneny = true;
}

void complete_vehicle_hack(TQVUnit& hacker) {
    TQVVehicle* v = as_vehicle(hacker.cilcinnosti);
    if (!v || v->strana == hacker.strana) return;
    jednotky_zmeneny = true;
    // The number is saved as well as the side, because the move to another slot below gives the
    // vehicle a new one; the script event reports both.
    const int32_t old_side = v->strana, old_number = v->cislo, new_side = hacker.strana;
    remove_unit(v, true);
    v->strana = static_cast<uint8_t>(new_side);
    v->freemode = true;
    v->zavazeni = zavazivolny;
    const int32_t n = move_to_free_unit_slot(*v);
    recolour(*v);
    sim::update_parameters(*v);
    place_unit(v, true);
    follow_selection(*v, old_side);
    destroy_unit_tasks(v);
    sim::hint(new_side, hint_vehicle_captured, 3000);
    if (hacker.ukol && hacker.ukol->druh == ukolHack) remove_first_task(&hacker, false);
    // Cleared before Mc_capture receives the vehicle, so a macro the hook gives it is not wiped.
    v->macro = 0;
    v->SetActivity(act_none);
    v->faze = 0;
    v->novacinnost = true;
    sim::event(ev_script_vehicle_captured, {n, old_number, hacker.cislo, old_side});
    if (hacker.macro != 0 && UnitStateHooks.Mc_capture) UnitStateHooks.Mc_capture(hacker.macro, *v);
    sim::exclamation(at_Order_completed, hacker, ex_VehicleCaptured, 0, false);
    give_hack_vehicle_experience(as_human(&hacker), 1000);
    debriefing(old_side, debrief_vehicle_captured);
    debriefing(new_side, debrief_capture_vehicle);
    v->Nevhodnost_cile.fill(-1);
    reassign_tasks(v, nullptr, ttaskkinds{});
    // Friendship must hold both ways: if side 2 hacks a vehicle of side 3 and each regards the
    // other as a friend, MikroParams[2].Computers grows by one. The range check guards the index,
    // since attitude accepts any side number.
    if (attitude(old_side, new_side) == att_friend && attitude(new_side, old_side) == att_friend &&
        new_side >= 0 && new_side <= 9)
        ++MikroParams[static_cast<size_t>(new_side)].Computers;
}

bool complete_capture_activity(TQVUnit& unit, int32_t activity) {
    if (activity == act_capture) complete_building_capture(unit);
    if (activity == act_hack) complete_vehicle_hack(unit);
    return false;
}

} // namespace kelm
