// Unit state, relation and ability predicates.
#include "rules/unit_predicates.h"

#include "core/diag/assertion.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

namespace kelm {

namespace {

// Answers questions about a unit by casting it to human, vehicle or building and testing its
// fields against the side, tech and attitude tables. Fitness feeds the readiness tests, and those
// in turn gate healing, repair, building and several abilities. Vehicles add a second path: a
// radar-controlled one depends on its remote driver, on what that driver sits in and on the power
// of that base, while one without fuel depends on finding a unit that pushes it. UnitStateHooks
// supplies power and profession answers, and each use tests the hook before calling it. Units are
// only read; the one value written back is new_class in the profession tests.
constexpr int32_t fit_health = 250;

// Directional: row a holds what side a thinks of side b, and the reverse may differ. A side
// outside 0..9 gives neutral instead of an out-of-range read, so it counts as neither friend nor
// enemy.
uint8_t attitude(int32_t a, int32_t b) {
    return valid_side(a) && valid_side(b)
               ? attitudes[static_cast<size_t>(a)][static_cast<size_t>(b)]
               : att_neutral;
}

// Gives -1 for a unit that is not a human, where get_class gives 0. A class comparison that
// succeeds here therefore also proves the unit is a human, and callers rely on that before reading
// its fields.
int32_t class_of(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->povolani : -1;
}

bool fit_driver(const TQVVehicle& v) {
    return v.driver && unit_is_fit(*v.driver);
}

// The crew test shared by readiness and readiness to fire.
bool vehicle_crew_ok(const TQVVehicle& v) {
    switch (v.controler) {
    case controler_human:
        return fit_driver(v);
    case controler_radar:
        return Remote_wehicle_can_be_active(&v);
    // Other controllers need no crew here, controler_desertrider included; unit_can_be_active is
    // the test that looks for its driver.
    default:
        return true;
    }
}

// Without a zeropower hook each base counts as powered.
bool base_has_power(int32_t base) {
    return !(UnitStateHooks.zeropower && UnitStateHooks.zeropower(base));
}

bool is_crane(int32_t base_weapon) {
    return base_weapon == weap_us_crane || base_weapon == weap_ru_crane;
}

bool first_task_is(const TQVUnit& u, ttaskkind kind) {
    return u.ukol && u.ukol->druh == kind;
}

} // namespace

// Expects a base weapon number. Among the listed ones, 13 and 52 are the two cranes and 49 is
// weap_ru_TimeLapser.
bool in_weap_no_attack(int32_t w) {
    switch (w) {
    case 1:
    case 11:
    case 12:
    case 13:
    case 15:
    case 30:
    case 32:
    case 49:
    case 51:
    case 52:
    case 55:
        return true;
    default:
        return false;
    }
}

int32_t unit_weapon(const TQVUnit& u) {
    if (const TQVVehicle* v = as_vehicle(&u)) return v->zbran;
    if (const TQVBuilding* b = as_building(&u)) return b->zbran;
    return 0;
}

int32_t unit_base_weapon(const TQVUnit& u) {
    return getBaseWeapon(unit_weapon(u));
}

// The -1 keeps other units apart from a building whose type lies outside the table, for which
// get_kind gives 0.
int32_t building_kind(const TQVUnit& u) {
    const TQVBuilding* b = as_building(&u);
    return b ? get_kind(b->druh) : -1;
}

// The table is indexed by tech first and side second. Both range checks must come before the read,
// since callers pass the side of a unit straight in.
bool side_has_tech(int32_t side, int32_t tech) {
    return valid_side(side) && tech >= 1 && tech <= maxtechs &&
           techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res;
}

// Makes a wounded human count as fit: with tech_StimDrugs, a human of narod 0 or 2 at health 1
// passes unit_is_fit. Side 0, the dead and those with Slept above 0 are excluded.
bool Unit_is_Stimulated(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && h->strana != 0 && h->health > 0 && side_has_tech(h->strana, tech_StimDrugs) &&
           (h->narod == 0 || h->narod == 2) && h->Slept <= 0;
}

bool inside_something(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && h->jeuvnitr;
}

// The comparison is strict: health 250 is unfit unless stimulated, 251 is fit.
bool unit_is_fit(const TQVUnit& u) {
    return u.health > fit_health || Unit_is_Stimulated(&u);
}

bool unit_ready(const TQVUnit* u) {
    if (!u) return false;
    bool ok = true;
    if (const TQVHuman* h = as_human(u)) {
        ok = !h->jeuvnitr && h->Slept <= 0;
    } else if (const TQVVehicle* v = as_vehicle(u)) {
        ok = !v->out_of_fuel && vehicle_crew_ok(*v);
        // Being pushed makes up for a failed test, but vozidlo_tlaceno gives null unless the
        // vehicle is out of fuel. A fuelled vehicle without a fit crew therefore stays unready,
        // while a pushed one is ready whatever its crew.
        if (!ok) ok = vozidlo_tlaceno(v) != nullptr;
    } else if (u->FTyp == jednbudova) {
        ok = u->FActivity != act_build;
    }
    return ok && unit_is_fit(*u);
}

// Differs from unit_ready for humans only: one inside a building still counts, one inside a
// vehicle does not.
bool unit_ready_plus(const TQVUnit* u) {
    if (const TQVHuman* h = as_human(u))
        return (!h->jeuvnitr || h->jeuvnitr->FTyp == jednbudova) && unit_is_fit(*h) &&
               h->Slept <= 0;
    return unit_ready(u);
}

bool unit_ready_plus2(const TQVUnit* u) {
    if (!unit_ready(u)) return false;
    if (const TQVBuilding* b = as_building(u)) {
        const int32_t t = b->druh;
        // Only building types with places for humans need somebody inside; the range check guards
        // the table read, and a type outside it skips this demand.
        if (t >= 0 && t < static_cast<int32_t>(defbuildings.buildings.size()) &&
            defbuildings.buildings[static_cast<size_t>(t)].humans > 0)
            return b->nuvnitr > 0;
    }
    return true;
}

// Looser than unit_ready: a human may be inside something, and a human-driven vehicle needs no
// driver. Bunkers and turrets, however, must also have power in their base, which unit_ready does
// not ask.
bool unit_can_be_ready(const TQVUnit* u) {
    if (!u) return false;
    bool ok = true;
    if (const TQVHuman* h = as_human(u)) {
        ok = h->Slept <= 0;
    } else if (const TQVVehicle* v = as_vehicle(u)) {
        ok =
            !v->out_of_fuel && (v->controler != controler_radar || Remote_wehicle_can_be_active(v));
    } else if (const TQVBuilding* b = as_building(u)) {
        const int32_t k = get_kind(b->druh);
        ok = b->FActivity != act_build;
        if (ok && (k == bud_bunker || k == bud_turret)) ok = base_has_power(b->base);
    }
    return ok && unit_is_fit(*u);
}

bool Remote_wehicle_can_be_active(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    // True for null and for units that are not radar-controlled, so callers can apply this test to
    // any unit without sorting out the type first.
    if (!v || v->controler != controler_radar) return true;
    const TQVHuman* d = v->Remote_driver;
    if (d && Unit_can_control_remote_vehicle(d)) {
        const TQVUnit* in = d->jeuvnitr;
        // A remote driver in a vehicle needs no base power; one in a building does.
        // Unit_can_control_remote_vehicle has already established that the driver is inside
        // something suitable.
        if (in && in->FTyp == jednvozidlo) return true;
        if (const TQVBuilding* b = as_building(in); b && base_has_power(b->base)) return true;
    }
    return v->out_of_fuel && vozidlo_tlaceno(v) != nullptr;
}

bool unit_can_be_controled(const TQVUnit* u) {
    // While ktery_hrac is 0 units of all sides pass; otherwise only those of that side.
    return u && (ktery_hrac == 0 || ktery_hrac == u->strana);
}

bool unit_can_be_active(const TQVUnit* u) {
    if (!unit_can_be_controled(u)) return false;
    if (const TQVVehicle* v = as_vehicle(u))
        if ((v->controler == controler_human || v->controler == controler_desertrider) &&
            !v->driver && !(v->out_of_fuel && vozidlo_tlaceno(v)))
            return false;
    return Remote_wehicle_can_be_active(u);
}

int32_t unit_idle(const TQVUnit* u) {
    if (!u) return 0;
    const bool no_task = !u->ukol || u->ukol->druh == ukolnic || u->ukol->druh == ukolcekejvbudove;
    // Idle answers are 1 in free mode and 2 outside it, and 0 means not idle. With no task and
    // activity 61, IdleTime 31 is enough and 30 is not.
    if (u->IdleTime > 30 && no_task && (u->FActivity < 9 || u->FActivity == act_lookaround))
        return u->freemode ? 1 : 2;
    // Where the side holds free mode, a unit outside it reports 2 even if it is busy.
    if (valid_side(u->strana) && HoldFreeMode[u->strana] && !u->freemode) return 2;
    return 0;
}

bool unit_ready_for_fire(const TQVUnit* u) {
    if (!u) return false;
    bool ok = true;
    if (const TQVHuman* h = as_human(u)) {
        if (h->jeuvnitr) {
            const int32_t k = building_kind(*h->jeuvnitr);
            // A human inside something can fire only from these building kinds or from a
            // mastodont. For a vehicle building_kind gives -1, so only the mastodont test can
            // accept it.
            ok = k == bud_armoury || k == bud_barracks || k == bud_breast || k == bud_fort ||
                 Unit_is_mastodont(h->jeuvnitr);
        }
        ok = ok && h->Slept <= 0;
    } else if (const TQVVehicle* v = as_vehicle(u)) {
        ok = !v->out_of_fuel && !in_weap_no_attack(getBaseWeapon(v->zbran)) && vehicle_crew_ok(*v);
    } else if (const TQVBuilding* b = as_building(u)) {
        const int32_t k = get_kind(b->druh);
        const bool manned = k == bud_armoury || k == bud_barracks || k == bud_breast ||
                            k == bud_bunker || k == bud_fort;
        // A bunker is in both groups and must satisfy both: somebody inside, and a weapon that may
        // attack plus a base with a nonzero pool_prodmax. A turret needs only the second part, and
        // a fort only the first.
        const bool powered_gun = k == bud_bunker || k == bud_turret;
        if (!manned && !powered_gun) return false;
        if (manned && b->nuvnitr == 0) ok = false;
        // With no pool_prodmax hook the gun counts as unpowered, the opposite of base_has_power,
        // which assumes power when its hook is absent.
        if (ok && powered_gun)
            ok = !in_weap_no_attack(b->zbran) && b->base != 0 && UnitStateHooks.pool_prodmax &&
                 UnitStateHooks.pool_prodmax(b->base) != 0;
    }
    return ok && unit_is_fit(*u) && !Unit_is_invisible(u);
}

// Finds the pusher by scanning the whole unit table, as the vehicle keeps no link back to it here.
// Slots may be null, and the target is matched by cislo. The fuel check comes first and spares the
// scan for most calls that cannot succeed.
TQVUnit* vozidlo_tlaceno(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    if (!v || !v->out_of_fuel) return nullptr;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* p = jednotky[i];
        if (p && p->placed && p->FActivity == act_push_vehicle && p->cilcinnosti &&
            p->cilcinnosti->cislo == v->cislo)
            return p;
    }
    return nullptr;
}

