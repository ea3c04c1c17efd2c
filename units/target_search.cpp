// The target search, the target score and the dodge search.
#include "units/target_search.h"

#include "core/startup/global_init.h"
#include "map/cargo.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "units/errand_goals.h"
#include "units/goal_marking.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <array>

namespace kelm {

// Rates what surrounds a unit as work, prey or danger and hands the path search one set of goals,
// the cheapest of which gives the unit its next moves. hledej_cile fixes the reach in these two
// variables first, because the markers read it, then set_up marks the goals and rounds of
// zkousej_tridu spend the cost limit. The chosen job travels in the globals nejlepsi_ukol and
// nejlepsi_cil, while cilexists and stojivcili in the search record decide between searching,
// acting on the spot and giving up. zkousej_uhnout works on the same record, so one search must
// finish before the next begins.
int32_t MaxDistReach = 0, MaxDistAttack = 0;

namespace {

// The jobs a person may take, and the penalty each adds to its goals (-1: off).
enum class TJob : uint8_t { attack, heal, repair, repair_building, help_build, take, carry, count };
using TPenalties = std::array<int32_t, static_cast<size_t>(TJob::count)>;

int32_t& pen(TPenalties& p, TJob j) {
    return p[static_cast<size_t>(j)];
}

// The job preferences of the class families 1..6; the others take no jobs.
TPenalties class_penalties(TClassType type) {
    TPenalties p;
    // Every job starts switched off, so a class takes only what its case lists. The tests on these
    // values are all ">= 0": a penalty of 0 is the strongest preference, not the absence of a job.
    p.fill(-1);
    switch (type) {
    case clt_soldier:
        pen(p, TJob::attack) = 0;
        pen(p, TJob::help_build) = 30;
        break;
    // Lower numbers win when the ways cost the same: an engineer repairs a building (0) before
    // helping to build one (10), and does either before picking up or carrying crates (30).
    case clt_engineer:
        pen(p, TJob::repair_building) = 0;
        pen(p, TJob::help_build) = 10;
        pen(p, TJob::attack) = 0;
        pen(p, TJob::take) = 30;
        pen(p, TJob::carry) = 30;
        break;
    case clt_mechanic:
        pen(p, TJob::repair) = 0;
        pen(p, TJob::attack) = 0;
        pen(p, TJob::help_build) = 30;
        break;
    case clt_scientist:
        pen(p, TJob::heal) = 0;
        pen(p, TJob::attack) = 30;
        pen(p, TJob::help_build) = 30;
        break;
    case clt_noble:
        pen(p, TJob::attack) = 0;
        break;
    case clt_apeman:
        pen(p, TJob::attack) = 0;
        pen(p, TJob::take) = 0;
        pen(p, TJob::repair_building) = 0;
        pen(p, TJob::help_build) = 10;
        pen(p, TJob::carry) = 30;
        break;
    default:
        break;
    }
    return p;
}

// These professions follow RunAwayNonCombatMode of their side, both for fleeing from an attacker
// and for avoiding combat; the other professions flee only under RunAwayWoundedMode.
bool non_combat_class(int32_t povolani) {
    return povolani == cl_engineer || povolani == cl_mechanic || povolani == cl_scientist ||
           povolani == cl_apeman || povolani == cl_apeman_engineer ||
           povolani == cl_apeman_kamikaze;
}

// kdokolikvidi holds a count per fog group, not a flag, so one remaining observer in the group
// keeps the unit visible to all its sides.
bool seen_by_group(const TQVUnit& obj, const TQVUnit& u) {
    return u.kdokolikvidi[static_cast<size_t>(fog_group(obj))] > 0;
}

bool inside_another(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h && h->jeuvnitr;
}

// Without the hook nothing counts as in range, so a unit that avoids combat then finds no attack
// from where it stands.
bool in_range_now(const TQVUnit& obj, const TQVUnit& u) {
    return UnitSimHooks.jednotka_v_dostrelu && UnitSimHooks.jednotka_v_dostrelu(obj, u);
}

// Its own side takes it down: nobody repairs it meanwhile.
bool being_dismantled(const TQVUnit& u) {
    const TQVBuilding* b = as_building(&u);
    return b && b->Dismantlement > 0;
}

// Called once the flight has been decided. With the number cleared, unit_by_number no longer leads
// to that attacker, and the same shot does not set off a second flight.
void forget_attacker(TQVUnit& obj) {
    obj.kdo_postrelil = 0;
    obj.kdy_postrelil = 0;
}

// The job is set along with the goals because hledej_cile reads nejlepsi_ukol to raise its cost
// limit. A flight has no target unit, hence the null nejlepsi_cil.
void flee_from_attacker(tsearch& s, TQVUnit& obj, TQVUnit* attacker) {
    Priprav_cil_UtecOdNepritele(s, obj, attacker, 0, 0);
    nejlepsi_ukol = ukolUtecOdNepritele;
    nejlepsi_cil = nullptr;
}

// The set-up of the searching unit's class, which marks the goals of its first task.
bool set_up(tsearch& s, TQVUnit& obj, TSearchClass& cls) {
    // A unit without a search class leaves here before any goal is marked, and both searches then
    // report that they found nothing.
    if (!search_class_of(obj, cls)) return false;
    inisearch_tridu(s, obj, cls);
    return true;
}

} // namespace

// Both remainders keep the result usable as an index into the ten groups. If side_fog[3] is 1, a
// unit of side 3 sees whatever group 1 sees.
int32_t fog_group(const TQVUnit& obj) {
    return side_fog[static_cast<size_t>(obj.strana % 10)] % 10;
}

int32_t nevhodnost_cile(const TQVUnit& obj, const TQVUnit& cil) {
    // A computer player's attack rates its targets; a disabled one is rated as any unit would
    // rate it, unless the attack finishes people off and it is a person.
    const bool rated_anew = obj.macro != 0 && cil.health <= 250 &&
                            UnitSimHooks.macro_attack_murder && !Unit_is_Stimulated(&cil) && [&] {
                                const int32_t murder = UnitSimHooks.macro_attack_murder(obj.macro);
                                return murder >= 0 && !(murder == 1 && as_human(&cil));
                            }();
    if (!rated_anew) {
        // The low 16 bits are read as signed. Exactly -1 asks for a fresh score below, anything
        // lower means no target: 65535 reads as -1 and is computed, 65534 reads as -2 and is
        // refused.
        const int32_t cached = static_cast<int16_t>(cil.getNevhodnost_cile(obj));
        if (cached < -1) return -1;
        if (cached >= 0) return cached;
    }
    // The score stays -1, no target, for a vehicle or building at 250 health or less and for an
    // undamaged building that is neither occupied nor a turret with a base.
    int32_t score = -1;
    if (const TQVHuman* h = as_human(&cil)) {
        // A person who is down or asleep stays a possible target but ranks 250 worse, so an
        // equally important one still on his feet is preferred.
        const bool down = (h->health <= 250 && !Unit_is_Stimulated(h)) || h->Slept > 0;
        score = h->dulezitost + (down ? 250 : 0);
    } else if (const TQVVehicle* v = as_vehicle(&cil)) {
        if (v->health > 250)
            score = v->zbran >= 1 && v->zbran <= 200 && v->max_dosah_utoku > 0 ? 70 : 220;
    } else if (const TQVBuilding* b = as_building(&cil)) {
        if (b->health > 250) {
            const int32_t kind = get_kind(b->druh);
            const bool fortified = kind == bud_armoury || kind == bud_barracks ||
                                   kind == bud_breast || kind == bud_bunker || kind == bud_turret ||
                                   kind == bud_fort || kind == bud_ct;
            if ((fortified && b->nuvnitr > 0) || (kind == bud_turret && b->base != 0))
                score = 120;
            else if (b->nuvnitr > 0)
                score = 200;
        }
    }
    // Distance only refines the rating: an armed vehicle 12 hexes away scores 70 + 12 = 82 and
    // still beats an unarmed one next door at 220 + 1 = 221.
    if (score >= 0) score += vzdalenost_jednotek(obj, cil);
    return score;
}

void priprav_cil_search_new1(tsearch& s, TQVUnit& obj) {
    TQVHuman* me = as_human(&obj);
    const int32_t povolani = me ? me->povolani : 0;
    const TClassType type = povolani >= 0 && povolani <= maxclasses
                                ? defhumans.classes[static_cast<size_t>(povolani)].class_type
                                : TClassType{};
    TPenalties p = class_penalties(type);
    const ttaskkind kind = obj.ukol ? obj.ukol->druh : ukolnic;
    // An aggressive task leaves attack, heal and repair as the class has them and turns off the
    // jobs that would lead the unit away to crates or building sites.
    if (kind == ukolagrhledejcile || kind == ukolagrjed) {
        pen(p, TJob::carry) = pen(p, TJob::take) = -1;
        pen(p, TJob::repair_building) = pen(p, TJob::help_build) = -1;
    } else if (kind == ukolMaintenance) {
        // The class's own value is carried over the fill, so maintenance gives a repair job only
        // to a class that already had one; for others it stays -1.
        const int32_t keep = pen(p, TJob::repair);
        p.fill(-1);
        pen(p, TJob::repair) = keep;
    }
    s.cilexists = false;
    // Both best values start at 1000, the mark to beat. An attack from the spot whose penalty and
    // score reach 1000 or more is therefore never taken.
    posl_hodnota = 1000;
    int32_t posl_hodnota_utoku_z_mista = 1000;
    TQVUnit* nejlepsi_cil_utoku_z_mista = nullptr;

    const size_t side = static_cast<size_t>(obj.strana % 10);
    const bool non_combat = non_combat_class(povolani);
    TQVUnit* attacker = unit_by_number(obj.kdo_postrelil);
    // Needs an attacker that still exists and belongs to another side; a number left over from a
    // vanished unit or a hit from the unit's own side starts no flight.
    const bool run_away =
        (RunAwayWoundedMode[side] || (non_combat && RunAwayNonCombatMode[side])) && attacker &&
        attacker->strana != obj.strana;
    // The restraint applies to all sides in multiplayer, but otherwise only to the side
    // ktery_hrac; other sides go on attacking with health of 500 or less.
    const bool avoid_combat = (obj.health <= 500 || (non_combat && RunAwayNonCombatMode[side])) &&
                              (Multiplayer || obj.strana == ktery_hrac);
    if (run_away) {
        // Enabled jobs become a hundred times dearer, 30 turning into 3000, while a 0 stays 0 and
        // a job that is off must keep its -1.
        for (int32_t& v : p)
            if (v >= 0) v *= 100;
        pen(p, TJob::take) = pen(p, TJob::carry) = -1;
    }

    const auto check = [&](ttaskkind job, TQVUnit* u) {
        zkontroluj_cil_pod_sebou1(s, obj, job, u);
    };
    // A unit that both flees and avoids combat skips the scan. No goal can exist then, so the
    // flight at the end of this function is certain to be taken.
    if (!(run_away && avoid_combat)) {
        for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
            TQVUnit* u = jednotky[i];
            if (!u || !u->placed || u == &obj || inside_another(*u) ||
                u->FActivity == act_invisible)
                continue;
            const int32_t o = vzdalenost_jednotek(obj, *u);
            if (unit_is_enemy(&obj, u)) {
                // A unit of attack type 19 marks enemies only if it is a person with agresivita
                // 50; every other attack type passes.
                const bool aggressive = obj.typ_utoku != 19 || (me && me->agresivita == 50);
                if (pen(p, TJob::attack) >= 0 && aggressive && seen_by_group(obj, *u) &&
                    o <= MaxDistAttack) {
                    const int32_t score = nevhodnost_cile(obj, *u);
                    // A unit avoiding combat gets no enemy as a walking goal. It only remembers
                    // the best one it can hit from its present hex, so it never walks into a
                    // fight.
                    if (avoid_combat && !run_away) {
                        if (score >= 0 && in_range_now(obj, *u) &&
                            pen(p, TJob::attack) + score < posl_hodnota_utoku_z_mista) {
                            nejlepsi_cil_utoku_z_mista = u;
                            posl_hodnota_utoku_z_mista = pen(p, TJob::attack) + score;
                        }
                    } else if (score >= 0) {
                        clear_before_first_goal(s, obj);
                        // The score is divided by 5 so that suitability weighs less than the way:
                        // 82 adds 16 and 221 adds 44, a difference of 28 instead of 139.
                        priprav_cil_att1(s, obj, 0, 0, u, pen(p, TJob::attack) + score / 5);
                        check(ukolutok, u);
                    }
                }
            } else if (unit_is_friend(&obj, u)) {
                // A smaller need is more urgent: with full health at 1000, 600 gives 20, 300 gives
                // 10 and 100 gives 5, or 0 for a scientist. A unit at full or negative health gets
                // -1 and no healing.
                int32_t need = 5;
                if (u->health >= u->maxhealth || u->health < 0)
                    need = -1;
                else if (u->health >= 500)
                    need = 20;
                else if (u->health >= 250)
                    need = 10;
                else if (povolani == cl_scientist)
                    need = 0;
                const bool building = u->FTyp == jednbudova;
                // A building under construction is handled here alone. Even when this unit cannot
                // help, it does not fall through to the repair branches, although its health may
                // be low.
                if (u->FActivity == act_build) {
                    if (pen(p, TJob::help_build) >= 0 && unit_can_help_build(&obj, u) &&
                        o <= MaxDistReach + 1) {
                        clear_before_first_goal(s, obj);
                        priprav_cil_near1(s, u, pen(p, TJob::help_build));
                        check(ukolpomstav, u);
                    }
                } else if (need >= 0) {
                    if (unit_is_live(u) && pen(p, TJob::heal) >= 0 && o <= MaxDistReach) {
                        clear_before_first_goal(s, obj);
                        priprav_cil_tounit1(s, u, need + pen(p, TJob::heal));
                        check(ukolheal, u);
                    } else if (unit_is_mechanical(u) && pen(p, TJob::repair) >= 0 &&
                               o <= MaxDistReach + 1) {
                        clear_before_first_goal(s, obj);
                        priprav_cil_tounit1(s, u, need + pen(p, TJob::repair));
                        check(ukolrepair, u);
                    } else if (building && pen(p, TJob::repair_building) >= 0 &&
                               unit_can_repair_building(&obj, u) && o <= MaxDistReach + 2 &&
                               !being_dismantled(*u)) {
                        clear_before_first_goal(s, obj);
                        priprav_cil_near1(s, u, need + pen(p, TJob::repair_building));
                        check(ukoloprstav, u);
                    }
                } else if (building && pen(p, TJob::repair_building) >= 0 &&
                           unit_can_repair_building(&obj, u) &&
                           unit_can_be_repaired_building(u, &obj) && o <= MaxDistReach) {
                    clear_before_first_goal(s, obj);
                    priprav_cil_near1(s, u, pen(p, TJob::repair_building));
                    check(ukoloprstav, u);
                }
            }
            // Tested apart from the friend branch, so a building that is merely not hostile can
            // offer cargo too. The unit's own transport destination is left out, or it would fetch
            // from where it delivers.
            if (u->FTyp == jednbudova && !unit_is_enemy(&obj, u) && u->transport &&
                u != obj.transport && pen(p, TJob::carry) >= 0 && unit_can_carry(&obj) &&
                o <= MaxDistReach && IsSomethingToTransport(u)) {
                clear_before_first_goal(s, obj);
                priprav_cil_entrance1(s, obj, u);
                check(ukoltransport, u);
            }
        }
    }
    if (!run_away && pen(p, TJob::take) >= 0 && obj.strana != 0 && unit_can_carry(&obj)) {
        if (!unit_carry(&obj, true))
            Priprav_cil_vezmi(s, obj, nullptr, pen(p, TJob::take), false, 0, obj.ys, obj.xs);
        else if (unit_carry(&obj, false))
            Priprav_cil_vyloz(s, obj, nullptr);
    }
    // The attack from the spot must beat the value in posl_hodnota; a scientist takes it only when
    // no other goal exists. The flag stojivcili makes hledej_cile answer 0 without searching.
    if (!run_away && nejlepsi_cil_utoku_z_mista && posl_hodnota_utoku_z_mista < posl_hodnota &&
        (povolani != cl_scientist || !s.cilexists)) {
        s.stojivcili = true;
        nejlepsi_cil = nejlepsi_cil_utoku_z_mista;
        nejlepsi_ukol = ukolutok;
    }
    if (run_away && (obj.health <= 500 || !s.cilexists)) {
        if (!s.cilexists) clrsearch1(s);
        if (attacker) {
            // With a vehicle as home no flight goals are marked. The search then fails while
            // nejlepsi_ukol still says flight, and target_search reads that pair as the order to
            // board.
            if (HomeInVehicle(&obj)) {
                s.cilexists = false;
                s.cilx = 0;
                s.cily = 0;
                nejlepsi_ukol = ukolUtecOdNepritele;
                nejlepsi_cil = nullptr;
            } else {
                flee_from_attacker(s, obj, attacker);
            }
            posl_hodnota = 0;
        }
        forget_attacker(obj);
    }
}

