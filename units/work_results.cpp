// The work results (see work_results.h).
#include "units/work_results.h"

#include "core/startup/global_init.h"
#include "core/text/text_ids.h"
#include "map/experience.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "units/activity_codes.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_calls.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// Turns a portion of work into its effect: health for what is healed or repaired, phases for what
// is built, researched or constructed, and experience for the worker. work_result sorts the calls;
// the two building jobs take any worker unit, the others need a human. Building, research and
// construction are cut off at nfazi and, apart from recycling, announce the end there. Healing and
// both kinds of repair also go through settle_debt, which decides whether the work earns
// experience or only changes the target's debt.
constexpr int32_t kFullHealth = 1000, kRedLine = 250;
constexpr int32_t kText_building_finished = 453;
// The remarks of finished work, numbered as the voices number them.
constexpr int32_t ex_BuildingComplete = 10, ex_ResearchComplete = 12, ex_VehicleConstructed = 13,
                  ex_HealingComplete = 14;

// Callers form their sums in 64 bits and cut them here, so large values stop at the limit instead
// of wrapping round.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
int32_t nearest(double v) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

const tdefbuilding* building_def(const TQVUnit& b) {
    // A unit that is no building counts as type 0, which the next line answers with null, as it
    // does for a type beyond the table. Callers have to test for it.
    const size_t t = as_building(&b) ? static_cast<const TQVBuilding&>(b).druh : 0;
    return t >= 1 && t < defbuildings.buildings.size() ? &defbuildings.buildings[t] : nullptr;
}

// The friendly-fire debt of the target against the work it got: a friend's negative debt is
// paid back (no experience for that), a debt of 0 or more earns experience; work on a unit of a
// side that is no friend raises its debt. True when the worker earns experience.
bool settle_debt(const TQVUnit& worker, TQVUnit& target, int32_t amount) {
    if (unit_is_friend(&worker, &target)) {
        if (target.dluh < 0) {
            // A friend at -30 that gets 50 of work ends at 0, not 20: the surplus is lost, and
            // this portion earns nothing.
            target.dluh = static_cast<int32_t>(std::min<int64_t>(0, int64_t{target.dluh} + amount));
            return false;
        }
        return true;
    }
    target.dluh = clamp32(int64_t{target.dluh} + amount);
    return false;
}

// Off the map and back with new parameters, the tasks freed: a unit that left the red zone.
void recover(TQVUnit& u) {
    // umira is cleared before the parameters are computed and the unit is placed again, so both
    // steps meet a unit that is out of the red zone.
    remove_unit(&u, true);
    u.umira = 0;
    sim::update_parameters(u);
    place_unit(&u, true);
    destroy_unit_tasks(&u);
}

void log_line(const TQVUnit& about, int32_t text, int32_t type) {
    if (!UnitSimHooks.DialogLog) return;
    const std::u16string line = UnitSimHooks.LangGetString ? UnitSimHooks.LangGetString(text) : u"";
    UnitSimHooks.DialogLog(about, line, type, la_CenterOnUnit);
}
void debriefing(int32_t side, int32_t event) {
    if (UnitStateHooks.debriefing_event) UnitStateHooks.debriefing_event(side, event);
}

} // namespace

void vyhodnot_leceni(TQVHuman& doctor, TQVUnit* patient) {
    // The dead are past healing, and a patient at full health is refused, so the remark below is
    // spoken once, by the portion that reaches 1000.
    if (!patient || patient->umira < 0 || patient->health <= 0 || patient->health >= kFullHealth)
        return;
    const int32_t rate = doctor.specrate;
    patient->health = clamp32(int64_t{patient->health} + rate);
    hitpointy_zmeneny = true;
    if (patient->health >= kFullHealth) {
        patient->health = kFullHealth;
        sim::exclamation(at_Order_completed, doctor, ex_HealingComplete, 0, false);
    }
    bool saved = false;
    const TQVHuman* ph = as_human(patient);
    // A patient at 240 healed by 20 stands at 260 and leaves the red zone. A human with Slept
    // above 0 gains the health but stays as it is.
    if (patient->umira > 0 && patient->health > kRedLine && !(ph && ph->Slept > 0)) {
        saved = true;
        // Does what recover does and also resets the activity and phase, so that the patient does
        // not go on with the one it had in the red zone.
        remove_unit(patient, true);
        patient->umira = 0;
        patient->novacinnost = true;
        patient->faze = 1;
        patient->SetActivity(act_none);
        sim::update_parameters(*patient);
        place_unit(patient, true);
        destroy_unit_tasks(patient);
        patient->je_cilem = &doctor;
    }
    // The debt and the experience go by the full rate, even when health was cut off at 1000 and
    // rose by less.
    if (settle_debt(doctor, *patient, rate)) give_healing_experience(&doctor, rate, saved);
    doctor.IdleTime = 0;
}