// Relations.

bool unit_is_enemy(const TQVUnit* a, const TQVUnit* b) {
    if (!a || !b) return false;
    // A bud_eon building is no one's enemy, and unit_is_friend accepts it whatever its side.
    if (building_kind(*b) == bud_eon) return false;
    if (attitude(a->strana, b->strana) == att_enemy) {
        const TQVVehicle* v = as_vehicle(b);
        // A vehicle that needs a driver and has none is not an enemy through attitude alone;
        // vehicles with other controllers are.
        if (!v || (v->controler != controler_human && v->controler != controler_desertrider) ||
            v->driver)
            return true;
    }
    // A side 0 unit becomes an enemy while its target belongs to the side of a, whatever the
    // attitude table says. A mastodont as a is exempt from this rule.
    return b->strana == 0 && b->AttackTarget && b->AttackTarget->strana == a->strana &&
           !Unit_is_mastodont(a);
}

// Follows unit_is_enemy, but with only a side known there is no mastodont exemption, so the two
// can differ for the same attacker.
bool unit_is_enemy_of_side(int32_t side, const TQVUnit* b) {
    if (!b || building_kind(*b) == bud_eon) return false;
    if (attitude(side, b->strana) == att_enemy) {
        const TQVVehicle* v = as_vehicle(b);
        if (!v || (v->controler != controler_human && v->controler != controler_desertrider) ||
            v->driver)
            return true;
    }
    return b->strana == 0 && b->AttackTarget && b->AttackTarget->strana == side;
}