void priprav_cil_search7(tsearch& s, TQVUnit& obj, bool jeSpec) {
    posl_hodnota = 255;
    s.cilexists = false;
    const TQVVehicle* me = as_vehicle(&obj);
    if (!me) return;
    if (VehicleRunAway(&obj)) {
        if (jeSpec)
            clrsearchSpec(s);
        else
            clrsearch7(s);
        if (TQVUnit* attacker = unit_by_number(obj.kdo_postrelil)) {
            flee_from_attacker(s, obj, attacker);
            forget_attacker(obj);
        }
        // A fleeing vehicle marks nothing else. If its attacker no longer exists there is no goal
        // at all, and hledej_cile answers -1.
        return;
    }
    const ttaskkind kind = obj.ukol ? obj.ukol->druh : ukolnic;
    const bool aggressive_only = kind == ukolagrhledejcile || kind == ukolagrjed;
    const auto check = [&](ttaskkind job, TQVUnit* u) {
        zkontroluj_cil_pod_sebou7(s, obj, job, u);
    };
    // A carrier looking for work ends in this branch and never reaches the attack goals. Under an
    // aggressive task it skips the branch and is judged by its weapon further down.
    if (unit_can_carry(&obj) && !aggressive_only) {
        // Its own hex is no place to wait for crates in a search for work.
        Priprav_cil_sbirej(s, obj, nullptr, obj.xs, obj.ys, 0, false, 1);
        for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
            TQVUnit* u = jednotky[i];
            if (!u || !u->placed || u->FTyp != jednbudova || !u->transport || u == obj.transport ||
                vzdalenost_jednotek(obj, *u) > MaxDistReach || !IsSomethingToTransport(u))
                continue;
            clear_before_first_goal(s, obj);
            if (obj.velikost == velikost7)
                priprav_cil_entrance7(s, obj, u);
            else
                priprav_cil_entrance10(s, obj, u);
            check(ukoltransport, u);
        }
        return;
    }
    const int32_t weapon = getBaseWeapon(me->zbran);
    if ((weapon == weap_us_crane || weapon == weap_ru_crane) && !aggressive_only) {
        for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
            TQVUnit* u = jednotky[i];
            if (!u || !u->placed || u->FTyp != jednbudova || !unit_is_friend(&obj, u) ||
                vzdalenost_jednotek(obj, *u) > MaxDistReach + 2)
                continue;
            // Helping to build comes first, since an unfinished building may also be below 1000
            // health and must not be taken for a damaged one while this vehicle can build.
            if (u->FActivity == act_build && unit_can_help_build(&obj, u)) {
                clear_before_first_goal(s, obj);
                priprav_cil_zacouvej(s, obj, u, 0);
                check(ukolpomstav, u);
            } else if (u->health < 1000 && !being_dismantled(*u) &&
                       unit_can_repair_building(&obj, u)) {
                clear_before_first_goal(s, obj);
                priprav_cil_zacouvej(s, obj, u, 0);
                check(ukoloprstav, u);
            }
        }
        return;
    }
    static constexpr std::array<int32_t, 11> unarmed{1, 11, 12, 13, 15, 30, 32, 49, 51, 52, 55};
    if (obj.max_dosah_utoku == 0 ||
        std::find(unarmed.begin(), unarmed.end(), weapon) != unarmed.end())
        return;
    // Below 500 health a vehicle, unless it is a mastodont, marks only enemies it can already hit
    // and does not set out after distant ones.
    const bool weak = obj.health < 500 && !Unit_is_mastodont(&obj);
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || u == &obj || !u->placed || u->FActivity == act_invisible || inside_another(*u) ||
            !unit_is_enemy(&obj, u) || !seen_by_group(obj, *u) ||
            vzdalenost_jednotek(obj, *u) > MaxDistAttack)
            continue;
        const TQVVehicle* uv = as_vehicle(u);
        if (uv && getBaseWeapon(uv->zbran) == 29) continue;
        const int32_t score = nevhodnost_cile(obj, *u);
        if (score < 0 || (weak && !in_range_now(obj, *u))) continue;
        clear_before_first_goal(s, obj);
        priprav_cil_att7(s, obj, 0, 0, u, score / 5);
        check(ukolutok, u);
    }
}

