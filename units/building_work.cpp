// The work of buildings that waits on their base and its power (see building_work.h).
#include "units/building_work.h"

#include "map/bases.h"
#include "map/power.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/unit_sim_calls.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// Advances the work of buildings one phase at a time. building_work_phase picks a handler by
// activity; most handlers let the occupants work first and then obey a pause or cancel order at
// the head of the building's task list. Progress is faze out of nfazi, and for research the techs
// table holds it per side. In workshops and factories cilcinnosti tells re-arming a vehicle from
// building a new one. The completion functions at the end hand over the result.
constexpr int32_t kWorkMoment = 20; // an occupant works at this phase of its own 25
constexpr int32_t ev_weapon_changed = 7, ev_research_cancelled = 58, ev_upgrade_cancelled = 47,
                  ev_vehicle_recycled = 69;

bool first_task_is(const TQVUnit* u, ttaskkind kind) {
    return u->ukol && u->ukol->druh == kind;
}
void evaluate(TWorkResult kind, TQVUnit& worker, TQVUnit* target) {
    if (UnitSimHooks.work_result) UnitSimHooks.work_result(kind, worker, target);
}
bool is_lab(int32_t kind) {
    return kind >= bud_lab && kind <= bud_lab2;
}

// Each occupant of the class type works at its own moment (its phase wraps above 24) while the
// building may; a worker is not idle.
template <typename Work>
void occupants_work(TQVBuilding& b, TClassType type, bool may, Work&& work) {
    for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i) {
        TQVUnit* o = b.uvnitr[static_cast<size_t>(i)];
        if (!o || get_class_type(*o) != type) continue;
        if (o->faze > 24) o->faze = 0;
        if (o->faze == kWorkMoment && may) work(*o);
        // Reset even when the building may not work, so a mechanic in an unpowered factory does
        // not count as idle.
        o->IdleTime = 0;
    }
}

// The parts of the vehicle in work go back to the base by the share of work not yet done; a
// weapon change returns the weapon only, and the vehicle waiting for it goes idle.
void refund_and_stop(TQVBuilding& b) {
    tmaterial m{};
    // Taken before faze goes back to 1 below; afterwards almost the full price would be returned.
    const double ratio = cancel_ratio(b.faze, b.nfazi);
    if (TQVUnit* v = b.cilcinnosti) {
        GetMaterialFromRecycle(0, 0, 0, m, ratio, b.crweapon);
        // A vehicle that has already turned to another activity keeps it.
        if (v->FActivity == act_wait_for_weapon) make_idle(v);
    } else {
        GetMaterialFromRecycle(b.crchassis, b.crengine, b.crcontrol, m, ratio, b.crweapon);
    }
    AddMaterialToBase(b.base, m);
    // The stop can also come from a lost vehicle, so another order may be first and must stay.
    if (first_task_is(&b, ukolcancel)) remove_first_task(&b, true);
    b.cilcinnosti = nullptr;
    make_idle(&b);
    b.faze = 1;
}

// Keeps faze, so the work resumes where it stopped. The same ukolpause order, met in
// stand_by_phase, resumes it.
void pause(TQVBuilding& b) {
    remove_first_task(&b, false);
    b.SetActivity(act_stand_by);
    b.novacinnost = true;
}

// The apeman steering the vehicle under construction leaves with a yell and is gone.
void take_apeman(TQVBuilding& b) {
    TQVUnit* apeman = GetApemanFrombuilding(b);
    if (!apeman) return;
    Remove_human_from_building(b, *apeman);
    apeman->placed = false;
    // The yell needs the unit, so it comes before the destruction.
    if (UnitSoundHooks.Zapni_spec_zvuk_xy)
        UnitSoundHooks.Zapni_spec_zvuk_xy(*apeman, TSpecSound::ss_ApemanYell);
    sim::destroy(*apeman);
}

void factory_phase(TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    if (kind != bud_workshop && kind != bud_factory) {
        // An extension works as long as its factory runs it.
        const TQVBuilding* f = b.exts[1];
        if (f && f->FActivity == act_factory_construct) return;
        make_idle(&b);
        resolve_power(b.base);
        return;
    }
    const bool apeman_vehicle = b.crcontrol == controler_apeman;
    // A workshop works without base power; a factory does not.
    const bool may = can_work_plus(&b) && (kind == bud_workshop || !zeropower(b.base));
    const TWorkResult work = b.cilcinnosti ? TWorkResult::rearming : TWorkResult::construction;
    occupants_work(b, clt_mechanic, may, [&b, work](TQVUnit& o) { evaluate(work, o, &b); });
    // With 40 phases the apeman leaves at phase 10. Below 4 phases the integer quarter would be 0.
    if (apeman_vehicle && b.nfazi >= 4 && b.faze == b.nfazi / 4) take_apeman(b);
    if (first_task_is(&b, ukolpause)) {
        pause(b);
        return;
    }
    const TQVUnit* v = b.cilcinnosti;
    // Work stops on a cancel order, when the vehicle to re-arm no longer waits, or when there is
    // neither a vehicle nor a chassis to build.
    if (first_task_is(&b, ukolcancel) || (v && v->FActivity != act_wait_for_weapon) ||
        (!v && b.crchassis == 0))
        refund_and_stop(b);
}