bool unit_is_friend(const TQVUnit* a, const TQVUnit* b) {
    if (!a || !b) return false;
    return attitude(a->strana, b->strana) == att_friend || building_kind(*b) == bud_eon;
}

bool unit_is_friend_fire(const TQVUnit* a, const TQVUnit* b) {
    return unit_is_friend(a, b) && unit_is_fit(*b);
}

bool unit_is_friend2(const TQVUnit* a) {
    // Reads the attitude of a's side towards ktery_hrac, not the reverse.
    return a && (ktery_hrac == 0 || attitude(a->strana, ktery_hrac) == att_friend);
}

bool unit_is_neutral(const TQVUnit* a, const TQVUnit* b) {
    // Uses the attitude table alone, so a side 0 unit attacking the side of a can be neutral here
    // and still an enemy in unit_is_enemy.
    return a && b && attitude(a->strana, b->strana) == att_neutral;
}

// Vehicles, crews and care.

bool vehicle_is_unocupied(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && (v->controler == controler_human || v->controler == controler_desertrider) &&
           !v->driver;
}

namespace {
bool boarding_delay_over(const TQVVehicle& v) {
    // nastup_vystup may lie at most nvlimit ahead of tick. If nvlimit were 5, then at tick 100 a
    // value of 105 would pass and 106 would not. The cast makes the sum 64 bits wide.
    return static_cast<int64_t>(tick) + nvlimit >= v.nastup_vystup;
}
} // namespace