void vyhodnot_opravovani(TQVHuman& mechanic, TQVUnit* target) {
    TQVVehicle* v = as_vehicle(target);
    if (!v || v->umira < 0 || v->health <= 0) return;
    const tdefchassis& ch = defvehicles.chassis[std::min<size_t>(v->podvozek, maxchassis)];
    // The repair percentages of chassis and weapon multiply. With 80, 50 and a specrate of 20 that
    // makes 8, which a defend of 2 halves to 4. A vehicle without a weapon goes by its chassis
    // alone.
    double f = ch.repair / 100.0;
    if (v->zbran != 0)
        f *= defvehicles.weapons[std::min<size_t>(v->zbran, maxweapons)].repair / 100.0;
    // At least 1, since it is a divisor below.
    const int32_t defend = std::max(1, ch.defend);
    const int32_t amount =
        std::max<int32_t>(1, clamp32(static_cast<int64_t>(f * mechanic.specrate))) / defend;
    v->health = std::min(kFullHealth, clamp32(int64_t{v->health} + amount));
    if (v->umira > 0 && v->health > kRedLine) {
        recover(*v);
        sim::event(SE_UnitGoesFromRed, {v->cislo});
        if (mechanic.macro != 0 && UnitSimHooks.Mc_goesfromred)
            UnitSimHooks.Mc_goesfromred(mechanic, *v);
    }
    // Friendship is noted before CaptureVehicle can change the vehicle's side.
    const bool friends = unit_is_friend(&mechanic, v);
    // Experience follows the mechanic's specrate and not the health restored, so a tough vehicle
    // teaches as much as a weak one.
    if (settle_debt(mechanic, *v, amount)) give_repairing_experience(&mechanic, mechanic.specrate);
    mechanic.IdleTime = 0;
    // A portion of repair on a vehicle of a side that is no friend, made for a human driver but
    // with none inside, also takes it over. It is then placed anew, so that its parameters fit the
    // new owner.
    if (!friends && v->controler == controler_human && !v->driver) {
        CaptureVehicle(mechanic, *v);
        remove_unit(v, true);
        sim::update_parameters(*v);
        place_unit(v, true);
    }
}

void vyhodnot_pomstav(TQVUnit& worker, TQVUnit* target) {
    TQVBuilding* b = as_building(target);
    // An nfazi of 0 is refused here because the shares below divide by it.
    if (!b || b->health <= 0 || b->faze >= b->nfazi || b->nfazi <= 0) return;
    const int32_t old_faze = b->faze;
    if (TQVHuman* h = as_human(&worker)) {
        const bool behemoth = get_kind(b->druh) == bud_behemoth;
        const int32_t rate =
            behemoth ? get_human_building_behemoth_rate(*h) : get_human_building_rate(*h);
        b->faze = clamp32(int64_t{b->faze} + rate);
        if (behemoth)
            give_repbuilding_behemoth_experience(h, rate);
        else
            give_repbuilding_experience(h, rate);
    } else if (TQVVehicle* v = as_vehicle(&worker)) {
        const int32_t rate = get_crane_building_rate(*v);
        b->faze = clamp32(int64_t{b->faze} + rate);
        give_crane_repbuilding_experience(v, rate);
    }
    if (b->faze >= b->nfazi) {
        // Cut back before the shares are formed, so that the finished building comes to 1000 and
        // not more.
        b->faze = b->nfazi;
        sim::exclamation(at_Order_completed, worker, ex_BuildingComplete, 0, false);
        debriefing(b->strana, ev_building_built);
        log_line(*b, kText_building_finished, lt_Building);
    }
    const double n = b->nfazi;
    // Health grows by the difference of two rounded shares: with nfazi 200, going from phase 50 to
    // 60 adds 300 - 250 = 50. Over the whole construction the differences add up to 1000 without
    // rounding drift, and damage taken meanwhile stays missing.
    b->health = clamp32(int64_t{b->health} + nearest(b->faze * 1000.0 / n) -
                        nearest(old_faze * 1000.0 / n));
    const tdefbuilding* def = building_def(*b);
    int32_t maxhealth = b->maxhealth;
    // A new building's upper limit grows with its progress; an upgraded one keeps the limit it
    // has.
    if (!def || def->upgraded_from == -1) maxhealth = nearest(b->faze * 1000.0 / n);
    maxhealth = std::clamp(maxhealth, 1, kFullHealth);
    b->maxhealth = static_cast<int16_t>(maxhealth);
    b->health = std::clamp(b->health, 1, maxhealth);
    hitpointy_zmeneny = true;
    b->DismantleLife = b->health;
    worker.IdleTime = 0;
}

