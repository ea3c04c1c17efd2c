// The phase steps and completions of the activities.
#include "units/activities.h"

#include "core/diag/assertion.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/vehicle_rules.h"
#include "units/activity_codes.h"
#include "units/building_work.h"
#include "units/step_preparation.h"
#include "units/unit_sim_calls.h"
#include "units/unit_tick.h"
#include "units/work_activities.h"

#include <algorithm>
#include <optional>

namespace kelm {

namespace {

// Runs each unit's activity phase by phase and decides what follows when it is over. krok_cinnosti
// chooses the phase code by FActivity; this counts faze and, at set phases, moves, turns or
// replaces the unit. dokonci_cinnost either starts a follow-up activity and returns or ends in
// make_idle. Where a position or size changes, the unit is taken off the map before the change and
// placed again after it. Hooks are tested before each call, so a hook that is not set skips its
// part of the work.
bool is_hover(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->typ_pohybu == pohyb_vznasedlo;
}

void trample(TQVUnit* u) {
    if (UnitSimHooks.slapni_na_travu) UnitSimHooks.slapni_na_travu(*u);
}

// A one- or two-hex body past half its step moves onto the next hex.
void move_to_next_hex(TQVUnit* u) {
    // A human's sight at the next hex goes out and back in unchanged: between the two, only its
    // own hexes empty and the grass under it is trodden (no height, water, obstacle or building
    // changes). A vehicle's trampling can crush what sight reads, so it walks again.
    std::optional<TSightRepeat> repeat;
    if (u->FTyp == jednclovek) repeat.emplace(*u, u->dalsix, u->dalsiy);
    // Removal must come first, while nadvou, xs and ys still describe the hexes the unit holds;
    // placing then works from the new hex with nadvou cleared.
    remove_unit_correctly(u, true);
    u->nadvou = false;
    u->xs = u->dalsix;
    u->ys = u->dalsiy;
    u->smer = u->dalsismer;
    if (u->odhrace) {
        u->domovx = u->xs;
        u->domovy = u->ys;
    }
    trample(u);
    place_unit_correctly(u, true);
}

// Order matters here: the phase is counted first, then boarding may end the function early, then
// the body changes hex, and only then does a vehicle's turret turn.
void step_phase(TQVUnit* u) {
    u->zavazeni = zavazijede;
    ++u->faze;
    TQVUnit* pusher =
        as_vehicle(u) && UnitSimHooks.vozidlo_tlaceno ? UnitSimHooks.vozidlo_tlaceno(*u) : nullptr;
    // The pusher takes over both counters, so it passes the middle of its step in the same tick as
    // the vehicle it pushes and can change hex right after it.
    if (pusher) {
        pusher->faze = u->faze;
        pusher->nfazi = u->nfazi;
    }
    TQVHuman* h = as_human(u);
    // Boarding is tried at exactly one phase, the last but one, and only into a vehicle without a
    // driver. The bounds test has to stay ahead of the hexes lookup.
    if (h && u->faze == u->nfazi - 1 && map && !invalid_hex(u->dalsix, u->dalsiy)) {
        TQVVehicle* v = as_vehicle(hexes[u->dalsiy][u->dalsix].jedn);
        if (v && !v->driver && UnitSimHooks.enter_vehicle) {
            UnitSimHooks.enter_vehicle(*h, *v);
            sim::exclamation(at_Order_completed, *h, /*ex_EnteringVehicle*/ 15, 0, false);
            if (h->odhrace) {
                // A home with domovx -1 is a vehicle, not a hex: domovy then holds the vehicle's
                // number.
                h->domovx = -1;
                h->domovy = v->cislo;
            }
            return;
        }
    }
    // With nfazi 10 the limit is 11 / 2 = 5, so the hex changes at phase 6. move_to_next_hex
    // clears nadvou, which keeps this from happening again in the same step.
    if (u->nadvou && u->faze > (u->nfazi + 1) / 2) {
        move_to_next_hex(u);
        if (pusher && pusher->nadvou) move_to_next_hex(pusher);
        if (u->FActivity == act_forward && Unit_is_Behemoth(u) &&
            UnitSimHooks.destroy_environment_under)
            UnitSimHooks.destroy_environment_under(*u);
    }
    TQVVehicle* v = as_vehicle(u);
    if (!v) return;
    const auto rotation = static_cast<TRotateType>(v->druh_otaceni);
    const bool free_turret = rotation == rotatetype_free || rotation == rotatetype_free_gyro ||
                             rotation == rotatetype_rotate;
    const int32_t a = v->FActivity;
    if (!free_turret || v->strileni != 0 || v->nfazi <= 0) return;
    if (a != 1 && a != 3 && a != 4 && a != 6) return;
    // Lets the turret turn only when the step enters a new sixth. With nfazi 12, phase 1 gives 0
    // and 0 and returns, phase 2 gives 1 and 0 and turns. A step of at least 6 phases thus turns
    // it 6 notches of 36, one hex direction.
    if ((v->faze * 6) / v->nfazi == ((v->faze - 1) * 6) / v->nfazi) return;
    const int32_t turn = (a == 1 || a == 4) ? -1 : 1;
    // The remainder of a negative number is negative in C++, so 36 is added before the second one:
    // from notch 0, a turn of -1 gives 35.
    v->zbran_smer = static_cast<int8_t>(((v->zbran_smer + turn) % 36 + 36) % 36);
}

void turn_phase(TQVUnit* u) {
    u->zavazeni = zavazijede;
    ++u->faze;
    const int32_t a = u->FActivity;
    // A behemoth that is not firing turns its weapon one notch every sixth phase. The target
    // direction is set to the same notch, so the two stay equal.
    if (TQVVehicle* v = Unit_is_Behemoth(u) ? as_vehicle(u) : nullptr;
        v && u->strileni == 0 && u->faze % 6 == 0) {
        const int32_t turn = (a == act_left || a == act_attack_left) ? -1 : 1;
        v->zbran_smer = static_cast<int8_t>(((v->zbran_smer + turn) % 36 + 36) % 36);
        v->zbran_cilsmer = v->zbran_smer;
    }
    // The body takes its new direction in one go once more than half the phases are done: with
    // nfazi 10 at phase 6. The grass is trodden only when the direction really changes.
    if (u->nfazi > 0 && u->faze * 2 > u->nfazi && u->smer != u->smerpoh) {
        u->smer = u->smerpoh % 6;
        trample(u);
    }
    // A turn that runs past its last phase ends here without dokonci_cinnost. With nfazi 0 the
    // test above is skipped, and the first phase sets the direction and makes the unit idle.
    if (u->faze > u->nfazi) {
        u->smer = u->smerpoh % 6;
        make_idle(u);
    }
}

void stand_up_phase(TQVUnit* u) {
    ++u->faze;
    TQVHuman* h = as_human(u);
    if (u->faze != u->nfazi || !h) return;
    // The lying body must leave the map before velikost and plizi change, since they describe what
    // it is while it lies there. The parameters are then updated for the standing size before it
    // is placed again.
    remove_unit_correctly(h, true);
    h->velikost = velikost1;
    h->plizi = false;
    const int32_t d = h->smerpoh % 6;
    const int32_t nx = h->xs + dxh[d], ny = h->ys + dyh[d];
    // The human rises one hex further on in direction smerpoh; at the map's edge it rises where it
    // is.
    if (!invalid_hex(nx, ny)) {
        h->xs = nx;
        h->ys = ny;
    }
    if (h->odhrace) {
        h->domovx = h->xs;
        h->domovy = h->ys;
    }
    sim::update_parameters(*h);
    place_unit_correctly(h, true);
}

// A space shift or a teleport jumps halfway through: the unit leaves the map and its drawing and
// is placed on the target hex, facing the target direction, which becomes its home. A target off
// the map (a damaged save) leaves it where it stands.
void jump_phase(TQVUnit* u) {
    ++u->faze;
    // The equality makes the jump happen once, with nfazi 10 at phase 5. With an invalid target
    // the phases still count on, so the activity runs out as usual.
    if (u->faze != u->nfazi / 2 || invalid_hex(u->cincilx, u->cincily)) return;
    remove_unit_correctly(u, true);
    if (UnitStateHooks.obj_draw_jednotka_opustila_mapu)
        UnitStateHooks.obj_draw_jednotka_opustila_mapu(*u);
    u->xs = u->cincilx;
    u->ys = u->cincily;
    // The double remainder brings any cinparam into 0..5, negative ones too: -1 becomes 5.
    u->smer = static_cast<uint8_t>(((u->cinparam % 6) + 6) % 6);
    u->domovx = u->xs;
    u->domovy = u->ys;
    u->nadvou = false;
    // Weapon directions count 36 notches to a full turn and body directions 6, so direction 5 is
    // notch 30, straight ahead.
    if (as_vehicle(u)) u->zbran_smer = static_cast<int8_t>(6 * u->smer);
    place_unit_correctly(u, true);
}

// A finished behemoth site gives way to the behemoth: the site leaves the map (it is freed when
// its tick ends) and the behemoth stands up on its hex, facing its way, and powers up.
void place_behemoth_phase(TQVUnit* u) {
    // Copied before the site is destroyed, because CreateBehemoth needs them afterwards.
    const int32_t x = u->xs, y = u->ys, direction = u->smer, side = u->strana;
    if (u->placed) remove_unit_extra_correctly(u, true);
    u->placed = false;
    sim::destroy(*u);
    TQVVehicle* b = CreateBehemoth(x, y, direction, side);
    if (!b) return;
    sim::event(44, {b->cislo});
    start_activity(b, act_behemoth_power_up, 1, 35);
}

// Armouries, barracks, breastworks and forts, and bunkers with power, train their idle
// occupants, each once in 25 phases at its own moment.
void train_occupants(TQVBuilding* b) {
    const int32_t kind = get_kind(b->druh);
    const bool trains =
        kind == 4 || kind == 5 || kind == 31 || kind == 35 ||
        (kind == 32 && UnitSimHooks.base_has_power && UnitSimHooks.base_has_power(b->base));
    if (!trains) return;
    // Places inside count from 1. The second limit keeps the index within maxuvnitr even if
    // nuvnitr is larger, and empty places are skipped.
    for (int32_t i = 1; i <= b->nuvnitr && i <= maxuvnitr; ++i) {
        TQVUnit* o = b->uvnitr[i];
        if (!o) continue;
        KELM_ASSERT(as_human(o));
        // The building's faze serves as the clock and the occupant's number shifts its moment: at
        // faze 18 the occupant numbered 7 trains (25 % 25 = 0), while number 8 had its turn at
        // faze 17.
        if (o->FActivity == act_none && (b->faze + o->cislo) % 25 == 0 && UnitSimHooks.work_result)
            UnitSimHooks.work_result(TWorkResult::training, *o, b);
    }
}

void idle_phase(TQVUnit* u) {
    // Nothing in this function ends or wraps the count, so for a building it is a running clock,
    // which train_occupants reads.
    ++u->faze;
    if (TQVBuilding* b = as_building(u)) {
        u->zavazeni = zavazipevny;
        train_occupants(b);
        start_idle_mine(*b);
        if (UnitSimHooks.work_phase_step) UnitSimHooks.work_phase_step(*u, act_none);
        return;
    }
    u->zavazeni = (u->freemode && sim::ready(*u)) ? zavazivolny : zavazipevny;
}

// Completion of animation 11 (a mastodont going down) and 12 (kneeling).
bool complete_animation(TQVUnit* u) {
    if (u->typanim == 11) {
        start_activity(u, act_animate, 0, 20);
        u->typanim = 12;
        return true;
    }
    TQVVehicle* v = as_vehicle(u);
    if (u->typanim != 12 || !v) return false;
    // An order to get off lets the rider down first; any task or a rider makes it stand up, and
    // an idle one mostly kneels on.
    if (v->ukol && v->ukol->druh == ukolvystup && UnitSimHooks.Vystup_z_vozidla)
        UnitSimHooks.Vystup_z_vozidla(*v);
    // The draw stands last, so a mastodont with a task or a rider takes no number from the random
    // stream. Moving it forward would shift the later draws. If the draw runs from 0 to 999, 980
    // of 1000 values keep it kneeling.
    if (!v->ukol && !v->driver && rand_cinnosti(1000) > 19) {
        start_activity(v, act_animate, 1, v->nfazi);
        v->typanim = 12;
        return true;
    }
    Mastodont_go_up(*v);
    return true;
}

// Only humans and vehicles on the six adjacent hexes count. Buildings, nature's units and hexes
// off the map are passed over before is_enemy is asked.
bool neighbour_unfriendly(const TQVUnit* u) {
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t x = u->xs + dxh[d], y = u->ys + dyh[d];
        if (invalid_hex(x, y)) continue;
        const TQVUnit* o = hexes[y][x].jedn;
        if (!o || o == u || o->narod == nat_nature) continue;
        if ((o->FTyp == jednclovek || o->FTyp == jednvozidlo) && o->strana != u->strana &&
            sim::is_enemy(*u, *o))
            return true;
    }
    return false;
}

} // namespace