bool vehicle_can_be_entered(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v &&
           (v->controler == controler_human ||
            (v->controler == controler_desertrider && v->strana != 0)) &&
           !v->driver && boarding_delay_over(*v);
}

// The controller decides who may board: controler_human takes the class types from clt_soldier to
// clt_scientist, controler_desertrider takes only cl_noble and only when the vehicle is not on
// side 0.
bool vehicle_can_be_entered_by(const TQVUnit* u, const TQVUnit* hu) {
    const TQVVehicle* v = as_vehicle(u);
    const TQVHuman* h = as_human(hu);
    if (!v || !h || v->driver || !boarding_delay_over(*v)) return false;
    if (v->controler == controler_human) {
        const TClassType ct = get_class_type(*h);
        return ct >= clt_soldier && ct <= clt_scientist;
    }
    if (v->controler == controler_desertrider) return v->strana != 0 && h->povolani == cl_noble;
    return false;
}

bool unit_can_be_entered_by(const TQVUnit* v, const TQVUnit* h) {
    return as_vehicle(v) && vehicle_can_be_entered_by(v, h);
}

// The pusher is ignored; only the vehicle's motor, its empty tank and the absence of another
// pusher count.
bool vehicle_can_be_pushed_by(const TQVUnit* u, const TQVUnit*) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->motor == motor_spalovaci && v->out_of_fuel && !vozidlo_tlaceno(v);
}

bool unit_can_be_pushed_by(const TQVUnit* v, const TQVUnit* h) {
    return vehicle_can_be_pushed_by(v, h);
}

bool unit_can_be_refueled(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->motor == motor_spalovaci && v->fuel < v->maxfuel;
}

bool vehicle_can_be_leaved(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && (v->controler == controler_human || v->controler == controler_desertrider) &&
           v->driver;
}

bool unit_can_be_leaved(const TQVUnit* v) {
    return vehicle_can_be_leaved(v);
}

bool unit_is_live(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return as_human(u) || (v && v->typ_vozidla == typvozidla_zvire);
}

bool unit_is_mechanical(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->typ_vozidla != typvozidla_zvire;
}

bool unit_can_heal(const TQVUnit* u) {
    return as_human(u) && unit_ready(u) && get_class_type(*u) == clt_scientist;
}

bool unit_can_gain_first_aid(const TQVUnit* u) {
    // First aid stops at 500, while unit_can_be_healed accepts health up to 999. The repair pair
    // below splits at the same values.
    return unit_is_live(u) && u->health < 501;
}