void factory_inside_phase(TQVBuilding& b) {
    if (b.faze == b.nfazi - 2) view_blackouts();
    // Holds at nfazi - 1 however long the exit is blocked; only a successful drive-out sets nfazi.
    if (b.faze < b.nfazi - 1) ++b.faze;
    if (tick % 10 == 0 && UnitSimHooks.zkus_vyjet_z_budovy && UnitSimHooks.zkus_vyjet_z_budovy(b))
        b.faze = b.nfazi;
}

// Null means no valid topic (research 0 is the lab's own upgrade) or a side above 9; callers then
// take the upgrade path.
ttech* research_state(const TQVBuilding& b) {
    const int32_t t = b.research;
    if (t < 1 || t > maxtechs || b.strana > 9) return nullptr;
    return &techs[static_cast<size_t>(t)][b.strana];
}

int32_t progress_percent(const TQVBuilding& b) {
    // 100.0 keeps the division fractional. Under the default rounding mode halves go to the even
    // number: phase 1 of 8 is 12.5 and gives 12.
    return b.nfazi > 0 ? static_cast<int32_t>(std::nearbyint(b.faze * 100.0 / b.nfazi)) : 0;
}

void research_phase(TQVBuilding& b) {
    const bool may = can_work_plus(&b);
    if (ttech* t = research_state(b)) {
        // The table is the master copy: loaded before the scientists work and stored after, so
        // labs of one side on the same topic share progress.
        b.faze = t->res ? b.nfazi : t->progress;
        const bool basic = deftechs[b.research].lab == bud_lbasic; // the basic lab's need no power
        occupants_work(b, clt_scientist, may, [&b, basic](TQVUnit& o) {
            if (basic || powered(b.base)) evaluate(TWorkResult::research, o, &b);
        });
        b.faze = std::max(b.faze, 1);
        t->progress = b.faze;
        if (first_task_is(&b, ukolpause)) {
            pause(b);
        } else if (first_task_is(&b, ukolcancel)) {
            remove_first_task(&b, true);
            make_idle(&b);
            // Only the building's counter restarts; the progress stored above stays in the table
            // for a later attempt.
            b.faze = 1;
            sim::event(ev_research_cancelled, {b.research, b.cislo});
        }
        return;
    }
    // The lab's own upgrade.
    occupants_work(b, clt_scientist, may, [&b](TQVUnit& o) {
        // Unlike basic research, an upgrade needs a powered base in every lab.
        if (powered(b.base)) evaluate(TWorkResult::research, o, &b);
    });
    if (first_task_is(&b, ukolpause)) {
        pause(b);
    } else if (first_task_is(&b, ukolcancel)) {
        remove_first_task(&b, true);
        make_idle(&b);
        sim::event(ev_upgrade_cancelled, {b.cislo, progress_percent(b)});
    }
}

void stand_by_phase(TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    if (kind == bud_workshop || kind == bud_factory) {
        if (first_task_is(&b, ukolpause)) {
            remove_first_task(&b, false);
            b.SetActivity(act_factory_construct);
            b.novacinnost = true;
        } else if (first_task_is(&b, ukolcancel)) {
            refund_and_stop(b);
        }
    } else if (is_lab(kind) || kind == bud_alien) {
        if (first_task_is(&b, ukolpause)) {
            remove_first_task(&b, false);
            b.SetActivity(act_research);
            b.novacinnost = true;
        } else if (b.faze >= b.nfazi || first_task_is(&b, ukolcancel)) {
            // Read before make_idle. Finished work ends without a cancel event.
            const bool unfinished = b.faze < b.nfazi;
            make_idle(&b);
            if (unfinished) {
                remove_first_task(&b, true);
                if (b.research != 0)
                    sim::event(ev_research_cancelled, {b.research, b.cislo});
                else
                    sim::event(ev_upgrade_cancelled, {b.cislo, progress_percent(b)});
            }
        } else if (const ttech* t = research_state(b)) {
            // Follows the shared progress while paused; once it reaches nfazi, the next stand-by
            // phase makes the lab idle.
            b.faze = t->progress;
        }
    } else if (kind == bud_ppoil && first_task_is(&b, ukolpause)) {
        remove_first_task(&b, false);
        // Widened to 64 bits so that the subtraction cannot overflow.
        const bool oil = int64_t{pool_material(b.base, mat_oil)} - MatDiff > 0;
        b.SetActivity(oil ? act_make_power : act_pp_no_oil);
        b.novacinnost = true;
    }
}