// Setting novacinnost matters as much as the code itself: fix_new_activity_ends recomputes the
// begin and end hexes only of units that have it set.
void start_activity(TQVUnit* u, int32_t activity, int32_t faze, int32_t nfazi) {
    u->SetActivity(activity);
    u->faze = faze;
    u->nfazi = nfazi;
    u->novacinnost = true;
}

void make_idle(TQVUnit* u) {
    u->SetActivity(act_none);
    u->faze = 0;
    u->novacinnost = true;
    u->zavazeni = (u->freemode && !as_building(u) && sim::ready(*u)) ? zavazivolny : zavazipevny;
}

void dokonci_cinnost(TQVUnit* u) {
    // Kept in a local because the branches below may change FActivity, while the later tests still
    // need the code that has finished.
    const int32_t a = u->FActivity;
    if (a == act_eon) {
        // Taken off the map with the old parameters and put back with the new ones, so that
        // removal matches what was placed.
        remove_unit_extra_correctly(u, false);
        sim::update_parameters(*u);
        place_unit_extra_correctly(u, false);
    }
    // Tigers and prakuns run: their running state Bezi shortens their steps.
    if (TQVHuman* h = as_human(u); h && a >= act_forward_left && a <= act_forward_right &&
                                   (Unit_is_tiger(h) || Unit_is_prakun(h)) && h->Bezi == 2)
        h->Bezi = 0;
    // For a hovercraft stav2 becomes 1 after any step as well as after flying up, and returns to 0
    // only after flying down.
    if (is_hover(u)) {
        if ((a >= 1 && a <= 6) || a == act_fly_up) u->stav2 = 1;
        if (a == act_fly_down) u->stav2 = 0;
    }
    switch (a) {
    case act_animate:
        if (complete_animation(u)) return;
        break;
    case act_materialize:
        if (as_human(u) || as_vehicle(u))
            sim::exclamation(at_others, *u, /*ex_upon_arrival*/ 35, 0, false);
        if (TQVHuman* witness = Get_nearest_human_in_sight(u->xs, u->ys, u->strana))
            sim::exclamation(at_discovery, *witness, ex_new_character, 0, false);
        break;
    case act_change_class:
        if (TQVHuman* h = as_human(u)) rekvalifikuj(*h, h->cimbude);
        break;
    case act_attack_left:
    case act_attack_right:
        // The turn is closed before the attack starts, so zacni_utocit finds an idle unit. Without
        // a target the unit just goes idle.
        if (u->cilcinnosti) {
            make_idle(u);
            zacni_utocit(u, u->cilcinnosti);
            return;
        }
        break;
    case act_bulldozer_forward: {
        // Driving back lasts as long as the weapon's aiming time. A weapon number outside the
        // table, 0 included, gives one phase.
        const int32_t w = unit_weapon(*u);
        const int32_t aim = w >= 1 && w < static_cast<int32_t>(defvehicles.weapons.size())
                                ? defvehicles.weapons[w].attack.aiming_time
                                : 1;
        start_activity(u, act_bulldozer_backwards, 1, aim);
        return;
    }
    case act_make_invisible:
        if (sim::ready(*u)) {
            start_activity(u, act_invisible, 0, 10);
            return;
        }
        break;
    case act_invisible: {
        // Invisibility is renewed in runs of 10 phases, and the conditions are tested here only
        // between runs: an enemy that steps next to the unit at phase 3 ends it when the run is
        // over.
        if (!u->ukol && sim::ready(*u) && !neighbour_unfriendly(u)) {
            start_activity(u, act_invisible, 0, 10);
            return;
        }
        sim::event(25, {u->cislo});
        u->cincilx = 0;
        break;
    }
    case act_shift_unit:
    case act_teleport_unit:
        start_activity(u, act_wait, 1, 10);
        return;
    case act_teleport_recharge:
        info_zmeneno = true;
        break;
    default:
        break;
    }
    // From here on, true means that the callee has settled what the unit does next; make_idle
    // would wipe that out.
    if (complete_own_activity(u, a)) return;
    // Completions that change sides or build belong to the parts that own them; a factory's and
    // recycling's own part ran above.
    const bool others_completion =
        a == act_build || a == act_factory_construct || a == act_capture || a == act_recycle;
    if (others_completion && UnitSimHooks.complete_work_activity &&
        UnitSimHooks.complete_work_activity(*u, a))
        return;
    make_idle(u);
}