bool unit_can_be_healed(const TQVUnit* u) {
    if (!unit_is_live(u) || u->health >= 1000) return false;
    const TQVHuman* h = as_human(u);
    // Animals pass at once; a human must be outside any building or vehicle.
    return !h || !h->jeuvnitr;
}

bool unit_can_repair(const TQVUnit* u) {
    return as_human(u) && unit_ready(u) && get_class_type(*u) == clt_mechanic;
}

bool unit_can_be_repaired(const TQVUnit* u) {
    return unit_is_mechanical(u) && u->health < 501;
}

bool unit_can_be_fully_repaired(const TQVUnit* u) {
    return unit_is_mechanical(u) && u->health < 1000;
}

bool unit_near_lab(const TQVUnit*) {
    return true;
}
bool unit_near_workshop(const TQVUnit*) {
    return true;
}

// Building work.

bool unit_can_build(const TQVUnit* u) {
    if (!u) return false;
    return class_of(u) == cl_engineer || (as_vehicle(u) && is_crane(unit_base_weapon(*u)));
}

bool unit_can_be_builded(const TQVUnit* u) {
    return as_building(u) && u->FActivity == act_build;
}

bool unit_can_help_build(const TQVUnit* u, const TQVUnit* b) {
    if (!u || !unit_ready(u)) return false;
    // On a bud_behemoth only cl_mechanic may work, which shuts out cranes too since class_of gives
    // -1 for them. A null b skips this rule.
    if (b && building_kind(*b) == bud_behemoth) return class_of(u) == cl_mechanic;
    if (as_human(u)) return get_class_type(*u) < clt_apeman || class_of(u) == cl_apeman_engineer;
    return as_vehicle(u) && is_crane(unit_base_weapon(*u));
}

bool unit_can_repair_building(const TQVUnit* u, const TQVUnit* b) {
    if (!u || !unit_ready(u)) return false;
    if (b && building_kind(*b) == bud_behemoth) return class_of(u) == cl_mechanic;
    const int32_t c = class_of(u);
    // Narrower than unit_can_help_build, which also accepts humans of the other class types below
    // clt_apeman.
    if (as_human(u)) return c == cl_engineer || c == cl_apeman_engineer;
    return as_vehicle(u) && is_crane(unit_base_weapon(*u));
}

bool unit_can_be_repaired_building(const TQVUnit* b, const TQVUnit* worker) {
    const TQVBuilding* bu = as_building(b);
    if (!bu) return false;
    if (bu->health < bu->maxhealth) return true;
    const TQVHuman* h = as_human(worker);
    // At full health a human can still work on it if skills[2] exceeds the level: skill 5 does for
    // level 4, skill 4 does not. A damaged building is accepted earlier without looking at the
    // worker.
    return h && h->skills[2] > bu->level;
}

// Special abilities.

bool unit_can_crawl(const TQVUnit* u) {
    const int32_t c = class_of(u);
    return (c == 1 || c == 7) && unit_ready(u);
}

bool unit_can_place_charges(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    if (!h || (h->povolani != 1 && h->povolani != 7) || h->narod != 2 || !unit_ready(h))
        return false;
    // Either a current task with param1 equal to 0 or a charge of 0 is enough.
    return (h->ukol && h->ukol->param1 == 0) || h->charge == 0;
}

bool unit_can_fire_charges(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && (h->povolani == 1 || h->povolani == 7) && h->narod == 2;
}

bool Unit_can_tame(const TQVUnit* u, const TQVUnit* target) {
    const int32_t c = class_of(u);
    if (c != cl_scientist && c != cl_noble) return false;
    // Without a target the answer covers class alone; the tech needed by a scientist is tested
    // only once a target is given.
    if (!target) return true;
    if (target->health <= fit_health) return false;
    if (c == cl_scientist)
        return side_has_tech(u->strana, tech_ApeLang) && as_human(target) &&
               get_class_type(*target) == clt_apeman && target->strana == 0;
    if (Unit_is_mastodont(target) && target->strana != u->strana) return true;
    // Unit_is_tiger holds only for humans, so the result of as_human can be dereferenced.
    return Unit_is_tiger(target) && !as_human(target)->Tamer;
}

