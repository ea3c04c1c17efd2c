// Range tests, target choice and the firing state machines.
#include "units/weapons.h"

#include "core/startup/global_init.h"
#include "map/double_lasers.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "map/weapon_reach.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/firing.h"
#include "units/target_search.h"
#include "units/unit_sim_calls.h"
#include "units/wounds.h"

#include <algorithm>
#include <cstdlib>

namespace kelm {

namespace {

// Runs a unit's weapon for one tick: weapons_tick lets vyber_cil_utoku write the choice into
// AttackTarget or MistoUtokuX/Y, then hands the unit to the state machine for people, vehicles,
// buildings or behemoths. That order matters, since the state machines read the choice from those
// fields and treat the hex 0,0 as no place. Two counters on the unit drive them: strileni holds
// the firing ticks left in a burst, nabijeni the reload ticks left. On a firing tick a rhythm
// function decides from faze_strelby whether a shot leaves; on other ticks rest brings that phase
// back. The range tests serve both the choice and the firing.
constexpr int32_t upgrade_machine_gun_rate = 11, upgrade_heavy_gun_aiming = 14;
constexpr int32_t chassis_behemoth_component = 26;

enum class TWeaponKind : uint8_t { human, vehicle, building, behemoth };

// Attack types whose reach is measured to a target unit. A type in neither this list nor the melee
// one is tested as indirect fire, against a hex, so a new type left out of both lands there.
bool direct_fire(int32_t t) {
    return t == 1 || t == 2 || t == 3 || t == 5 || t == 8 || t == 29;
}
bool melee(int32_t t) {
    return t == 11 || t == 12 || t == 19 || t == 26;
}

// The count is read for the whole fog group of the asking unit, so a target seen by another member
// of the group passes too.
bool seen_by(const TQVUnit& who, const TQVUnit& target) {
    return target.kdokolikvidi[static_cast<size_t>(fog_group(who))] > 0;
}

// False for people, buildings and null vehicles, so callers may ask it of any unit before they
// cast.
bool component(const TQVUnit& u) {
    const TQVVehicle* v = as_vehicle(&u);
    return v && v->podvozek == chassis_behemoth_component;
}
// Slot 1 of a component's own array is read as its behemoth, while on the behemoth itself slots 1
// to 9 hold the components. Call it on a component, and expect null.
TQVVehicle* behemoth_of(const TQVVehicle& c) {
    return c.BehemothWeapons[1];
}

// The signed difference a - b of two directions in 36ths, folded into -18..17.
int32_t fold36(int32_t a) {
    // The 54 keeps the operand positive when the remainder is negative: -35 gives 19, then 1, and
    // 35 gives 89 % 36 = 17, then -1. A difference of exactly 18 comes out as -18.
    return ((a % 36) + 54) % 36 - 18;
}

// One step of the turret the short way towards aim (36ths).
int8_t turn_toward(int32_t current, int32_t aim) {
    if (current == aim) return static_cast<int8_t>(current);
    // Both angles must lie in 0..35. From 35 to 2 the distance upwards is 3, so the step goes up
    // and wraps to 0; from 0 to 35 it is 35, so the step goes down to 35. A target exactly
    // opposite, at 18, is reached upwards.
    const bool up = ((aim - current + 36) % 36) < 19;
    return static_cast<int8_t>(((current + (up ? 1 : -1)) % 36 + 36) % 36);
}
// One step of a relative angle towards r, kept within -limit..limit.
int8_t step_toward(int32_t current, int32_t r, int32_t limit) {
    // The two comparisons add up to +1, 0 or -1. An angle already beyond the limit is pulled to it
    // at once: 20 with limit 2 becomes 19 and is then cut to 2.
    int32_t v = current + (r > current) - (r < current);
    if (v > limit) v = limit;
    if (v < -limit) v = -limit;
    return static_cast<int8_t>(v);
}

// A true result guarantees that the unit is a human with a non-null jeuvnitr; callers cast and
// dereference on the strength of it.
bool is_noble_on_mastodon(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h && h->povolani == cl_noble && h->jeuvnitr && Unit_is_mastodont(h->jeuvnitr);
}

// An invisible unit stays available to its own side, so orders of that side against it still work.
bool visible_for(const TQVUnit& u, const TQVUnit& t) {
    return !Unit_is_invisible(&t) || t.strana == u.strana;
}

// An attack made while turning falls back to the plain turn, so the turn itself goes on. Other
// activities are left as they are, which lets callers use this without checking first.
void end_attack_activity(TQVUnit& u) {
    if (u.FActivity == act_attack)
        u.SetActivity(act_none);
    else if (u.FActivity == act_attack_left)
        u.SetActivity(act_left);
    else if (u.FActivity == act_attack_right)
        u.SetActivity(act_right);
}

// Counts down the ticks since the last shot, which a shot sets to 10 (20 or 50 for behemoths).
// Several turrets wait for it to reach 0 before they swing back to rest.
void idle(TQVUnit& u) {
    end_attack_activity(u);
    if (u.kdystrilel > 0) --u.kdystrilel;
}

void sound(TQVUnit& u, bool on) {
    if (CombatHooks.weapon_sound) CombatHooks.weapon_sound(u, on);
}

void remark(TQVUnit& u, int32_t limit, int32_t below) {
    if (rand_hlasky(limit) < below) sim::exclamation(at_in_combat, u, ex_generic, 0, false);
}

// The phase counter on a tick without a shot (the rest column).
void rest(TQVUnit& u, TWeaponKind kind) {
    const int32_t t = u.typ_utoku;
    int8_t& f = u.faze_strelby;
    const bool human = kind == TWeaponKind::human;
    const bool vehicle = kind == TWeaponKind::vehicle;
    // Moves the phase on only if a shot has set it above 0. With limit 12 a shot leaves it at 1,
    // and the twelfth rest tick makes it 13 and so 0.
    const auto run = [&](int32_t limit) {
        if (f > 0) {
            ++f;
            if (f > limit) f = 0;
        }
    };
    switch (t) {
    case 0:
        if (vehicle) f = 0;
        break;
    case 1:
    case 10:
        f = 0;
        break;
    case 2:
        // For people this phase runs on without a shot, cycling through 0 to 12, whereas machines
        // need a shot to start it.
        if (human) {
            ++f;
            if (f > 12) f = 0;
        } else {
            run(12);
        }
        break;
    case 3:
    case 29:
        // Clearing the phase throws away a wind-up under way: human_rhythm has to count from 1
        // again before the shot.
        if (human) f = 0;
        break;
    case 4:
        run(12);
        break;
    case 5:
        // A phase of 1 is held as 2 for one more tick and then dropped, so a single rest tick does
        // not clear it completely.
        if (human) f = f == 1 ? 2 : 0;
        break;
    case 6:
        run(20);
        break;
    case 7:
    case 23:
        if (!human) f = 0;
        break;
    case 8:
        if (human || kind == TWeaponKind::building) f = 0;
        break;
    case 9:
        if (vehicle || kind == TWeaponKind::building) f = 0;
        break;
    case 11:
        if (human) f = 0;
        if (vehicle) {
            // A phase above 0 means every_4th has started the sound, so it is stopped once, on the
            // first rest tick.
            if (f > 0) sound(u, false);
            f = 0;
        }
        break;
    case 12:
        if (vehicle) {
            sound(u, false);
            f = 0;
        }
        break;
    default:
        break;
    }
}

// Passes 0 as the last argument of vystreli; double_laser_shot passes an attack type there
// instead.
void shoot(TQVUnit& u, TQVUnit* target, int32_t x, int32_t y, bool first) {
    vystreli(u, target, x, y, first, 0);
}

// Starts the sound when the phase is 0, that is after a rest has cleared it, so a running burst
// does not restart it. Without even the shots fall on phases 1, 5, 9 and so on, the first on the
// opening tick; with it they fall on 2, 4, 6.
void every_4th(TQVUnit& u, TQVUnit* target, int32_t x, int32_t y, bool even) {
    if (u.faze_strelby == 0) sound(u, true);
    ++u.faze_strelby;
    const bool hit = even ? u.faze_strelby % 2 == 0 : u.faze_strelby % 4 == 1;
    if (hit) shoot(u, target, x, y, u.faze_strelby == 1);
}

// Shoots on every call and sets the phase to 1 instead of counting it, so the number of shots in a
// burst follows from how many firing ticks reach it.
void single(TQVUnit& u, TQVUnit* target, int32_t x, int32_t y) {
    u.faze_strelby = 1;
    sound(u, true);
    shoot(u, target, x, y, true);
}

// Looks at the first task alone; a matching task further back in the list stays.
void drop_first_task_if(TQVUnit& u, ttaskkind a, ttaskkind b) {
    if (u.ukol && (u.ukol->druh == a || u.ukol->druh == b)) remove_first_task(&u, false);
}

// Makes no shot here. The target hex is copied into the activity's own fields because
// MistoUtokuX/Y are cleared at the next choice of target. The attack task goes as well, or that
// choice would find the same order again.
void kelmite_ignition(TQVUnit& u, int32_t x, int32_t y) {
    u.SetActivity(act_kelmite_rocket_ignition);
    u.cincilx = x;
    u.cincily = y;
    u.faze = 1;
    u.nfazi = 20;
    u.novacinnost = true;
    sound(u, true);
    drop_first_task_if(u, ukolutok, ukolutoknamisto);
}

// The shot rhythm of a human's attack type on a firing tick.
void human_rhythm(TQVHuman& h, const tdefattack& a, TQVUnit* target, int32_t x, int32_t y) {
    int8_t& f = h.faze_strelby;
    switch (h.typ_utoku) {
    case 1:
        every_4th(h, target, x, y, false);
        remark(h, 300, 1);
        break;
    case 3:
    case 29:
        ++f;
        if (f == 1) remark(h, 100, 20);
        // The shot falls 30 ticks before the burst ends. With firing_time 40 it leaves on the
        // tenth firing tick, the phase jumps to -30, and the 30 ticks left in the burst count it
        // up to exactly 0, ready for the next wind-up.
        if (a.firing_time - 30 == f) {
            // The second attack is made active for this one shot and switched back below. The
            // timing in a was looked up by the caller before the switch, so it belongs to the
            // attack that was active then.
            const bool second = h.UseAttack == 2;
            if (second) ChangeActiveAttackLite(h, 2);
            sound(h, true);
            shoot(h, target, x, y, true);
            f = -30;
            if (second) {
                const tukol* t = h.ukol.get();
                const TQVUnit* who = target;
                // With a vehicle as target the effect is looked for on its driver, not on the
                // vehicle.
                if (const TQVVehicle* v = as_vehicle(target)) who = v->driver;
                const TQVHuman* victim = as_human(who);
                // The task ends once the victim really sleeps; until then it stays first and the
                // shot is repeated.
                if (t && t->druh == ukolSoporific && victim && victim->Slept > 0)
                    remove_first_task(&h, false);
                ChangeActiveAttackLite(h, 1);
            }
        }
        break;
    case 4: {
        // UseAttack 2 and 3 come from the space and time shifting tasks. Such a task is spent by a
        // single shot, after which the first attack is active again.
        const bool mode = h.UseAttack == 2 || h.UseAttack == 3;
        if (mode) ChangeActiveAttackLite(h, h.UseAttack);
        single(h, target, x, y);
        remark(h, 100, 20);
        if (mode) {
            drop_first_task_if(h, ukolSpaceShifting, ukolTimeShifting);
            ChangeActiveAttackLite(h, 1);
        }
        break;
    }
    case 5:
        ++f;
        if (f == 1) remark(h, 100, 20);
        // Same scheme as above with a tail of 10: firing_time 25 shoots on phase 15, and the last
        // 10 ticks bring the phase from -10 back to 0.
        if (a.firing_time - 10 == f) {
            sound(h, true);
            shoot(h, target, x, y, true);
            f = -10;
        }
        break;
    case 6:
    case 8:
        single(h, target, x, y);
        remark(h, 100, 20);
        break;
    case 10:
        every_4th(h, target, x, y, true);
        if (f == 1) remark(h, 100, 20);
        break;
    case 11:
        every_4th(h, target, x, y, false);
        remark(h, 100, 20);
        break;
    case 19:
        sound(h, true);
        ++f;
        sim::exclamation(at_in_combat, h, ex_generic, 0, false);
        shoot(h, target, x, y, f == 1);
        break;
    case 26:
        shoot(h, target, x, y, true);
        break;
    default:
        break;
    }
}

// The shot rhythm of a vehicle, building or behemoth.
void machine_rhythm(TQVUnit& u, TWeaponKind kind, const tdefattack& a, TQVUnit* target, int32_t x,
                    int32_t y) {
    const bool vehicle = kind == TWeaponKind::vehicle;
    const bool building = kind == TWeaponKind::building;
    const bool behemoth = kind == TWeaponKind::behemoth;
    switch (u.typ_utoku) {
    case 0:
        if (vehicle) {
            ++u.faze_strelby;
            // One shot at seven tenths of the firing time, in whole numbers: firing_time 20 shoots
            // on phase 14. The equality test makes sure the other ticks of the burst pass without
            // one.
            if (a.firing_time * 7 / 10 == u.faze_strelby) shoot(u, target, x, y, true);
        }
        break;
    case 1:
        every_4th(u, target, x, y, false);
        break;
    case 2:
    case 4:
    case 6:
    case 7:
        single(u, target, x, y);
        break;
    case 8:
        if (!behemoth) single(u, target, x, y);
        break;
    case 9:
        if (vehicle || building) single(u, target, x, y);
        break;
    case 10:
        every_4th(u, target, x, y, true);
        break;
    case 11:
        if (vehicle) every_4th(u, target, x, y, false);
        break;
    case 12:
        if (vehicle) {
            if (u.faze_strelby == 0) sound(u, true);
            ++u.faze_strelby;
            // The attack needs something to work on, a unit or an obstacle in the hex; without
            // either the phase and the sound run but no shot is made.
            const bool obstacle = !invalid_hex(x, y) && hexes[y][x].prek != nullptr;
            if (u.faze_strelby % 4 == 1 && (target || obstacle))
                shoot(u, target, x, y, u.faze_strelby == 1);
            // strileni counts down, so the obstacle goes when three quarters of the burst are
            // over: with firing_time 40 and no freq_delay, on the thirtieth tick, when 10 are
            // left.
            if (obstacle && u.strileni == a.firing_time / 4) {
                DestroyEnvironment(x, y);
                // The order is dropped only if it names this very hex, so an obstacle cleared on
                // the way to another place leaves that order standing.
                if (u.ukol && u.ukol->druh == ukolutoknamisto && u.ukol->cilxs == x &&
                    u.ukol->cilys == y)
                    remove_first_task(&u, false);
            }
        }
        break;
    case 19:
        if (vehicle) shoot(u, target, x, y, u.faze_strelby == 1);
        break;
    case 23:
        if (vehicle || building) kelmite_ignition(u, x, y);
        break;
    default:
        break;
    }
}

// Rule 2 of the common rhythm: a firing tick. Returns the count-down before the shot rhythm.
void start_firing_tick(TQVUnit& u, int32_t firing_time, int32_t aiming_time) {
    // One more than the aiming time, because common_start takes one off at the next tick before
    // anything reads it. With firing_time 3 and aiming_time 5, three firing ticks are followed by
    // reload ticks at 5, 4, 3, 2 and 1, and the burst after them starts on tick 9. The first
    // reload tick is therefore the one where nabijeni equals the aiming time. The sum has to fit
    // in eight bits.
    u.nabijeni = static_cast<uint8_t>(aiming_time + 1);
    if (u.strileni == 0) u.strileni = static_cast<uint8_t>(firing_time);
}

// 0 stands for no weapon: people and crates get it, and unit_attack turns it into null for the
// latter.
int32_t weapon_number(const TQVUnit& u) {
    if (const TQVVehicle* v = as_vehicle(&u)) return v->zbran;
    if (const TQVBuilding* b = as_building(&u)) return b->zbran;
    return 0;
}

// The weapon's times with the side's upgrades (vehicles, buildings, behemoths).
void machine_times(const TQVUnit& u, const tdefattack& a, int32_t& firing, int32_t& aiming) {
    firing = a.firing_time;
    aiming = a.aiming_time;
    // The upgrades apply by base weapon, so variants of one weapon share them. Multiplying before
    // dividing keeps the precision: an aiming time of 40 at 75 percent becomes 30. The firing code
    // must use these results and not the raw table times, or its test for the first reload tick
    // misses.
    const int32_t base = getBaseWeapon(weapon_number(u));
    if (base == 6 || base == 46)
        aiming = aiming * side_upgrade_percent(u.strana, upgrade_heavy_gun_aiming) / 100;
    if (base == 2 || base == 24 || base == 42)
        firing = firing * side_upgrade_percent(u.strana, upgrade_machine_gun_rate) / 100;
}

// A burst that was broken off keeps its remaining ticks and can go on until the reload runs out.
// Then strileni is cleared, so that the next burst starts at full length. With reload false both
// counters stand still.
void common_start(TQVUnit& u, bool reload = true) {
    u.chce_strilet = false;
    if (reload && u.nabijeni > 0) {
        --u.nabijeni;
        if (u.nabijeni == 0) u.strileni = 0;
    }
}

// The hex a target stands on, led one hex along a forward move.
void led_target_hex(const TQVUnit& target, int32_t& x, int32_t& y) {
    x = target.xs;
    y = target.ys;
    if (target.FTyp == jednbedny) return;
    if (target.FActivity == act_forward_left || target.FActivity == act_forward ||
        target.FActivity == act_forward_right) {
        int32_t nx = x, ny = y;
        // The lead is dropped when the step leaves the map, and the target's own hex stays.
        // Backward moves and turns are not led at all.
        hex_step(nx, ny, target.smerpoh % 7);
        if (!invalid_hex(nx, ny)) {
            x = nx;
            y = ny;
        }
    }
}

// The aim in 36ths at a target unit between two hexes, interpolated by its move's progress.
int32_t aim_at_unit(const TQVUnit& u, const TQVUnit& t) {
    // A target that is not between two hexes is aimed at where it stands. The test of nfazi also
    // protects the division below.
    if (t.FTyp == jednbedny || t.nfazi <= 0 || (t.b_hx == t.e_hx && t.b_hy == t.e_hy))
        return urci_smer36(u.xs, u.ys, t.xs, t.ys);
    const int32_t d1 = urci_smer36(u.xs, u.ys, t.b_hx, t.b_hy);
    const int32_t d2 = urci_smer36(u.xs, u.ys, t.e_hx, t.e_hy);
    const int32_t faze = std::clamp(t.faze, 0, t.nfazi);
    return round_even(static_cast<double>(d1 * (t.nfazi - faze) + d2 * faze) / t.nfazi) % 36;
}

} // namespace

// Returns a pointer into the shared rule tables, which the caller must not keep as its own, or
// null for a class out of range or a unit without a weapon. Callers have to test it.
const tdefattack* unit_attack(const TQVUnit& u) {
    if (const TQVHuman* h = as_human(&u)) {
        if (h->povolani > maxclasses) return nullptr;
        // An active attack outside 1..3 falls back to the first, which keeps the index inside the
        // table.
        const int32_t n = h->AktivniUtok >= 1 && h->AktivniUtok <= 3 ? h->AktivniUtok : 1;
        return &defhumans.classes[h->povolani].attack[static_cast<size_t>(n)];
    }
    const int32_t w = weapon_number(u);
    if (w >= 1 && w <= maxweapons) return &defvehicles.weapons[static_cast<size_t>(w)].attack;
    return nullptr;
}

// The full width of a component weapon's arc in 36ths of a circle. Callers halve it: 10 means 5
// steps, or 50 degrees, to either side.
int32_t GetWeaponRadius(int32_t weapon) {
    if (weapon == 56 || weapon == 57) return 10;
    if (weapon == 58) return 12;
    return 4;
}

bool UMikroWeapons_HasAttackGround(const TQVUnit& unit) {
    if (unit.FTyp != jednvozidlo && unit.FTyp != jednbudova) return false;
    const tdefattack* a = unit_attack(unit);
    return a && a->attackGround;
}

// Tests reach alone; fog, facing and turret arcs are left to jednotka_v_dostrelu. The range comes
// in as parameters, so a caller may ask about other limits than the unit's present ones. Melee
// types ignore both limits.
bool jednotka_muze_byt_v_dostrelu(const TQVUnit* unit, const TQVUnit* target, int32_t minrange,
                                  int32_t maxrange) {
    if (!unit || !target) return false;
    const int32_t t = unit->typ_utoku;
    if (t == 0) return false;
    if (direct_fire(t)) return v_dosahu_prime_strelby(*unit, *target, minrange, maxrange);
    if (melee(t))
        return v_dosahu_utoku_zblizka(const_cast<TQVUnit&>(*unit), target->xs, target->ys);
    return v_dosahu_neprime_strelby(*unit, target->xs, target->ys, minrange, maxrange);
}

bool jednotka_v_dostrelu(const TQVUnit* unit, const TQVUnit* target) {
    if (!unit || !target) return false;
    // Buildings may be targeted without being seen. In a single-player game the fog binds the
    // local side alone; in multiplayer it binds all sides.
    if (target->FTyp != jednbudova && druh_fogu == 0 &&
        (Multiplayer || unit->strana == ktery_hrac) && !seen_by(*unit, *target))
        return false;
    const TQVVehicle* v = as_vehicle(unit);
    const bool limited = v && v->druh_otaceni == static_cast<uint8_t>(rotatetype_limited);
    if (v && component(*v) && limited) {
        const TQVVehicle* b = behemoth_of(*v);
        if (!b) return false;
        // The middle of the component's arc, brought into 0..35. With directions 30 and 10 it lies
        // at 4; a target at 1 is 3 steps off, inside a radius of 10 (half 5) but outside one of 4
        // (half 2).
        const int32_t base = ((b->zbran_cilsmer + v->WeaponDirection) % 36 + 36) % 36;
        const int32_t d = urci_smer36(v->xs, v->ys, target->xs, target->ys);
        if (std::abs(fold36(d - base)) > GetWeaponRadius(v->zbran) / 2) return false;
    }
    if (is_noble_on_mastodon(*unit)) {
        const TQVUnit* m = static_cast<const TQVHuman*>(unit)->jeuvnitr;
        // smer counts six directions, so times 6 gives 36ths. The rider can shoot only within a
        // fixed angle of the way the mount faces.
        const int32_t d = urci_smer36(unit->xs, unit->ys, target->xs, target->ys);
        if (std::abs(fold36(d - m->smer * 6)) > noble_mastodont_angle) return false;
    }
    if (!jednotka_muze_byt_v_dostrelu(unit, target, unit->min_dosah_utoku, unit->max_dosah_utoku))
        return false;
    // An ordinary limited weapon needs the chassis turned to the target's sixth of the circle.
    // Components are left out because their arc was tested above.
    if (limited && !component(*unit))
        return urci_smer(unit->xs, unit->ys, target->xs, target->ys) == unit->smer;
    return true;
}

bool jednotka_v_dostrelu_hook(const TQVUnit& unit, const TQVUnit& target) {
    return jednotka_v_dostrelu(&unit, &target);
}

bool misto_v_dostrelu(const TQVUnit* unit, int32_t x, int32_t y) {
    if (!unit) return false;
    const int32_t t = unit->typ_utoku;
    bool in = false;
    if (t == 0) return false;
    if (melee(t)) {
        in = v_dosahu_utoku_zblizka(const_cast<TQVUnit&>(*unit), x, y);
    } else if (direct_fire(t) && !UMikroWeapons_HasAttackGround(*unit)) {
        // Direct fire without ground attack cannot shoot at a bare hex: an empty or off-map hex is
        // out of reach, and otherwise the unit standing there is what gets measured.
        const TQVUnit* there = invalid_hex(x, y) ? nullptr : hexes[y][x].jedn;
        if (!there) return false;
        in = v_dosahu_prime_strelby(*unit, *there, unit->min_dosah_utoku, unit->max_dosah_utoku);
    } else {
        in = v_dosahu_neprime_strelby(*unit, x, y, unit->min_dosah_utoku, unit->max_dosah_utoku);
    }
    const TQVVehicle* v = as_vehicle(unit);
    if (in && v && v->druh_otaceni == static_cast<uint8_t>(rotatetype_limited))
        return urci_smer(unit->xs, unit->ys, x, y) == unit->smer;
    return in;
}

// Scans the whole unit table for the lowest unsuitability score, which is why vyber_cil_utoku
// spreads its calls over the ticks. Returns null if nothing qualifies.
TQVUnit* zkus_nekam_utocit(TQVUnit& unit) {
    TQVUnit* best = nullptr;
    int32_t best_score = 100000;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* c = jednotky[i];
        if (!c || c == &unit || !c->placed || !seen_by(unit, *c) || c->xs < 0) continue;
        // A person inside a host is passed over; the host is a candidate in its own right.
        if (const TQVHuman* h = as_human(c); h && h->jeuvnitr) continue;
        // A non-enemy is a candidate only while its cached unsuitability for the searcher's side
        // says it may be a target.
        if (!unit_is_enemy(&unit, c) && static_cast<int16_t>(c->getNevhodnost_cile(unit)) < 0)
            continue;
        // Invisible units of the searcher's own side are excluded here as well, unlike in
        // visible_for.
        if (vzdalenost_jednotek(unit, *c) > MaxAttackRange || Unit_is_invisible(c) ||
            !jednotka_v_dostrelu(&unit, c))
            continue;
        const int32_t s = nevhodnost_cile(unit, *c);
        // A negative score means unsuitable. An equal score does not replace the earlier find, so
        // the lower unit number wins a tie and the result does not depend on anything but the
        // table order.
        if (s < 0 || s >= best_score) continue;
        best = c;
        best_score = s;
    }
    return best;
}