TActivityStep krok_cinnosti(TQVUnit* u) {
    // A code out of range is reset before it is copied into a, so the unit gets its idle phase in
    // this same tick.
    if (u->FActivity > act_animate_custom || u->FActivity < 0) {
        u->SetActivity(act_none);
        u->faze = 0;
    }
    const int32_t a = u->FActivity;
    switch (a) {
    case act_none:
        idle_phase(u);
        break;
    case act_forward_left:
    case act_forward:
    case act_forward_right:
    case act_back_right:
    case act_back:
    case act_back_left:
        step_phase(u);
        break;
    case act_left:
    case act_right:
    case act_attack_left:
    case act_attack_right:
        turn_phase(u);
        break;
    case act_change_tracks:
        u->zavazeni = zavazijede;
        ++u->faze;
        break;
    case act_materialize:
        u->zavazeni = zavazipevny;
        ++u->faze;
        break;
    case act_up:
        stand_up_phase(u);
        break;
    case act_suspend:
        // The phase is held within 1..nfazi - 1 and so never reaches the end. At least 2 phases
        // are needed, because std::clamp is undefined when its upper bound is below the lower one:
        // nfazi 1 would give 1..0.
        if (u->nfazi < 2) u->nfazi = 2;
        u->faze = std::clamp(u->faze, 1, u->nfazi - 1);
        break;
    case act_on_hold:
        if (u->faze <= 0 || u->faze >= u->nfazi) u->faze = 1;
        if (u->nfazi > 1) u->faze = std::min(u->faze, u->nfazi - 1);
        // The pause task is used up here, and the unit goes on to stand by with the same number of
        // phases.
        if (u->ukol && u->ukol->druh == ukolpause) {
            remove_first_task(u, false);
            start_activity(u, act_stand_by, 0, u->nfazi);
        }
        break;
    case act_attack:
        break;
    case act_custom:
        u->faze = u->nfazi > 0 ? std::clamp(u->faze, 1, u->nfazi) : u->faze;
        break;
    case act_wait:
    case act_animate:
    case act_fly_up:
    case act_fly_down:
    case act_down:
    case act_change_class:
    case act_factory_leave:
    case act_tame:
    case act_bulldozer_forward:
    case act_bulldozer_backwards:
    case act_place_mine:
    case act_make_invisible:
    case act_invisible:
    case act_teleport_recharge:
    case act_behemoth_power_up:
    case act_unplaced:
    case act_lookaround:
    case act_animate_custom:
        ++u->faze;
        // Restarting in the very step that reaches nfazi makes this activity go round from 1 to 20
        // instead of finishing.
        if (a == act_unplaced && u->faze >= u->nfazi) start_activity(u, act_unplaced, 1, 20);
        if (a == act_animate && UnitSimHooks.work_phase_step) UnitSimHooks.work_phase_step(*u, a);
        break;
    case act_shift_unit:
    case act_teleport_unit:
        jump_phase(u);
        break;
    case act_place_behemoth:
        place_behemoth_phase(u);
        // The site was destroyed in this phase, so the remaining steps of the unit tick must not
        // run on it.
        return TActivityStep::EndsUnitTick;
    default: {
        if (work_activity_phase(u, a)) break;
        // A vehicle driving into a factory only advances until its last two phases; its other
        // ticks (the hand-over, or going idle without a factory) end its unit tick.
        const bool advances =
            a == act_enter_factory && as_building(u->cilcinnosti) && u->faze < u->nfazi - 2;
        // Any other work belongs to the part that owns it.
        const bool handled = UnitSimHooks.work_phase_step && UnitSimHooks.work_phase_step(*u, a);
        // Work that no part has claimed still counts its phase; otherwise it would never come to
        // its end.
        if (!handled) ++u->faze;
        // advances was worked out before the hook ran, as the hook may change the phase or the
        // target. With nfazi 20, phase 17 lets the tick go on and phase 18 ends it.
        if (a == act_enter_factory)
            return advances ? TActivityStep::Continues : TActivityStep::EndsUnitTick;
        break;
    }
    }
    return TActivityStep::Continues;
}