bool Unit_can_hack(const TQVUnit* u) {
    return class_of(u) == cl_scientist && side_has_tech(u->strana, tech_Virus);
}

bool unitCanBeHackedBy(const TQVUnit* target, const TQVUnit* hacker) {
    const TQVVehicle* v = as_vehicle(target);
    if (!v || !hacker || v->controler != controler_computer || Unit_is_Behemoth(v)) return false;
    // Friendship must hold in both directions to count as mutual. Only then does
    // Can_construct_next_vehicle decide; in other cases the hack is allowed.
    const bool mutual = attitude(v->strana, hacker->strana) == att_friend &&
                        attitude(hacker->strana, v->strana) == att_friend;
    return !mutual || Can_construct_next_vehicle(hacker->strana, controler_computer);
}

bool Unit_can_contaminate(const TQVUnit* u) {
    return class_of(u) == cl_scientist && u->narod == 2;
}

bool Place_can_be_contaminate(int32_t x, int32_t y, int32_t side) {
    return Get_spec_at_pos(x, y, side) == spec_kelmium;
}

bool Unit_can_PlaceHiddenCamera(const TQVUnit* u) {
    return class_of(u) == cl_engineer && u->narod == 2 && side_has_tech(u->strana, tech_HidCam);
}

bool Unit_can_PlaceTeleportExit(const TQVUnit* u) {
    return class_of(u) == cl_scientist && u->narod == 3;
}

bool Unit_can_control_remote_vehicle(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    if (!h || h->povolani != cl_mechanic || !h->jeuvnitr) return false;
    // Two places qualify: a bud_ct building, or a vehicle whose base weapon is
    // weap_ar_control_tower.
    if (as_building(h->jeuvnitr)) return building_kind(*h->jeuvnitr) == bud_ct;
    return as_vehicle(h->jeuvnitr) && unit_base_weapon(*h->jeuvnitr) == weap_ar_control_tower;
}

bool Unit_can_control_next_remote_vehicle(const TQVUnit* u) {
    // skills[3] is the limit on vehicles held at once: at 4, a RemoteCount of 3 allows one more
    // and 4 does not. The first test guarantees a human inside something.
    return Unit_can_control_remote_vehicle(u) && as_human(u)->RemoteCount < as_human(u)->skills[3];
}

bool Unit_can_be_invisible(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    if (!h) return false;
    // valid_side must come first because the side indexes MikroParams.
    if (valid_side(h->strana) && MikroParams[h->strana].OptoLab &&
        side_has_tech(h->strana, tech_PartInvis) && h->narod == 1)
        return true;
    if (first_task_is(*h, ukolMakeInvisible) && h->ukol->param1 == 1) return true;
    // Keeps the answer true for a human already in act_invisible with cincilx 1, even without the
    // lab or the tech; Unit_is_invisible depends on this.
    return h->FActivity == act_invisible && h->cincilx == 1;
}

bool Unit_is_invisible(const TQVUnit* u) {
    return Unit_can_be_invisible(u) && u->FActivity == act_invisible;
}

bool Unit_can_change_profession(const TQVUnit* u, const TQVUnit* b, int32_t& new_class) {
    const TQVHuman* h = as_human(u);
    if (!h) return false;
    // With no hook the answer is -3, which hands the decision to the native rules.
    const int32_t answer = UnitStateHooks.canChangeProfession
                               ? UnitStateHooks.canChangeProfession(*h, b, new_class)
                               : -3;
    return Unit_can_change_profession_answered(answer, u, b, new_class);
}

