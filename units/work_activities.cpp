// The work activities the unit simulation carries itself (see work_activities.h).
#include "units/work_activities.h"

#include "map/bases.h"
#include "map/extensions.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_actions.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/building_work.h"
#include "units/unit_sim_calls.h"

#include <algorithm>

namespace kelm {

namespace {

// Moves a working unit through the phases of its activity and settles what follows when the round
// ends. work_activity_phase picks a phase routine by the activity code and complete_own_activity
// picks a completion; both lean on the unit's first task to learn whether the work is still
// wanted. The amount of work done is not reckoned here: evaluate hands worker and target to a
// hook. Rounds that repeat keep their progress in trvaninapadu or cinparam, since the phase starts
// afresh each time. Hooks may be empty, so each one is tested before it is called.
bool first_task_is(const TQVUnit* u, ttaskkind kind) {
    return u->ukol && u->ukol->druh == kind;
}

// Searches the whole list, so an order still queued behind others counts, unlike in first_task_is.
bool has_task(const TQVUnit* u, const TQVUnit* target, ttaskkind kind) {
    for (const tukol* t = u->ukol.get(); t; t = t->dalsi.get())
        if (t->druh == kind && t->cilobj == target) return true;
    return false;
}

// With no hook set the phases still run, but nobody is credited with any work. A null target is
// passed on as it is.
void evaluate(TWorkResult kind, TQVUnit& worker, TQVUnit* target) {
    if (UnitSimHooks.work_result) UnitSimHooks.work_result(kind, worker, target);
}

// Healing, repairing and helping to build: one portion of work at the first phase.
void evaluation_phase(TQVUnit* u, int32_t a) {
    // Counting up comes before the tests, so a round entered at phase 0 does its work on the first
    // call, while one entered at 1 moves straight to 2 and misses the work tied to phase 1.
    ++u->faze;
    TQVUnit* target = u->cilcinnosti;
    switch (a) {
    case act_heal:
        if (u->faze != 1) return;
        evaluate(TWorkResult::healing, *u, target);
        if (!target) return;
        target->je_cilem = u;
        // Only a patient without tasks has its plan cleared, and then only if the healer works
        // under a task or the patient has 500 health or less. A healer without tasks beside a
        // patient at 600 leaves the plan alone.
        if (!target->ukol && (u->ukol || target->health <= 500)) target->plan = 0;
        return;
    case act_repair_vehicle:
        if (u->faze == 1) evaluate(TWorkResult::repairing, *u, target);
        return;
    case act_help_build:
        if (u->faze == 1) evaluate(TWorkResult::help_building, *u, target);
        return;
    default: { // act_repair_building
        // A damaged building gets its portion at phase 1. For a whole one the call comes at the
        // last phase but one, at 39 of 40 for instance, because in vyhodnot_oprstav a building at
        // its maxhealth is the one that can gain a level, and that costs nearly a full round.
        const bool damaged = target && target->health < target->maxhealth;
        if ((damaged && u->faze == 1) || (!damaged && u->faze == u->nfazi - 1))
            evaluate(TWorkResult::repair_building, *u, target);
        return;
    }
    }
}

// A building under construction: its builder works once in every 25 of its own phases.
void construction_phase(TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    if (!b) return;
    TQVUnit* builder = b->zednik;
    // The building's own phase is not counted up here: vyhodnot_pomstav adds the builder's rate to
    // it. Once it has reached nfazi, or when there is no builder, there is nothing to drive.
    if (u->faze >= u->nfazi || !builder) return;
    // The builder's phase is the clock. The wrap comes before the test, so 25 turns into 0 and
    // gives no work in that call; the portion falls due when the phase stands at 1.
    if (builder->faze > 24) builder->faze = 0;
    if (builder->faze == 1) evaluate(TWorkResult::help_building, *builder, u);
}

void capture_phase(TQVUnit* u) {
    ++u->faze;
    // A long capture that reached its end while the capturer still means it starts over one
    // phase shorter, so that it completes at 50 phases.
    if (u->faze >= u->nfazi && u->nfazi > 50 && sim::ready(*u) && first_task_is(u, ukolvlez)) {
        // A capture begun with 52 phases runs a round of 52 and one of 51, then the round of 50 is
        // no longer restarted and is left to complete. If the unit is not ready or its first task
        // has changed, even a longer round ends without a restart.
        u->faze = 1;
        --u->nfazi;
    }
}

void wait_for_weapon_phase(TQVUnit* u) {
    TQVUnit* factory = u->cilcinnosti;
    // True only while the factory works on this very unit. Its counters are then copied, so the
    // unit's progress runs level with the factory's instead of being counted separately.
    const bool constructing =
        factory && factory->FActivity == act_factory_construct && factory->cilcinnosti == u;
    if (constructing) {
        u->faze = factory->faze;
        u->nfazi = factory->nfazi;
    } else if (!factory ||
               (factory->FActivity != act_stand_by && !has_task(factory, u, ukolkonstruuj))) {
        // Reached when the factory is gone, or is busy with something else and has no order for
        // this unit anywhere in its list. A factory that merely stands by keeps the unit waiting.
        make_idle(u);
    }
    // A cancel is obeyed whatever the state above. The factory's order is withdrawn as well, or it
    // would still hold work for a unit that has stopped waiting, and the cancel itself is dropped
    // so that it acts once.
    if (first_task_is(u, ukolcancel)) {
        if (factory) Remove_unit_task(factory, u, ukolkonstruuj);
        make_idle(u);
        remove_first_task(u, false);
    }
}

void push_phase(TQVUnit* u) {
    TQVUnit* pushed = u->cilcinnosti;
    const TQVVehicle* v = as_vehicle(pushed);
    // Pushing lasts while the vehicle has no fuel and the pusher is ready. From phase 5 of
    // entering a factory the vehicle no longer needs the pusher, who is then released.
    bool goes_on = v && v->out_of_fuel && sim::ready(*u) &&
                   !(pushed->FActivity == act_enter_factory && pushed->faze >= 5);
    // The order is compared only at phase 1, the value complete_step gives the pusher after a
    // forward step of the vehicle; at other phases a changed order does not stop the push. A
    // pusher without tasks is not tested and goes on.
    if (goes_on && u->faze == 1 && u->ukol)
        goes_on = (u->ukol->druh == ukolzasetlac || u->ukol->druh == ukoltlac) &&
                  u->ukol->cilobj == pushed;
    if (goes_on) return;
    u->cilcinnosti = nullptr;
    make_idle(u);
    u->faze = 1;
}

void wait_for_material_phase(TQVUnit* u) {
    ++u->faze;
    if (!first_task_is(u, ukolcancel)) return;
    // The cancel clears the whole list, not just itself, so nothing queued behind it is started
    // afterwards.
    destroy_unit_tasks(u);
    make_idle(u);
    u->faze = 1;
    info_zmeneno = true;
}

// The unit stands exactly behind the vehicle (one hex, or two behind a larger body).
bool stands_behind(const TQVUnit& pusher, const TQVUnit& vehicle) {
    // Three of the six directions further on is the opposite one: for a vehicle facing 4 the rear
    // is (4 + 3) % 6 = 1. Only hexes straight along that line count, so a pusher beside the rear
    // does not.
    const int32_t back = (vehicle.smer + 3) % 6;
    for (int32_t d = 1; d <= 2; ++d)
        if (pusher.xs == vehicle.xs + d * dxh[back] && pusher.ys == vehicle.ys + d * dyh[back])
            return true;
    return false;
}

bool complete_step(TQVUnit* u, int32_t a) {
    // The range test relies on the codes of the forward steps standing side by side. Turning on
    // the spot does not touch the pusher.
    if (a >= act_forward_left && a <= act_forward_right && as_vehicle(u) &&
        UnitSimHooks.vozidlo_tlaceno) {
        if (TQVUnit* pusher = UnitSimHooks.vozidlo_tlaceno(*u)) {
            // The pusher gets a fresh stretch of 100 phases for the next step. If the vehicle's
            // step has left it out of line with the rear, it is made idle instead.
            pusher->faze = 1;
            pusher->nfazi = 100;
            if (!stands_behind(*pusher, *u)) make_idle(pusher);
        }
    }
    // Only an animal without tasks may walk on by itself. A true answer from runner_idle has to be
    // passed on, or the common idle part would undo the step it has just begun.
    if (TQVHuman* h = as_human(u); h && !u->ukol && UnitSimHooks.runner_idle) {
        if ((Unit_is_tiger(h) || Unit_is_prakun(h)) && UnitSimHooks.runner_idle(*h)) return true;
    }
    return false;
}

bool complete_wait_for_construction(TQVUnit* u) {
    if (!first_task_is(u, ukolstav) && !first_task_is(u, ukolBuildBehemoth)) return false;
    const int32_t x = u->ukol->cilxs, y = u->ukol->cilys;
    // The hex is checked before it is used as an index. A site off the map yields no unit, so the
    // wait simply lasts until patience runs out.
    const TQVUnit* there = map && !invalid_hex(x, y) ? hexes[y][x].jedn : nullptr;
    // cinparam counts the patience, 20 for each round. Starting from 0, the values 0 to 160 each
    // grant another round, nine in all; at 180 the unit gives up.
    if (u->cinparam < 175 && !as_building(there)) {
        start_activity(u, act_wait_for_construction, 1, 20);
        u->cinparam += 20;
        return true;
    }
    // Either outcome ends here: a building now standing on the site and patience used up both drop
    // the task.
    remove_first_task(u, false);
    make_idle(u);
    u->zavazeni = zavazivolny;
    return true;
}

bool complete_rocket_ignition(TQVUnit* u) {
    // Each round adds its 20 phases to the total. From 0 and with a delay of 50, the totals 20 and
    // 40 fall short and the third round, at 60, fires. A unit no longer ready before that stops
    // without a shot.
    u->trvaninapadu += 20;
    if (u->trvaninapadu < getRocketIgnitionDelay(*u)) {
        if (!sim::ready(*u)) return false;
        start_activity(u, act_kelmite_rocket_ignition, 1, 20);
        return true;
    }
    // The shot goes to the hex kept in cincilx and cincily, not to one read from a task, so the
    // first task plays no part in it.
    if (UnitSimHooks.vystreli_na_misto) UnitSimHooks.vystreli_na_misto(*u, u->cincilx, u->cincily);
    const int32_t w = unit_weapon(*u);
    if (w < 1 || w >= static_cast<int32_t>(defvehicles.weapons.size())) return false;
    int32_t remainder = defvehicles.weapons[w].rocketremainderweapon;
    // -1 leaves the weapon as it is. Other values below 1 name no weapon, so a default steps in:
    // 15 after weapon 8, and 55 after the others.
    if (remainder == -1) return false;
    if (remainder < 1) remainder = w == 8 ? 15 : 55;
    ChangeWeapon(*u, remainder, false);
    return false;
}

bool complete_contamination(TQVUnit* u) {
    if (!first_task_is(u, ukolContaminate) || !as_human(u)) return false;
    // More than 250 health is needed, but a stimulated human may go on with anything above 0. This
    // is tested at the end of each round, so a wound taken meanwhile stops the work.
    if (!(u->health > 250 || (u->health > 0 && sim::stimulated(*u)))) return false;
    u->trvaninapadu += 20;
    if (u->trvaninapadu < ContaminateDelay) {
        if (!sim::ready(*u)) return false;
        u->zavazeni = zavazipevny;
        start_activity(u, act_contaminate, 0, 20);
        return true;
    }
    // The hex is copied out of the task here, because remove_first_task drops that task before the
    // routine ends.
    const int32_t x = u->ukol->cilxs, y = u->ukol->cilys;
    // The side's upgrade scales all four damage values: at 150 percent a value of 30 becomes 45.
    const int64_t percent = side_upgrade_percent(u->strana, 25);
    std::array<int32_t, 4> damage{};
    for (size_t i = 0; i < damage.size(); ++i)
        damage[i] = static_cast<int32_t>(Contamination_Damage[i] * percent / 100);
    if (UnitSimHooks.register_contamination)
        UnitSimHooks.register_contamination(*u, x, y, Contamination_Duration, damage);
    sim::event(11, {u->cislo, x, y});
    remove_first_task(u, false);
    sim::exclamation(at_Order_completed, *u, ex_generic, 0, false);
    u->CrateDX = 127;
    return false;
}

// A round of dismantling ends: the building counts one dismantler fewer (the next round, started
// again by the kept task, counts it back); a dismantler whose task is over takes up its weapon.
bool complete_dismantle(TQVUnit* u) {
    // The test for a positive count keeps it from falling below zero.
    if (TQVBuilding* b = as_building(u->cilcinnosti); b && b->Dismantlement > 0) --b->Dismantlement;
    if (!first_task_is(u, ukolDismantle) && as_human(u)) {
        ChangeActiveAttack(*u, 1);
        info_zmeneno = true;
    }
    return false;
}

// Hacking's patience: a hacker beside its target and facing it gains 10 of effort a round; the
// capture itself, at the threshold, belongs to the part that moves a vehicle between sides.
bool complete_hack(TQVUnit* u) {
    TQVUnit* target = u->cilcinnosti;
    if (target && vzdalenost(u->xs, u->ys, target->xs, target->ys) == 1 &&
        urci_smer(u->xs, u->ys, target->xs, target->ys) == u->smer)
        u->trvaninapadu += 10;
    // The upgrade scales the delay: were HackDelay 200 and the percentage 80, the threshold would
    // be 160, or 16 rounds of effort from 0. The percentage is widened first, so the product is
    // formed in 64 bits.
    const int64_t threshold =
        static_cast<int64_t>(side_upgrade_percent(u->strana, 29)) * HackDelay / 100;
    // At the threshold the hook alone decides. Without one the answer is false and the common idle
    // part follows.
    if (u->trvaninapadu >= threshold)
        return UnitSimHooks.complete_work_activity &&
               UnitSimHooks.complete_work_activity(*u, act_hack);
    if (!first_task_is(u, ukolHack) || !sim::ready(*u)) return false;
    // The target is read from the task again each round, so a changed order is followed from the
    // next round on. The hacker is turned to it at once, since effort counts only while it faces
    // the target.
    TQVUnit* next = u->ukol->cilobj;
    if (next) {
        u->smer = urci_smer(u->xs, u->ys, next->xs, next->ys) % 6;
        u->cilcinnosti = next;
    }
    u->zavazeni = zavazipevny;
    start_activity(u, act_hack, 0, 10);
    return true;
}

int32_t base_holds(int32_t base, int32_t material) {
    // Without a hook a base appears empty, which sends an oil plant that belongs to a base into
    // act_pp_no_oil.
    return UnitSimHooks.base_material ? UnitSimHooks.base_material(base, material) : 0;
}
void base_gains(int32_t base, int32_t material, int32_t amount) {
    if (UnitSimHooks.add_material_to_base)
        UnitSimHooks.add_material_to_base(base, material, amount);
}
// Sets no phase and no round length of its own; callers that need a fresh round set faze
// themselves.
void switch_activity(TQVUnit* u, int32_t activity) {
    u->SetActivity(activity);
    u->novacinnost = true;
}
constexpr int32_t kOil = 2, kKelmite = 3;

// A mine brings one unit of its material to its base at the end of every round.
void mine_phase(TQVBuilding* u) {
    ++u->faze;
    // The phase runs from 1 up to nfazi and back to 1, so with nfazi at 40 a unit of material
    // comes every 39 calls.
    if (u->faze < u->nfazi) return;
    u->faze = 1;
    // A mine without a base has nowhere to deliver. It waits in act_pp_no_oil until
    // no_material_phase finds that it has one.
    if (u->base == 0) {
        switch_activity(u, act_pp_no_oil);
        return;
    }
    const int32_t kind = get_kind(u->druh);
    if (kind != bud_moil && kind != bud_mkelmium) return;
    base_gains(u->base, kind == bud_moil ? kOil : kKelmite, 1);
    sim::event(kind == bud_moil ? 73 : 74, {u->cislo, u->strana, 1, u->base});
}

// A power plant runs round by round; an oil plant burns one oil a round while its base has some.
void power_phase(TQVBuilding* u) {
    ++u->faze;
    if (u->faze >= u->nfazi) u->faze = 1;
    if (first_task_is(u, ukolpause)) {
        remove_first_task(u, false);
        switch_activity(u, act_stand_by);
        return;
    }
    if (get_kind(u->druh) != bud_ppoil || u->faze != 2 || u->base == 0) return;
    // MatDiff is kept back as a reserve: the base must hold at least MatDiff + 1 oil.
    // no_material_phase restarts the plant at the same limit, so the two cannot flip to and fro
    // over one amount.
    if (base_holds(u->base, kOil) - MatDiff > 0) {
        base_gains(u->base, kOil, -1);
    } else {
        // Phase 1 here means that the first call after a restart reaches phase 2 and pays for its
        // oil at once, with no free round.
        u->faze = 1;
        switch_activity(u, act_pp_no_oil);
    }
}

void no_material_phase(TQVBuilding* u) {
    const int32_t kind = get_kind(u->druh);
    if (kind == bud_ppoil) {
        if (first_task_is(u, ukolpause)) {
            remove_first_task(u, false);
            switch_activity(u, act_stand_by);
        } else if (u->base != 0 && base_holds(u->base, kOil) - MatDiff >= 1) {
            switch_activity(u, act_make_power);
        }
    } else if ((kind == bud_moil || kind == bud_mkelmium) && u->base != 0) {
        // For a mine only the missing base is checked, not any stock, so belonging to a base is
        // enough to start it again.
        switch_activity(u, act_mine);
        u->faze = 1;
    }
}

// Taming goes on animal by animal: a mastodont won is mounted, a tiger won is left alone, and
// otherwise the next animal in reach is faced and tamed.
bool complete_tame(TQVUnit* u) {
    if (!first_task_is(u, ukolochoc)) return false;
    TQVUnit* wanted = u->ukol->cilobj;
    if (Unit_is_mastodont(wanted) && wanted->strana == u->strana) {
        sim::replace_tasks(*u, ukolnastup, wanted->xs, wanted->ys, wanted, u->odhrace);
        return false;
    }
    // A tiger won is known by its Tamer and not by its side, which is why it needs a test apart
    // from the mastodont's.
    if (Unit_is_tiger(wanted) && as_human(wanted)->Tamer == u) {
        remove_first_task(u, false);
        return false;
    }
    TQVHuman* tamer = as_human(u);
    TQVUnit* animal = tamer && UnitSimHooks.GetUnitCanTame
                          ? UnitSimHooks.GetUnitCanTame(*tamer, wanted)
                          : nullptr;
    // An animal already on the tamer's side needs no taming. Here, as when none is in reach or the
    // tamer is not ready, the task is dropped so that the tamer does not begin again.
    if (!animal || animal->strana == u->strana || !sim::ready(*u)) {
        remove_first_task(u, false);
        return false;
    }
    tame_or_turn_towards(*u, *animal, 1);
    return true;
}

// A charge is laid where the unit stands: a remote-fired one (a human holds one at a time) or a
// mine, from which the unit and its friends around run.
bool complete_place_mine(TQVUnit* u) {
    if (!first_task_is(u, ukolplace)) return false;
    // The kind of charge is read before the task that holds it is removed.
    const bool remote = u->ukol->param1 == 1;
    remove_first_task(u, false);
    if (!remote) {
        poloz_minu(*u);
        if (UnitSimHooks.Utec_kdo_muze) UnitSimHooks.Utec_kdo_muze(*u, u->xs, u->ys, 4);
    } else if (TQVHuman* h = as_human(u); h && h->charge == 0) {
        poloz_odpalovanou_minu(*h);
    }
    sim::exclamation(at_Order_completed, *u, ex_generic, 0, false);
    return false;
}

void recompute_power() {
    if (UnitStateHooks.resolve_power) UnitStateHooks.resolve_power();
}

// A finished research: the side learns the technology and what it brings, or the lab's own upgrade
// is done; either way the lab goes idle and the power is shared out again.
bool complete_research(TQVUnit* u) {
    TQVBuilding* b = as_building(u);
    if (!b) return false;
    const int32_t t = b->research, side = b->strana;
    if (t == 0) {
        sim::event(46, {b->cislo});
        b->cilcinnosti = nullptr;
        make_idle(b);
        recompute_power();
        return true;
    }
    // A technology the side already knows brings none of its effects a second time, but the lab
    // below still goes idle and loses its task.
    if (t <= maxtechs && side >= 0 && side <= 9 &&
        !techs[static_cast<size_t>(t)][static_cast<size_t>(side)].res) {
        ttech& known = techs[static_cast<size_t>(t)][static_cast<size_t>(side)];
        known.res = true;
        known.progress = 0;
        if (t >= 48 && t <= 68) process_tech_upgrade(t, side);
        if (t == 5)
            for (int32_t i = 1; i <= njednotek; ++i)
                if (TQVHuman* h = as_human(jednotky[i]); h && h->strana == side)
                    sim::update_parameters(*h);
        if (t == 20) Look_for_kelmite(side);
        if (t == 24) sim::event(40, {b->cislo});
        sim::event(10, {t, b->cislo});
        sim::hint(side, 462, 1500);
        if (UnitStateHooks.debriefing_event)
            UnitStateHooks.debriefing_event(side, debrief_technology_invented);
        // The clamp serves only to index side_fog; the comparisons use the player's number as it
        // is. The display is refreshed for the side's own player, for one who shares its fog side,
        // and when the number is 0.
        const int32_t local = std::clamp(ktery_hrac, 0, 9);
        if (side == ktery_hrac || side_fog[static_cast<size_t>(side)] == side_fog[local] ||
            ktery_hrac == 0) {
            info_zmeneno = true;
            ikony_zmeneny = true;
        }
    }
    make_idle(b);
    jednotky_zmeneny = true;
    recompute_power();
    remove_first_task(b, false);
    return true;
}

// A building finished by its builders: it reaches full strength, takes a builder still inside as
// an occupant who is to step out, is placed anew with its parameters, and starts the work its kind
// runs on its own; then its base's power is shared out again and the side hears of it.
bool complete_building(TQVUnit* u) {
    TQVBuilding* b = as_building(u);
    if (!b) return false;
    b->maxhealth = 1000;
    // Only a builder still inside this building is moved from zednik to the occupants; one
    // standing outside stays where it is.
    if (TQVHuman* builder = as_human(b->zednik); builder && builder->jeuvnitr == b) {
        b->zednik = nullptr;
        // Occupants are stored from index 1, hence the count is raised first. With the building
        // full the builder is not listed, but it still gets the task to step out.
        if (b->nuvnitr < maxuvnitr) b->uvnitr[++b->nuvnitr] = builder;
        sim::add_task_front(*builder, ukolvylez, b->xs, b->ys, b, b->odhrace);
    }
    make_idle(b);
    // The building leaves the map before its parameters change and returns after, so that removal
    // works with the old values and placing with the new.
    remove_unit(b, true);
    sim::update_parameters(*b);
    place_unit(b, true);
    hitpointy_zmeneny = true;
    const int32_t kind = get_kind(b->druh);
    // A behemoth goes straight on to being placed, so the steps below for ordinary buildings, such
    // as the hint and the finished event, are skipped.
    if (kind == bud_behemoth) {
        start_activity(b, act_place_behemoth, 1, 1);
        return true;
    }
    // For a bunker or turret cinparam carries the weapon chosen for it; 0 and 1 mean there is none
    // to mount.
    if ((kind == bud_bunker || kind == bud_turret) && b->cinparam > 1)
        ChangeWeapon(*b, b->cinparam, false);
    if (kind == bud_workshop || kind == bud_factory || (kind >= 16 && kind <= 25))
        update_extensions(b->strana);
    // At 250 health or less the building starts suspended, and suspend keeps the activity it was
    // to run. That field takes 8 bits, so the code must stay below 256.
    const bool weak = b->health <= 250;
    auto start_work = [&](int32_t activity) {
        start_activity(b, weak ? act_suspended : activity, 1, get_building_running_rate(*b));
        if (weak) b->suspend = static_cast<uint8_t>(activity);
    };
    if (kind == bud_ppoil || kind == bud_ppsolar || kind == bud_ppkelmium)
        start_work(act_make_power);
    else if (kind == bud_moil || kind == bud_mkelmium)
        start_work(act_mine);
    else if (kind == bud_warehouse && !weak) {
        zarad_volne_budovy();
        recompute_power();
    } else if (kind == bud_depot && !weak && sepbases) {
        // With one base per side there is no other base for a building to prefer.
        zarad_agresivne_budovy(b->base);
    }
    resolve_power(b->base);
    // The type number is checked against the table before it is used as an index. A type that was
    // upgraded from another gives hint 454 and event 9, a new building 453 and 8.
    const bool upgraded = b->druh >= 1 &&
                          b->druh < static_cast<int32_t>(defbuildings.buildings.size()) &&
                          defbuildings.buildings[static_cast<size_t>(b->druh)].upgraded_from != -1;
    sim::hint(b->strana, upgraded ? 454 : 453, 1500);
    sim::event(upgraded ? 9 : 8, {b->cislo});
    jednotky_zmeneny = true;
    return true;
}

} // namespace

void tame_or_turn_towards(TQVUnit& tamer, TQVUnit& animal, int32_t faze) {
    const int32_t toward = urci_smer(tamer.xs, tamer.ys, animal.xs, animal.ys) % 6;
    if (toward == tamer.smer) {
        start_activity(&tamer, act_tame, faze, 40);
        tamer.cilcinnosti = &animal;
    } else if ((toward - tamer.smer + 6) % 6 > 2) {
        // Differences of 1 and 2 turn right, 3 to 5 turn left, so an animal straight behind is
        // approached by the left. From direction 1 towards 5 the difference is 4, and the turn
        // ends at (1 + 5) % 6 = 0; adding 5 steps back by one without going negative.
        start_activity(&tamer, act_left, faze, 5);
        tamer.smerpoh = static_cast<uint8_t>((tamer.smer + 5) % 6);
    } else {
        start_activity(&tamer, act_right, faze, 5);
        tamer.smerpoh = static_cast<uint8_t>((tamer.smer + 1) % 6);
    }
}

bool work_activity_phase(TQVUnit* u, int32_t a) {
    switch (a) {
    case act_heal:
    case act_repair_vehicle:
    case act_help_build:
    case act_repair_building:
        evaluation_phase(u, a);
        return true;
    case act_build:
        construction_phase(u);
        return true;
    case act_capture:
        capture_phase(u);
        return true;
    case act_wait_for_weapon:
        wait_for_weapon_phase(u);
        return true;
    case act_push_vehicle:
        push_phase(u);
        return true;
    case act_wait_for_material:
        wait_for_material_phase(u);
        return true;
    case act_mine:
    case act_make_power:
    case act_pp_no_oil:
        if (TQVBuilding* b = as_building(u)) {
            // The tests use the activity passed in, not the building's current one, so a switch
            // made by one routine does not set off the next in the same call.
            if (a == act_mine) mine_phase(b);
            if (a == act_make_power) power_phase(b);
            if (a == act_pp_no_oil) no_material_phase(b);
        } else {
            return false;
        }
        return true;
    case act_hack:
    case act_contaminate:
    case act_dismantle:
    case act_wait_for_construction:
    case act_kelmite_rocket_ignition:
        // These only count their phases; what they achieve is settled in their completions.
        ++u->faze;
        return true;
    default:
        return building_work_phase(u, a);
    }
}

bool complete_own_activity(TQVUnit* u, int32_t a) {
    switch (a) {
    case act_factory_construct:
        if (TQVBuilding* b = as_building(u)) return complete_factory(*b);
        return false;
    case act_recycle:
        // Recycling answers false even after complete_recycle has run, so the common idle part
        // follows it, while a factory's construction decides that for itself.
        if (TQVBuilding* b = as_building(u)) complete_recycle(*b);
        return false;
    case act_place_mine:
        return complete_place_mine(u);
    case act_research:
        return complete_research(u);
    case act_wait_for_construction:
        return complete_wait_for_construction(u);
    case act_kelmite_rocket_ignition:
        return complete_rocket_ignition(u);
    case act_contaminate:
        return complete_contamination(u);
    case act_hack:
        return complete_hack(u);
    case act_dismantle:
        return complete_dismantle(u);
    case act_tame:
        return complete_tame(u);
    case act_build:
        return complete_building(u);
    default:
        if (is_step_activity(a)) return complete_step(u, a);
        return false;
    }
}

} // namespace kelm