int32_t getRocketIgnitionDelay(const TQVUnit& u) {
    const int32_t w = unit_weapon(u);
    if (w >= 1 && w < static_cast<int32_t>(defvehicles.weapons.size()) &&
        defvehicles.weapons[w].rocketignitiondelay >= 1)
        return defvehicles.weapons[w].rocketignitiondelay;
    return KelmiteRocketIgnition_Delay;
}

bool HasAttackGround(const TQVUnit& u) {
    if (as_vehicle(&u)) {
        const int32_t w = unit_weapon(u);
        // Weapon numbers start at 1, while a building's druh below is a plain index from 0, hence
        // the different lower bounds. Humans get false.
        return w >= 1 && w < static_cast<int32_t>(defvehicles.weapons.size()) &&
               defvehicles.weapons[w].attack.attackGround;
    }
    if (const TQVBuilding* b = as_building(&u)) {
        return b->druh < defbuildings.buildings.size() &&
               defbuildings.buildings[b->druh].attack.attackGround;
    }
    return false;
}

void UpdateBehemothComponents(TQVVehicle& b) {
    if (b.typ_vozidla != typvozidla_behemoth) return;
    // Row s of both tables turns an offset given for direction 0 by s sixths of a circle on the
    // hex grid. For s = 1 the offset (1, 0) becomes (1, 1) and (0, 1) becomes (-1, 0); for s = 3
    // both signs flip.
    static constexpr int32_t rotx[6][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    static constexpr int32_t roty[6][2] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
    const int32_t s = b.smer % 6;
    b.zbran_smer = static_cast<int8_t>(6 * s);
    for (int32_t i = 1; i <= 9; ++i) {
        TQVVehicle* c = b.BehemothWeapons[i];
        if (!c) continue;
        const int32_t dx = c->WeaponDX, dy = c->WeaponDY;
        c->xs = b.xs + rotx[s][0] * dx + rotx[s][1] * dy;
        c->ys = b.ys + roty[s][0] * dx + roty[s][1] * dy;
        // The drawing position is the body's own, without the offset; only the hex coordinates are
        // spread out.
        c->draw_x = b.draw_x;
        c->draw_y = b.draw_y;
        c->smer = b.smer;
        c->zbran_smer = static_cast<int8_t>(6 * s);
    }
}

} // namespace kelm