bool Unit_can_change_profession_answered(int32_t answer, const TQVUnit* u, const TQVUnit* b,
                                         int32_t& new_class) {
    const TQVHuman* h = as_human(u);
    if (!h) return false;
    if (answer == -2) return true;
    if (answer == -1) return false;
    if (answer != -3) {
        new_class = answer;
        return true;
    }
    if (new_class > 21) return true;
    if (!as_building(b) || new_class == h->povolani) return false;
    // Tech and nation come from the building, not from the human who wants to change.
    const int32_t k = building_kind(*b), s = b->strana, n = b->narod;
    const TClassType ct = get_class_type(*h);
    if (ct >= clt_soldier && ct <= clt_scientist) {
        // The four basic professions need no tech or nation; only the building kind is checked, in
        // the switch below.
        if (new_class >= 1 && new_class <= 4) {
        } else if (new_class == cl_sniper) {
            if (n != 1 || !side_has_tech(s, tech_LasSight)) return false;
        } else if (new_class == cl_mortarer) {
            if (n != 2 || !side_has_tech(s, tech_Mortar)) return false;
        } else if (new_class == cl_bazooker) {
            if (n != 3 || !side_has_tech(s, tech_Bazooka)) return false;
        } else {
            return false;
        }
    } else if (ct == clt_apeman) {
        if ((h->povolani == cl_apeman_soldier && new_class == 1) ||
            (h->povolani == cl_apeman_engineer && new_class == 2))
            return false;
        // Requests 1 and 2 are turned into the apeman classes before the tech tests. The caller
        // sees the changed new_class even when a later test refuses.
        if (new_class == 1) new_class = cl_apeman_soldier;
        if (new_class == 2) new_class = cl_apeman_engineer;
        if (new_class == cl_apeman_soldier) {
            if (!side_has_tech(s, tech_ApeAgres) || n == 1) return false;
        } else if (new_class == cl_apeman_engineer) {
            if (!side_has_tech(s, tech_ApePsych) || n == 2) return false;
        } else if (new_class == cl_apeman_kamikaze) {
            if (!side_has_tech(s, tech_ApeBrain) || n != 2) return false;
        } else if (new_class != cl_apeman) {
            return false;
        }
    } else {
        return false;
    }
    // Last condition: the class sets which building kinds will do, so class 3 needs a workshop,
    // factory or bud_ct. Classes not listed accept any building.
    switch (new_class) {
    case 1:
    case 5:
    case 8:
    case 9:
    case 15:
    case 17:
        return k == bud_armoury || k == bud_barracks;
    case 2:
    case 16:
        return k == bud_depot || k == bud_warehouse || k == bud_fort;
    case 3:
        return k == bud_workshop || k == bud_factory || k == bud_ct;
    case 4:
        return k == bud_lab || k == bud_lab1 || k == bud_lab2;
    default:
        return true;
    }
}

// Kind tests.

bool Unit_is_Nature(const TQVUnit* u) {
    const int32_t c = class_of(u);
    // Classes 12 to 14 and 18 to 21 count, and only on side 0: a class 12 unit that has joined
    // another side no longer does.
    return u && u->strana == 0 && ((c >= 12 && c <= 14) || (c >= 18 && c <= 21));
}
bool Unit_is_mastodont(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->podvozek == chassis_mastodont;
}
bool Unit_is_buldozer(const TQVUnit* u) {
    return as_vehicle(u) && u->typ_utoku == typutoku_bulldozer;
}
bool Unit_is_tiger(const TQVUnit* u) {
    return class_of(u) == cl_tiger;
}
bool Unit_is_prakun(const TQVUnit* u) {
    return class_of(u) == cl_prakun;
}
bool Unit_is_Vakomys(const TQVUnit* u) {
    return class_of(u) == cl_baggie;
}
bool Unit_is_phororhacos(const TQVUnit* u) {
    return class_of(u) == cl_phororhacos;
}
bool Unit_is_DoubleLaser(const TQVUnit* u) {
    // The casts come first because unit_base_weapon takes a reference and only these two types
    // carry a weapon.
    return (as_vehicle(u) || as_building(u)) && unit_base_weapon(*u) == weap_us_DoubleLaser;
}
bool Unit_is_TimeLapser(const TQVUnit* u) {
    return (as_vehicle(u) || as_building(u)) && unit_base_weapon(*u) == weap_ru_TimeLapser;
}
bool Unit_is_Behemoth(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->typ_vozidla == typvozidla_behemoth;
}
bool Unit_is_Teleport(const TQVUnit* u) {
    return as_building(u) && building_kind(*u) == bud_teleport;
}

int32_t get_damage_type(const TQVUnit* u) {
    if (as_human(u)) return 1;
    if (const TQVVehicle* v = as_vehicle(u)) return v->typ_vozidla == typvozidla_zvire ? 1 : 2;
    if (as_building(u)) return 3;
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

} // namespace kelm