void recycle_phase(TQVBuilding& b) {
    // Needs neither power nor the can_work_plus check, and reports the mechanics' work as
    // re-arming.
    occupants_work(b, clt_mechanic, true,
                   [&b](TQVUnit& o) { evaluate(TWorkResult::rearming, o, &b); });
}

} // namespace

double cancel_ratio(int32_t faze, int32_t nfazi) {
    if (nfazi <= 0) return 1.0;
    // With a RecycleRatio of 0.5, work cancelled at phase 50 of 100 returns 0.75. The product is a
    // double before the division, so no fraction is lost.
    return 1.0 - (1.0 - RecycleRatio) * faze / nfazi;
}

bool building_work_phase(TQVUnit* u, int32_t a) {
    TQVBuilding* b = as_building(u);
    switch (a) {
    case act_suspend:
        // At least 2 phases keep the clamp's upper bound from falling below 1. A suspended
        // building never reaches its last phase: nfazi 1 with faze 5 becomes 2 and 1.
        u->nfazi = std::max(u->nfazi, 2);
        u->faze = std::clamp(u->faze, 1, u->nfazi - 1);
        return true;
    case act_on_hold:
        if (u->faze <= 0 || u->faze >= u->nfazi) u->faze = 1;
        if (b && first_task_is(u, ukolpause)) pause(*b);
        return true;
    case act_factory_construct:
    case act_factory_inside:
    case act_research:
    case act_stand_by:
    case act_recycle:
        break;
    default:
        return false;
    }
    if (!b) return false;
    if (a == act_factory_construct) factory_phase(*b);
    if (a == act_factory_inside) factory_inside_phase(*b);
    if (a == act_research) research_phase(*b);
    if (a == act_stand_by) stand_by_phase(*b);
    if (a == act_recycle) recycle_phase(*b);
    return true;
}

// Does not check that the mine is idle; the caller must. Other kinds of building are left alone.
void start_idle_mine(TQVBuilding& mine) {
    const int32_t kind = get_kind(mine.druh);
    if (kind != bud_moil && kind != bud_mkelmium) return;
    start_activity(&mine, act_mine, 1, get_building_running_rate(mine));
}

bool complete_factory(TQVBuilding& b) {
    // A chassis marks a new vehicle and takes precedence over a re-armed one.
    if (b.crchassis != 0) {
        // The vehicle waits inside until it can drive out.
        start_activity(&b, act_factory_inside, 1, 105);
        resolve_power(b.base);
        return true;
    }
    if (TQVUnit* v = b.cilcinnosti) {
        make_idle(v);
        make_idle(&b);
        ChangeWeapon(*v, b.crweapon, false);
        if (v->strana == ktery_hrac && UnitSimHooks.Weapon_Hint)
            UnitSimHooks.Weapon_Hint(b.crweapon);
        sim::event(ev_weapon_changed, {v->cislo, b.cislo});
    }
    remove_first_task(&b, false);
    return false;
}

void complete_recycle(TQVBuilding& f) {
    TQVVehicle* v = as_vehicle(f.cilcinnosti);
    if (!v) return;
    tmaterial m{};
    GetMaterialFromRecycle(v->podvozek, v->motor, v->controler, m, RecycleRatio, v->zbran);
    // Fuel left in the tank returns as oil, rounded down: 10000 gives 2, 3333 gives none.
    if (v->motor == motor_spalovaci)
        m[mat_oil] = saturate_amount(int64_t{m[mat_oil]} + v->fuel / 3334);
    AddMaterialToBase(f.base, m);
    sim::event(ev_vehicle_recycled, {f.cislo, v->cislo, v->zbran, v->motor, v->controler,
                                     v->podvozek, v->smer, v->ys, v->xs, v->narod, v->strana});
    // Parts and event are read from the vehicle first, and the building drops its pointer before
    // the vehicle is destroyed.
    f.cilcinnosti = nullptr;
    sim::destroy(*v);
}

} // namespace kelm