int32_t hledej_cile(TQVUnit& obj, int32_t maxnar) {
    tsearch& s = path_search_record();
    s.cilexists = false;
    s.stojivcili = false;
    s.maxstep = maxstep_normal;
    search_buldozer = false;
    // One hex is reckoned at 25 cost: a limit of 500 reaches 20 hexes, and a range of 8 extends
    // attacks to 28. On ground with vyska2 0 the bonus is 222 / 86 = 2, giving 30.
    MaxDistReach = maxnar / 25;
    MaxDistAttack = MaxDistReach + obj.max_dosah_utoku;
    if (obj.max_dosah_utoku > 1 && !invalid_hex(obj.xs, obj.ys))
        MaxDistAttack += ((hexes[obj.ys][obj.xs].vyska2 + 8) * 24 + 30) / 86;
    TSearchClass cls;
    if (!obj.ukol || !set_up(s, obj, cls)) return -1;
    // The flag is cleared as it is consumed. This answer, like the failures around it, leaves
    // before any search credit is charged.
    if (s.stojivcili) {
        s.stojivcili = false;
        return 0;
    }
    if (!s.cilexists) return -1;
    if (nejlepsi_ukol == ukolUtecOdNepritele) maxnar = 750;
    const bool full = s.maxstep == maxstep_full;
    int32_t threshold = 0;
    // The limit grows in fifths so that a near goal ends the search cheaply. Multiplying before
    // dividing makes the last round hit it exactly: 752 gives 150, 300, 451, 601, 752.
    for (int32_t i = 1; i <= 5; ++i) {
        threshold = maxnar * i / 5;
        zkousej_tridu(s, obj, cls, threshold, false, full);
        if (prazdny(s) || threshold >= maxnar) break;
    }
    // A way dearer than the last threshold does not count. The low 16 bits hold up to four moves
    // of four bits each, which the task code takes off from the lowest end.
    const int32_t result = threshold >= s.bestres ? (s.beststart & 0xFFFF) : -1;
    kreditu_k_dispozici -= s.testkroky + pausal_kreditu_za_hledani;
    if (TQVVehicle* v = as_vehicle(&obj)) v->Full_search = full;
    return result;
}