namespace {

// Called when a task still names a unit that is no longer placed; null is handed over as the new
// target.
void forget_target(TQVUnit& target) {
    reassign_tasks(&target, nullptr, ttaskkinds{});
}

// The target the first task gives; true when the task decided (with or without a target).
bool target_from_task(TQVUnit& u) {
    tukol* t = u.ukol.get();
    if (!t) return false;
    TQVHuman* h = as_human(&u);
    // With a task present a human starts from its active attack instead of the 1 set by the
    // caller; the cases below may still replace it with 2 or 3.
    if (h) u.UseAttack = static_cast<uint8_t>(h->AktivniUtok);
    TQVUnit* tu = t->cilobj;
    const auto facing = [&](int32_t x, int32_t y) {
        // On the unit's own hex there is no direction to compare, so it counts as faced.
        return u.xs == x && u.ys == y ? true : urci_smer(u.xs, u.ys, x, y) == u.smer;
    };
    switch (t->druh) {
    case ukolutok:
        if (tu && visible_for(u, *tu) && jednotka_v_dostrelu(&u, tu)) {
            // Either branch counts as decided, so a unit whose target has left the map shoots at
            // nothing this tick instead of falling through to a search.
            if (tu->placed)
                u.AttackTarget = tu;
            else
                forget_target(*tu);
            return true;
        }
        // A building cannot move into range, so an order it cannot carry out now is removed. Other
        // units keep it and leave the choice to the later rules meanwhile.
        if (u.FTyp == jednbudova) {
            remove_first_task(&u, false);
            return true;
        }
        return false;
    case ukolutoknamisto:
        if (!misto_v_dostrelu(&u, t->cilxs, t->cilys)) return false;
        // An obstacle in the hex settles the order: one that can be destroyed becomes the place to
        // attack, any other ends the order, since shooting at it would go on without result.
        if (!invalid_hex(t->cilxs, t->cilys))
            if (const tprekazka* o = hexes[t->cilys][t->cilxs].prek) {
                if (o->sada <= maxenviroments &&
                    defenviroments.enviroments[static_cast<size_t>(o->sada)].destroy) {
                    u.MistoUtokuX = t->cilxs;
                    u.MistoUtokuY = t->cilys;
                } else {
                    remove_first_task(&u, false);
                }
                return true;
            }
        u.MistoUtokuX = t->cilxs;
        u.MistoUtokuY = t->cilys;
        return true;
    case ukolSpaceShifting:
        if (misto_v_dostrelu(&u, t->cilxs, t->cilys) && facing(t->cilxs, t->cilys)) {
            u.UseAttack = 2;
            u.MistoUtokuX = t->cilxs;
            u.MistoUtokuY = t->cilys;
            return true;
        }
        return false;
    case ukolTimeShifting: {
        int32_t x = t->cilxs, y = t->cilys;
        // If the task names a unit, its present hex counts and not the one stored with the order,
        // so a moving target is followed.
        if (tu) {
            if (tu->placed) {
                x = tu->xs;
                y = tu->ys;
            } else {
                forget_target(*tu);
                // 0,0 is what the firing code reads as no place.
                x = y = 0;
            }
        }
        if (misto_v_dostrelu(&u, x, y) && facing(x, y)) {
            u.UseAttack = 3;
            u.MistoUtokuX = x;
            u.MistoUtokuY = y;
            return true;
        }
        return false;
    }
    case ukolSoporific:
        if (tu && visible_for(u, *tu) && jednotka_v_dostrelu(&u, tu)) {
            if (tu->placed) {
                u.UseAttack = 2;
                u.AttackTarget = u.cilcinnosti;
                return true;
            }
            forget_target(*tu);
        }
        return false;
    case ukolDismantle:
        // Dismantling works at melee distance, whatever attack type the unit has.
        if (v_dosahu_utoku_zblizka(u, t->cilxs, t->cilys)) {
            // Only people have a second attack to switch to.
            if (h) ChangeActiveAttack(u, 2);
            u.AttackTarget = u.cilcinnosti;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Tells whether an earlier target may be kept: it still exists on the map, can be seen by this
// side and is in reach now. Null is refused.
bool keeps(const TQVUnit& u, const TQVUnit* t) {
    return t && t->placed && visible_for(u, *t) && jednotka_v_dostrelu(&u, t);
}

} // namespace

void vyber_cil_utoku(TQVUnit& unit, bool force) {
    // Clears the last choice completely so that the state machines cannot act on a stale target.
    // AttackTargetID is left alone here, because it is read below to find the previous target
    // again.
    unit.AttackTarget = nullptr;
    unit.MistoUtokuX = unit.MistoUtokuY = 0;
    unit.UseAttack = 1;
    if (is_noble_on_mastodon(unit)) ChangeActiveAttack(unit, 2);
    // The sources are asked in order of rank: the first task, then the attack activity under way,
    // then for a component its behemoth's orders, and last the unit's own search.
    bool decided = target_from_task(unit);
    if (!decided && unit.FActivity == act_attack && keeps(unit, unit.cilcinnosti)) {
        unit.AttackTarget = unit.cilcinnosti;
        decided = true;
    }
    if (!decided && !(UnitSimHooks.unit_is_time_lapser && UnitSimHooks.unit_is_time_lapser(unit)) &&
        unit.typ_utoku != typutoku_KelmiteRocket) {
        TQVVehicle* v = as_vehicle(&unit);
        // A component that has a behemoth follows the behemoth's order or attack and does not
        // search for itself, even when force is set. If the behemoth has nothing in reach of this
        // weapon, it stays without a target.
        if (v && component(*v) && behemoth_of(*v)) {
            TQVVehicle& b = *behemoth_of(*v);
            const tukol* t = b.ukol.get();
            if (t && t->druh == ukolutok && keeps(unit, t->cilobj)) {
                unit.AttackTarget = t->cilobj;
            } else if (t && t->druh == ukolutoknamisto &&
                       misto_v_dostrelu(&unit, t->cilxs, t->cilys)) {
                TQVUnit* there =
                    invalid_hex(t->cilxs, t->cilys) ? nullptr : hexes[t->cilys][t->cilxs].jedn;
                // If the component itself stands in the ordered hex, the hex is attacked as a
                // place, so that it does not become its own target.
                if (there && there != &unit) {
                    unit.AttackTarget = there;
                } else {
                    unit.MistoUtokuX = t->cilxs;
                    unit.MistoUtokuY = t->cilys;
                }
            } else if (b.FActivity == act_attack && keeps(unit, b.cilcinnosti)) {
                unit.AttackTarget = b.cilcinnosti;
            }
        } else if (force) {
            unit.AttackTarget = zkus_nekam_utocit(unit);
        } else if (TQVUnit* prev =
                       unit.AttackTargetID > 0 ? unit_by_number(unit.AttackTargetID) : nullptr;
                   prev && keeps(unit, prev)) {
            // The previous target is kept and compared with the rest every tenth tick, shifted by
            // the unit's number to spread the full scans: unit 7 searches on ticks 3, 13 and 23.
            unit.AttackTarget = (unit.cislo + tick) % 10 != 0 ? prev : zkus_nekam_utocit(unit);
        } else if ((unit.cislo + tick) % 8 == 0) {
            // Without a previous target the search comes every eighth tick: unit 7 looks on ticks
            // 1, 9 and 17. A new enemy may thus go unnoticed for up to seven ticks.
            unit.AttackTarget = zkus_nekam_utocit(unit);
        }
    }
    // Remembers the number and not the pointer, as the target may be destroyed before the next
    // tick; the lookup by number then finds out.
    unit.AttackTargetID = unit.AttackTarget ? unit.AttackTarget->cislo : 0;
}

void zpracuj_cinnost_pistole(TQVHuman& h) {
    common_start(h);
    // Breaks the burst off and clears the phase. The reload has already been counted down above,
    // so it goes on while the person cannot fire.
    if (!unit_ready_for_fire(&h)) {
        h.faze_strelby = 0;
        h.strileni = 0;
        idle(h);
        return;
    }
    TQVUnit* target = h.AttackTarget;
    const bool place = h.MistoUtokuX != 0 || h.MistoUtokuY != 0;
    const bool noble = is_noble_on_mastodon(h);
    const tdefattack* a = unit_attack(h);
    // A crawling person may fire only when standing still or in the attack activity itself.
    bool fire = a && h.max_dosah_utoku > 0 && (target || place) &&
                (!h.plizi || h.FActivity == act_none || h.FActivity == act_attack);
    int32_t x = target ? target->xs : h.MistoUtokuX;
    int32_t y = target ? target->ys : h.MistoUtokuY;
    if (fire) {
        if (noble) {
            const TQVUnit* m = h.jeuvnitr;
            const int32_t d = urci_smer36(h.xs, h.ys, x, y);
            // The weapon turns one step a tick, and only while the aim lies within the allowed
            // angle of the mount. The shot waits until both directions are equal.
            if (h.zbran_smer != d && std::abs(fold36(d - m->smer * 6)) <= noble_mastodont_angle)
                h.zbran_smer = turn_toward(h.zbran_smer, d);
            fire = h.zbran_smer == d;
        } else if (h.povolani != cl_tiger) {
            const bool own_hex = !target && x == h.xs && y == h.ys;
            if (!own_hex) {
                // A person has to face the target's sixth of the circle first, except when
                // crawling with a unit as target. The own hex and the class cl_tiger are exempt
                // from facing altogether.
                if (!(target && h.plizi) && urci_smer(h.xs, h.ys, x, y) != h.smer)
                    fire = false;
                else
                    h.zbran_smer = static_cast<int8_t>(urci_smer36(h.xs, h.ys, x, y));
            }
        }
    }
    // The type typutoku_kulomet may fire during any activity that passed the crawling test; other
    // types need one of the stationary activities listed here.
    if (fire && h.typ_utoku != typutoku_kulomet) {
        const int32_t act = h.FActivity;
        fire = act == act_none || act == act_wait || act == act_attack || act == act_dismantle ||
               act == act_animate_custom ||
               (act == act_animate &&
                ((h.typanim >= 14 && h.typanim <= 16) || (h.typanim >= 22 && h.typanim <= 26)));
    }
    if (!fire) {
        // With nothing to shoot at, the rider's weapon swings back to the mount's direction once
        // the last shot is old enough, but not while the mount is turning.
        if (noble && !target && !place && h.kdystrilel == 0) {
            const int32_t ma = h.jeuvnitr->FActivity;
            if (ma != act_left && ma != act_right && ma != act_attack_left &&
                ma != act_attack_right)
                h.zbran_smer = turn_toward(h.zbran_smer, h.jeuvnitr->smer * 6);
        }
        idle(h);
        rest(h, TWeaponKind::human);
        return;
    }
    h.chce_strilet = true;
    // A running burst goes on even though nabijeni is above 0, because each firing tick sets the
    // reload anew. A new burst has to wait for 0.
    if (h.strileni > 0 || h.nabijeni == 0) {
        // People use the raw table times; the weapon upgrades in machine_times do not apply to
        // them.
        start_firing_tick(h, a->firing_time, a->aiming_time);
        --h.strileni;
        human_rhythm(h, *a, target, x, y);
        h.kdystrilel = 10;
        return;
    }
    // True on the first reload tick only, as start_firing_tick set one more than this. The attack
    // activity ends there and not on every reload tick.
    if (h.nabijeni == a->aiming_time) end_attack_activity(h);
    rest(h, TWeaponKind::human);
}

namespace {

// A vehicle's idle and not-aimed paths count the time since its last shot down twice a tick:
// its turret returns to rest after half the time a building's or a person's does.
void lower_last_shot_count(TQVUnit& u) {
    if (u.kdystrilel > 0) --u.kdystrilel;
}

void vehicle_idle(TQVVehicle& v) {
    const int32_t rot = v.druh_otaceni;
    if (rot == static_cast<int32_t>(rotatetype_limited)) {
        // For limited and head weapons zbran_smer is an angle relative to the chassis, so rest is
        // 0; for free turrets it is absolute, so rest is the chassis direction.
        if (v.kdystrilel == 0) v.zbran_smer = step_toward(v.zbran_smer, 0, 18);
    } else if (rot == static_cast<int32_t>(rotatetype_free) ||
               rot == static_cast<int32_t>(rotatetype_free_gyro)) {
        const int32_t a = v.FActivity;
        // The free turret is left alone during moves that also turn the chassis, where the
        // direction to return to is changing.
        if (v.kdystrilel == 0 && a != act_forward_left && a != act_forward_right &&
            a != act_back_right && a != act_back_left)
            v.zbran_smer = turn_toward(v.zbran_smer, v.smer * 6);
    } else if (rot == static_cast<int32_t>(rotatetype_head)) {
        v.zbran_smer = step_toward(v.zbran_smer, 0, 18);
    }
    v.chce_strilet = false;
    idle(v);
    lower_last_shot_count(v);
}

void burn_fuel(TQVVehicle& v) {
    // A vehicle without a tank burns nothing and so cannot run dry by shooting.
    if (v.maxfuel <= 0) return;
    // The charge covers a whole cycle of burst and reload, so the caller must set both counters
    // first and stretch the burst by freq_delay afterwards.
    const int32_t n = v.strileni + v.nabijeni;
    int64_t use = n / 3;
    if (v.motor == 2) use += int64_t{side_upgrade_percent(v.strana, 2)} * n / 3;
    if (v.motor == 1) use += int64_t{side_upgrade_percent(v.strana, 3)} * n / 3;
    // Calculated in 64 bits and held at 0, so the fuel does not go negative when a burst costs
    // more than is left.
    v.fuel = static_cast<int32_t>(std::max<int64_t>(0, v.fuel - use));
    if (v.fuel == 0) {
        v.out_of_fuel = true;
        sim::update_parameters(v);
    }
}

} // namespace

void zpracuj_cinnost_zbrane(TQVVehicle& v) {
    common_start(v);
    // A crane at work takes the building of its activity as target and skips the readiness test,
    // which is in the other branch.
    if (v.typ_utoku == typutoku_crane && !v.AttackTarget &&
        (v.FActivity == act_help_build || v.FActivity == act_repair_building))
        v.AttackTarget = v.cilcinnosti;
    else if (!unit_ready_for_fire(&v)) {
        v.faze_strelby = 0;
        v.strileni = 0;
        // A vehicle that cannot fire settles its turret every twelfth tick, shifted by its number
        // (number 5 on ticks 8 and 20); a crane does it each tick.
        if ((tick + v.cislo) % 12 == 1 || v.typ_utoku == typutoku_crane) vehicle_idle(v);
        return;
    }
    TQVUnit* target = v.AttackTarget;
    const bool place = v.MistoUtokuX != 0 || v.MistoUtokuY != 0;
    const tdefattack* a = unit_attack(v);
    if (!a || v.max_dosah_utoku == 0 || (!target && !place)) {
        vehicle_idle(v);
        rest(v, TWeaponKind::vehicle);
        return;
    }
    int32_t x = v.MistoUtokuX, y = v.MistoUtokuY, aim = 0;
    if (target) {
        // The turret follows the target's position between two hexes, while the shot itself goes
        // to the hex the target is entering. The two can differ.
        aim = aim_at_unit(v, *target);
        led_target_hex(*target, x, y);
    } else {
        aim = x == v.xs && y == v.ys ? 0 : urci_smer36(v.xs, v.ys, x, y);
    }
    const bool faces = urci_smer(v.xs, v.ys, x, y) == v.smer;
    const int32_t act = v.FActivity;
    bool ok = true;
    switch (v.druh_otaceni) {
    case static_cast<uint8_t>(rotatetype_firm):
        // A firm weapon takes the aim at once, without turning. Only the two rocket types then
        // need the chassis to face the target.
        v.zbran_smer = static_cast<int8_t>(aim);
        if ((v.typ_utoku == typutoku_raketomet || v.typ_utoku == typutoku_KelmiteRocket) && !faces)
            ok = false;
        ok = ok && (act == act_none || act == act_wait || act == act_attack);
        break;
    case static_cast<uint8_t>(rotatetype_limited):
        ok = faces;
        // The weapon leans up to 2 steps, or 20 degrees, from the chassis, but the shot does not
        // wait until it has got there.
        if (ok) v.zbran_smer = step_toward(v.zbran_smer, fold36(aim - v.smer * 6), 2);
        break;
    case static_cast<uint8_t>(rotatetype_free):
    case static_cast<uint8_t>(rotatetype_free_gyro):
    case static_cast<uint8_t>(rotatetype_rotate):
        v.zbran_smer = turn_toward(v.zbran_smer, aim);
        // Fires only when the turret points exactly at the aim; against a moving target it may
        // need several ticks to catch up.
        ok = v.zbran_smer == aim;
        break;
    case static_cast<uint8_t>(rotatetype_bulldozer):
        ok = act == act_none || act == act_wait || act == act_attack ||
             act == act_bulldozer_forward || act == act_bulldozer_backwards;
        break;
    case static_cast<uint8_t>(rotatetype_head): {
        // Two steps forward give the hex straight ahead at distance two. A target there is
        // attacked with the head as it stands; any other must lie less than 6 steps, or 60
        // degrees, off the front.
        int32_t ax = v.xs, ay = v.ys;
        hex_step(ax, ay, v.smer % 6);
        hex_step(ax, ay, v.smer % 6);
        const bool ahead = target && target->xs == ax && target->ys == ay;
        if (!ahead) {
            const int32_t r = fold36(aim - v.smer * 6);
            ok = std::abs(r) < 6;
            v.zbran_smer = step_toward(v.zbran_smer, r, 18);
        }
        if (ok && !(act == act_none || act == act_wait || act == act_animate || act == act_attack ||
                    act == act_animate_custom)) {
            vehicle_idle(v);
            rest(v, TWeaponKind::vehicle);
            return;
        }
        break;
    }
    default:
        break;
    }
    if (!ok) {
        idle(v);
        lower_last_shot_count(v);
        rest(v, TWeaponKind::vehicle);
        return;
    }
    int32_t firing = 0, aiming = 0;
    machine_times(v, *a, firing, aiming);
    const int32_t freq = a->freq_delay;
    bool fire = false;
    if (target) {
        v.chce_strilet = true;
        // The reach is tested again here because a crane's target was set without a test.
        fire = (v.strileni > 0 || v.nabijeni == 0) && jednotka_v_dostrelu(&v, target);
    } else {
        fire = v.strileni > 0 || v.nabijeni == 0;
    }
    const bool reloading = v.strileni == 0 && v.nabijeni > 0;
    if (!fire) {
        // On reload ticks after the first, neither branch runs, so the time since the last shot
        // stands still and the turret does not drift back between bursts.
        if (reloading && v.nabijeni == aiming)
            end_attack_activity(v);
        else if (!reloading)
            idle(v);
        rest(v, TWeaponKind::vehicle);
        return;
    }
    v.nabijeni = static_cast<uint8_t>(aiming + 1);
    if (v.strileni == 0) {
        v.strileni = static_cast<uint8_t>(firing);
        burn_fuel(v);
        // Stretches the burst so that shots come freq ticks apart: 4 times 5 gives 20, and the
        // test below passes when 15, 10, 5 and 0 are left, which makes 4 shots. The product has to
        // stay within 255.
        if (freq > 0) v.strileni = static_cast<uint8_t>(v.strileni * freq);
    }
    --v.strileni;
    // A shot at a place hits the unit standing there, if any, as though it had been chosen as
    // target.
    if (!target && !invalid_hex(x, y))
        if (TQVUnit* there = hexes[y][x].jedn) {
            v.AttackTarget = there;
            target = there;
        }
    if (!(freq > 0 && v.strileni % freq != 0)) {
        // The phase is an eight-bit number, and a long burst carries it from 127 to -128. Left
        // negative, its remainder by 4 would not be 1 again and every_4th would stop shooting.
        // Starting from 1 and not 0 avoids switching the sound on a second time.
        if (v.faze_strelby == -128) v.faze_strelby = 1;
        machine_rhythm(v, TWeaponKind::vehicle, *a, target, x, y);
    }
    v.kdystrilel = 10;
}

void zpracuj_cinnost_vnitrnich_zbrani(TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    if (kind == bud_bunker || kind == bud_turret) {
        zpracuj_cinnost_zbrane_budovy(b);
        return;
    }
    // Other kinds of building may pass through here each tick as long as they have no range; one
    // that has a range is reported as an error.
    if (b.max_dosah_utoku == 0) return;
    if (kind == bud_armoury || kind == bud_barracks || kind == bud_breast || kind == bud_fort)
        combat_assertion("Rampart obsolete error!", __FILE__, __LINE__);
    else
        combat_assertion("Fort is not supported!", __FILE__, __LINE__);
}

void zpracuj_cinnost_zbrane_budovy(TQVBuilding& b) {
    const bool base_powered = b.base != 0 && powered(b.base);
    // Without power the reload stands still and resumes where it stopped.
    common_start(b, base_powered);
    const int32_t prodmax =
        b.base != 0 && UnitStateHooks.pool_prodmax ? UnitStateHooks.pool_prodmax(b.base) : 0;
    const tdefattack* a = unit_attack(b);
    const int32_t weapon = b.zbran;
    const int32_t rot = weapon >= 1 && weapon <= maxweapons
                            ? static_cast<int32_t>(defvehicles.weapons[weapon].rotate_type)
                            : 0;
    bool may_turn = false;
    // A damaged building, or one without power or production, cannot turn. The others step every
    // eighth or every second tick, so half a circle of 18 steps takes 144 or 36 ticks. Rotation
    // types not listed here do not turn.
    if (b.health >= 250 && prodmax != 0 && a && base_powered) {
        if (rot == static_cast<int32_t>(rotatetype_firm) ||
            rot == static_cast<int32_t>(rotatetype_limited))
            may_turn = tick % 8 == 0;
        else if (rot == static_cast<int32_t>(rotatetype_free) ||
                 rot == static_cast<int32_t>(rotatetype_free_gyro))
            may_turn = tick % 2 == 0;
    }
    const auto finish = [&] {
        // The higher consumption lasts through the burst and the whole reload. The base's power is
        // worked out again only when the value changes, not every tick.
        const int32_t want = b.strileni == 0 && b.nabijeni == 0 ? consumption_min : consumption_max;
        if (b.consumption != want) {
            b.consumption = static_cast<uint8_t>(want);
            if (b.base != 0) resolve_power(b.base);
        }
    };
    if (!unit_ready_for_fire(&b)) {
        b.faze_strelby = 0;
        b.strileni = 0;
        b.chce_strilet = false;
        idle(b);
        finish();
        return;
    }
    TQVUnit* target = b.AttackTarget;
    const bool place = b.MistoUtokuX != 0 || b.MistoUtokuY != 0;
    if (a && b.max_dosah_utoku > 0 && (target || place)) {
        int32_t x = b.MistoUtokuX, y = b.MistoUtokuY;
        if (target) led_target_hex(*target, x, y);
        const int32_t aim = urci_smer36(b.xs, b.ys, x, y);
        if (may_turn && b.zbran_smer != aim) b.zbran_smer = turn_toward(b.zbran_smer, aim);
        // Here the flag means that the turret is lined up, reloading or not; for vehicles it is
        // set as soon as the unit target passes the turret check.
        b.chce_strilet = b.zbran_smer == aim;
        const bool may = b.strileni > 0 || b.nabijeni == 0;
        if (may && misto_v_dostrelu(&b, x, y) && b.chce_strilet && prodmax > 0) {
            int32_t firing = 0, aiming = 0;
            machine_times(b, *a, firing, aiming);
            start_firing_tick(b, firing, aiming);
            --b.strileni;
            if (!target && !invalid_hex(x, y)) target = hexes[y][x].jedn;
            if (b.faze_strelby == -128) b.faze_strelby = 1;
            machine_rhythm(b, TWeaponKind::building, *a, target, x, y);
            b.kdystrilel = 10;
        } else {
            // The first reload tick is counted from the reload the burst set: the upgraded
            // one.
            int32_t firing = 0, aiming = 0;
            machine_times(b, *a, firing, aiming);
            if (b.strileni == 0 && b.nabijeni > 0 && b.nabijeni == aiming)
                end_attack_activity(b);
            else if (!(b.strileni == 0 && b.nabijeni > 0))
                idle(b);
            rest(b, TWeaponKind::building);
        }
        finish();
        return;
    }
    if (rot != static_cast<int32_t>(rotatetype_firm)) {
        // With a negative dohled the turret sweeps steadily one way. Otherwise 6 means standing
        // still, and 1 and 2 are the two directions.
        if (b.dohled < 0) {
            b.smerpoh = 1;
        } else {
            // One draw serves both decisions: 10 to 15 stops the turret, 50 or 51 starts a stopped
            // one. A change in the number of draws would shift later results of this random
            // stream.
            const int32_t r = rand_cinnosti(100);
            if (r >= 10 && r <= 15) b.smerpoh = 6;
            if (b.smerpoh == 6 && (r == 50 || r == 51))
                b.smerpoh = static_cast<uint8_t>(rand_cinnosti(2) + 1);
        }
        if (b.smerpoh != 6 && may_turn)
            b.zbran_smer =
                static_cast<int8_t>(((b.zbran_smer + (b.smerpoh == 1 ? 1 : -1)) % 36 + 36) % 36);
    }
    idle(b);
    rest(b, TWeaponKind::building);
    finish();
}

void ProcessBehemoth(TQVVehicle& v, bool is_component) {
    common_start(v);
    // May be null for a component that has lost its behemoth; it then drops its target and idles.
    const TQVVehicle* owner = is_component ? behemoth_of(v) : &v;
    const auto idle_state = [&] {
        if (v.kdystrilel == 0) {
            // A limited weapon goes back to the middle of its arc every second tick, the others to
            // the behemoth's direction every third, and not while the behemoth turns.
            if (v.druh_otaceni == static_cast<uint8_t>(rotatetype_limited)) {
                if (tick % 2 == 0) v.zbran_smer = step_toward(v.zbran_smer, 0, 18);
            } else if (tick % 3 == 0 && owner) {
                const int32_t a = owner->FActivity;
                if (a != act_left && a != act_right && a != act_attack_left &&
                    a != act_attack_right)
                    v.zbran_smer = turn_toward(v.zbran_smer, owner->smer * 6);
            }
        }
        v.chce_strilet = false;
        idle(v);
        rest(v, TWeaponKind::behemoth);
    };
    if (stop_action || !owner || owner->health < 251) {
        // While the action is stopped the chosen target is kept, so the fight can go on from it;
        // in the other cases it is cleared.
        if (!stop_action) {
            v.AttackTarget = nullptr;
            v.MistoUtokuX = v.MistoUtokuY = 0;
        }
        idle_state();
    } else {
        // The choice is made here because weapons_tick returns before its own choice for behemoths
        // and their components.
        vyber_cil_utoku(v, false);
        TQVUnit* target = v.AttackTarget;
        const bool place = v.MistoUtokuX != 0 || v.MistoUtokuY != 0;
        const tdefattack* a = unit_attack(v);
        if (!a || (!target && !place)) {
            idle_state();
        } else {
            int32_t x = v.MistoUtokuX, y = v.MistoUtokuY;
            if (target) {
                x = target->xs;
                y = target->ys;
            }
            const int32_t aim =
                !target && x == v.xs && y == v.ys ? 0 : urci_smer36(v.xs, v.ys, x, y);
            bool aimed = false, reach = true;
            if (v.druh_otaceni == static_cast<uint8_t>(rotatetype_limited)) {
                const int32_t base = ((v.zbran_cilsmer + v.WeaponDirection) % 36 + 36) % 36;
                const int32_t half = GetWeaponRadius(v.zbran) / 2;
                // zbran_smer is relative to the middle of the arc. With base 30 and zbran_smer 2
                // the weapon points at 32; for an aim of 34 the relative goal is 4, inside a
                // half-width of 5, so it steps to 3.
                if (tick % 2 == 0 && ((v.zbran_smer + base) % 36 + 36) % 36 != aim) {
                    const int32_t r = fold36(aim - base);
                    if (std::abs(r) > half)
                        reach = false;
                    else
                        v.zbran_smer = step_toward(v.zbran_smer, r, half);
                }
                aimed = ((v.zbran_smer + base) % 36 + 36) % 36 == aim;
            } else {
                if (tick % 3 == 0) v.zbran_smer = turn_toward(v.zbran_smer, aim);
                aimed = v.zbran_smer == aim;
            }
            // A target outside the arc leaves the weapon where it points instead of turning it
            // back to rest, as idle_state would.
            if (!reach) {
                idle(v);
                rest(v, TWeaponKind::behemoth);
            } else {
                int32_t firing = 0, aiming = 0;
                machine_times(v, *a, firing, aiming);
                v.chce_strilet = true;
                const bool reloading = v.strileni == 0 && v.nabijeni > 0;
                if (reloading) {
                    if (v.nabijeni == aiming) idle(v);
                    rest(v, TWeaponKind::behemoth);
                } else if (aimed && (place || jednotka_v_dostrelu(&v, target))) {
                    start_firing_tick(v, firing, aiming);
                    --v.strileni;
                    if (v.faze_strelby == -128) v.faze_strelby = 1;
                    machine_rhythm(v, TWeaponKind::behemoth, *a, target, x, y);
                    v.kdystrilel = is_component ? 20 : 50;
                } else {
                    idle_state();
                }
            }
        }
    }
    // Components return here, so the recursion below goes one level deep. This also matters
    // because a component's slot 1 leads back to its behemoth.
    if (is_component) return;
    for (int32_t i = 1; i <= 9; ++i) {
        TQVVehicle* c = v.BehemothWeapons[static_cast<size_t>(i)];
        if (!c) continue;
        // The behemoth's attack is passed on before the component runs, so the component finds it
        // as its own activity in vyber_cil_utoku and fires at the same target if it can reach it.
        if (v.FActivity == act_attack && v.cilcinnosti) {
            c->SetActivity(act_attack);
            c->cilcinnosti = v.cilcinnosti;
        }
        ProcessBehemoth(*c, true);
    }
}

namespace {

const tdefattack* double_laser_attack() {
    if (size_t(weap_us_DoubleLaser) >= defvehicles.weapons.size()) return nullptr;
    return &defvehicles.weapons[size_t(weap_us_DoubleLaser)].attack;
}

// A double laser picks a target only every second-aiming-time ticks (counted from its number, so
// that the lasers of a side take turns) and shoots it at once; it keeps no target between ticks.
void double_laser_shot(TQVUnit& laser, bool stopped) {
    const tdefattack* a = double_laser_attack();
    // A period of 0, from the rules or from a missing weapon entry, switches this attack off and
    // also avoids a division by zero.
    const int32_t period = a ? a->aiming_time2 : 0;
    if (!stopped && period > 0 && laser.nabijeni == 0 && unit_ready_for_fire(&laser) &&
        (static_cast<int64_t>(laser.cislo) + tick) % period == 0)
        vyber_cil_utoku(laser, true);
    else
        laser.AttackTarget = nullptr;
    if (TQVUnit* target = laser.AttackTarget; target && jednotka_v_dostrelu(&laser, target))
        vystreli(laser, target, target->xs, target->ys, true, typutoku_DoubleLaser2);
    // Needed because weapons_tick goes on to the normal state machine, which would otherwise fire
    // at the same target again in this tick.
    laser.AttackTarget = nullptr;
}

// Counts as powered when no hook is installed.
bool laser_powered(const TQVUnit& u) {
    return !UnitStateHooks.UnitPowered || UnitStateHooks.UnitPowered(u);
}

// A unit standing in the beam between two linked enemy double lasers is shot by both, which then
// reload for the double laser's aiming time.
void double_laser_beam(TQVUnit& unit) {
    const TFindLaserPath beam = Unit_is_in_DoubleLaser(&unit);
    TQVUnit* l1 = beam.obj1;
    TQVUnit* l2 = beam.obj2;
    if (!l1 || !l2 || l1->nabijeni != 0 || l2->nabijeni != 0 || !laser_powered(*l1) ||
        !laser_powered(*l2))
        return;
    vystreli(*l1, &unit, unit.xs, unit.ys, true, 0);
    vystreli(*l2, &unit, unit.xs, unit.ys, true, 0);
    const tdefattack* a = double_laser_attack();
    const auto reload = static_cast<uint8_t>(std::clamp(a ? a->aiming_time : 0, 0, 255));
    // Set after both shots, because a nabijeni above 0 blocks the pair: a second unit in the beam
    // is not shot until both have reloaded.
    l1->nabijeni = reload;
    l2->nabijeni = reload;
}

} // namespace

void weapons_tick(TQVUnit& unit, bool stopped) {
    TQVVehicle* v = as_vehicle(&unit);
    // Behemoths are handled before the test of stopped; ProcessBehemoth reads stop_action itself
    // and still lets the turrets settle.
    if (v && Unit_is_Behemoth(v)) {
        ProcessBehemoth(*v, false);
        return;
    }
    if (v && component(*v)) return; // its behemoth drives it
    // Read in advance, as the unit may be destroyed by its own weapons. The check at the end looks
    // the number up before it touches the unit again.
    const int32_t number = unit.cislo;
    const bool double_laser = GlobalParams.DoubleLaserExist && Unit_is_DoubleLaser(&unit);
    if (double_laser) double_laser_shot(unit, stopped);
    if (stopped) return;
    if (double_laser) {
        // Its shot is done; the weapon only counts its reload down.
    } else if (unit_ready_for_fire(&unit)) {
        vyber_cil_utoku(unit, false);
    } else {
        // Drops the target but not AttackTargetID, so a unit that becomes ready again can return
        // to the same target.
        unit.AttackTarget = nullptr;
    }
    if (TQVHuman* h = as_human(&unit))
        zpracuj_cinnost_pistole(*h);
    else if (v)
        zpracuj_cinnost_zbrane(*v);
    else if (TQVBuilding* b = as_building(&unit))
        zpracuj_cinnost_vnitrnich_zbrani(*b);
    // Unless its weapons destroyed it.
    if (GlobalParams.DoubleLaserExist && unit_by_number(number) == &unit && unit.placed)
        double_laser_beam(unit);
}

} // namespace kelm