void vyhodnot_oprstav(TQVUnit& worker, TQVUnit* target) {
    TQVBuilding* b = as_building(target);
    const tdefbuilding* def = b ? building_def(*b) : nullptr;
    if (!b || b->health <= 0 || !def || def->defend < 1) return;
    TQVHuman* h = as_human(&worker);
    TQVVehicle* crane = as_vehicle(&worker);
    if (b->health == b->maxhealth) {
        // On a whole building a human whose skill 2 exceeds its level raises it by one for each
        // call, up to 10. A crane changes nothing here.
        if (h && b->level < 10 && b->level < h->skills[2]) {
            ++b->level;
            sim::update_parameters(*b);
            info_zmeneno = true;
        }
    } else if (b->health < b->maxhealth && (h || crane)) {
        // With a repair value of 50, k is 17.5 cut to 17; a rate of 20 against a defend of 4 then
        // restores 20 * 17 / 4 = 85.
        const int32_t k = std::max(1, static_cast<int32_t>(def->repair / 100.0 * 35));
        const int32_t rate = h ? get_human_building_rate(*h) : get_crane_building_rate(*crane);
        const int32_t amount = clamp32(int64_t{rate} * k / def->defend);
        b->health = clamp32(int64_t{b->health} + amount);
        if (settle_debt(worker, *b, amount)) {
            if (h)
                give_repbuilding_experience(h, rate);
            else
                give_crane_repbuilding_experience(crane, rate);
        }
        b->health = std::clamp(b->health, 1, std::max<int32_t>(1, b->maxhealth));
        // Repair only ever raises DismantleLife, whereas vyhodnot_pomstav sets it to the current
        // health.
        b->DismantleLife = std::max(b->DismantleLife, b->health);
    }
    hitpointy_zmeneny = true;
    worker.IdleTime = 0;
}

void vyhodnot_vyzkum(TQVHuman& scientist, TQVUnit* target) {
    TQVBuilding* b = as_building(target);
    if (!b || b->faze >= b->nfazi) return;
    const int32_t rate = get_human_research_rate(scientist);
    // In multiplayer nation 1 researches a tenth faster, 22 for a rate of 20, but the experience
    // below goes by the plain rate.
    const int32_t p = Multiplayer && scientist.narod == 1 ? nearest(rate * 1.1) : rate;
    b->faze = clamp32(int64_t{b->faze} + p);
    if (b->faze >= b->nfazi) {
        b->faze = b->nfazi;
        sim::exclamation(at_Order_completed, scientist, ex_ResearchComplete, 0, false);
        log_line(*b, TID_msg_Research_Complete, lt_Research);
    }
    hitpointy_zmeneny = true;
    give_research_experience(&scientist, rate);
    scientist.IdleTime = 0;
    b->IdleTime = 0;
}

void vyhodnot_konstrukci(TQVHuman& mechanic, TQVUnit* target, bool Recycle) {
    TQVBuilding* b = as_building(target);
    if (!b || b->faze >= b->nfazi) return;
    const int32_t rate = get_human_construct_rate(mechanic);
    b->faze = clamp32(int64_t{b->faze} + rate);
    if (b->faze >= b->nfazi) {
        b->faze = b->nfazi;
        // Recycling counts its phases up in the same way and earns the same experience, but ends
        // without remark, debriefing or log line.
        if (!Recycle) {
            sim::exclamation(at_Order_completed, mechanic, ex_VehicleConstructed, 0, false);
            debriefing(b->strana, ev_vehicle_constructed);
            log_line(*b, TID_info_construction_completed, lt_Vehicle);
        }
    }
    hitpointy_zmeneny = true;
    give_construction_experience(&mechanic, rate);
    mechanic.IdleTime = 0;
    b->IdleTime = 0;
}

void vyhodnot_trenink(TQVHuman& human, TQVUnit* /*target*/) {
    // Outside multiplayer and skirmish a round of training only resets the idle time here.
    if (Multiplayer || skirmish) give_training_experience(&human, 10);
    human.IdleTime = 0;
}

void work_result(TWorkResult kind, TQVUnit& worker, TQVUnit* target) {
    TQVHuman* h = as_human(&worker);
    switch (kind) {
    // The two building jobs are sorted out first because a vehicle may do them as well, and the
    // test for a human below would turn it away.
    case TWorkResult::help_building:
        vyhodnot_pomstav(worker, target);
        return;
    case TWorkResult::repair_building:
        vyhodnot_oprstav(worker, target);
        return;
    default:
        break;
    }
    // The other work is a person's.
    if (!h) return;
    switch (kind) {
    case TWorkResult::healing:
        vyhodnot_leceni(*h, target);
        return;
    case TWorkResult::repairing:
        vyhodnot_opravovani(*h, target);
        return;
    case TWorkResult::training:
        vyhodnot_trenink(*h, target);
        return;
    case TWorkResult::construction:
        vyhodnot_konstrukci(*h, target, false);
        return;
    case TWorkResult::rearming: {
        // A re-arming factory finishes a weapon change; recycling takes the vehicle apart.
        const bool recycling = target && target->FActivity == act_recycle;
        vyhodnot_konstrukci(*h, target, recycling);
        return;
    }
    case TWorkResult::research:
        vyhodnot_vyzkum(*h, target);
        return;
    default:
        return;
    }
}

} // namespace kelm