// Works in thirds of the limit and stops at the first place within the threshold. Unlike
// hledej_cile it accepts any place found, even one dearer than the threshold reached, since
// getting out of the way matters more than the price.
int32_t zkousej_uhnout(TQVUnit& obj, int32_t maxnar) {
    tsearch& s = path_search_record();
    if (obj.velikost != velikost1 && obj.velikost != velikost2 && obj.velikost != velikost7 &&
        obj.velikost != velikost10)
        return 0;
    s.cilexists = false;
    s.maxstep = maxstep_normal;
    TSearchClass cls;
    if (!obj.ukol || !set_up(s, obj, cls)) return 0;
    s.bestmvpts = 0;
    for (int32_t i = 1; i <= 3; ++i) {
        const int32_t threshold = maxnar * i / 3;
        zkousej_tridu(s, obj, cls, threshold, false, false);
        if (threshold >= s.bestres || prazdny(s) || threshold >= maxnar) break;
    }
    kreditu_k_dispozici -= s.testkroky + pausal_kreditu_za_hledani;
    return s.bestres == search_no_cost ? 0 : (s.beststart & 0xFFFF);
}

namespace unit_sim_default {
// The qualified kelm:: is essential in both wrappers: an unqualified call would find the wrapper
// itself and recurse without end.
int32_t hledej_cile(TQVUnit& unit, int32_t limit) {
    return kelm::hledej_cile(unit, limit);
}
int32_t zkousej_uhnout(TQVUnit& unit, int32_t limit) {
    return kelm::zkousej_uhnout(unit, limit);
}
} // namespace unit_sim_default

} // namespace kelm
