// Vehicle and building parameters: the controller's skill, the formulas over chassis, engine,
// weapon and building type, the refreshes that write them into the unit, the dispatch that
// refreshes any unit, the refresh after a map is loaded, and the strength values of vehicles and
// buildings.
#include "core/diag/assertion.h"
#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/double_lasers.h"
#include "map/experience.h"
#include "map/unit_pictures.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {

// The activity of a building opening its eon (it sees 3 hexes meanwhile).
constexpr int32_t activity_eon = 56;

// Weapon number 0 and numbers above maxweapons give null, so callers test the pointer and need not
// check the range themselves.
const tdefweapon* weapon_def(int32_t w) {
    if (w < 1 || w > maxweapons) return nullptr;
    return &defvehicles.weapons[static_cast<size_t>(w)];
}
// The weapon when the unit has one that can attack.
const tdefweapon* attacking_weapon(int32_t w) {
    const tdefweapon* d = weapon_def(w);
    return d && d->canattack ? d : nullptr;
}
const tdefchassis& chassis_of(const TQVVehicle& v) {
    // A chassis number beyond maxchassis reads the entry at maxchassis, so callers get a valid
    // reference and make no null test.
    return defvehicles.chassis[std::min<size_t>(v.podvozek, maxchassis)];
}
const tdefbuilding* building_def(const TQVBuilding& b) {
    if (b.druh >= defbuildings.buildings.size()) return nullptr;
    return &defbuildings.buildings[b.druh];
}
// Occupants are stored from index 1, so the first one is uvnitr[1], read only when the count is
// above 0.
const TQVHuman* occupant1(const TQVBuilding& b) {
    return b.nuvnitr > 0 ? as_human(b.uvnitr[1]) : nullptr;
}
bool is_bunker_or_turret(int32_t kind) {
    return kind == bud_bunker || kind == bud_turret;
}
bool is_rampart(int32_t kind) {
    return kind == bud_armoury || kind == bud_barracks || kind == bud_breast || kind == bud_fort;
}
// Gives -1, 0 or 1. get_vehicle_sight multiplies a bonus by it, so a sight of 0 gets no bonus and
// a negative one moves further from zero.
int32_t sign(int32_t x) {
    return (x > 0) - (x < 0);
}

// The skill of the vehicle's remote controller: the upgrade, its mechanical level and a penalty
// for every vehicle beyond the first it drives.
int32_t remote_skill(const TQVVehicle& v) {
    const TQVHuman* r = v.Remote_driver;
    if (!r) return 0;
    // RemoteCount must already include this vehicle, so that the first one costs nothing. With
    // upgrade 5, mechanical level 10 and three vehicles the level is 5 + 10 + 2 * -2 = 11.
    return unit_upgrade(v, upgr_RemoteControlSkill) + get_human_skill(*r, skillmechanical) +
           (r->RemoteCount - 1) * RemotePenaltyPerVehicle;
}

// Efficiency steps 2 to 4 over a weapon: the fire-rate, gun and laser upgrades as a percentage
// change.
int32_t weapon_upgrade_change(const TQVUnit& u, int32_t w) {
    const tdefweapon* d = weapon_def(w);
    if (!d) return 0;
    const int32_t base = getBaseWeapon(w);
    const int32_t f = d->attack.aiming_time, g = d->attack.firing_time;
    int32_t change = 0;
    // The rules loader refuses such a weapon whose two times do not sum above 0.
    if (f + g > 0) {
        // A heavy gun gains from a shorter aiming time. With f = 60, g = 40 and an upgrade of 80,
        // the aiming time becomes 48, the cycle 88 percent of the old one, and the change +12. The
        // machine gun branch scales the firing time instead and counts growth: f = 20, g = 80 and
        // an upgrade of 150 give 140 percent, a change of +40.
        if (weapon_is_heavy_gun(base))
            change = 100 - ((pct(f, unit_upgrade(u, upgr_HeavyGunAimingTime)) + g) * 100 / (f + g));
        else if (weapon_is_machine_gun(base))
            change = (pct(g, unit_upgrade(u, upgr_MachineGunFireRate)) + f) * 100 / (f + g) - 100;
    }
    // Bases 6 and 46 are in both the heavy gun and the gun group, so they collect the aiming
    // change and the strength change together. The changes are added, not multiplied.
    if (weapon_is_gun(base)) change += unit_upgrade(u, upgr_GunStrength) - 100;
    if (weapon_is_laser(base)) change += unit_upgrade(u, upgr_LaserDamage) - 100;
    return change;
}

// Turns the attack table's multiplier into percentage points that can be added to the upgrade
// changes: an entry of 1.25 gives 25. Only a base efficiency of 1..700 gains from skill; others
// get 0.
int32_t skill_change(int32_t e, int32_t skill) {
    if (e <= 0 || e > 700) return 0;
    const long double r =
        std::nearbyint((static_cast<long double>(skilltab(skilltabattack, skill)) - 1.0L) * 100);
    return static_cast<int32_t>(r);
}

} // namespace

// The groups take a base weapon, so callers pass a weapon number through getBaseWeapon first. This
// group contains both heavy gun numbers, so a heavy gun passes both tests.
bool weapon_is_gun(int32_t b) {
    return b == 3 || b == 5 || b == 6 || b == 23 || b == 27 || b == 44 || b == 46;
}
bool weapon_is_machine_gun(int32_t b) {
    return b == 2 || b == 24 || b == 42;
}
bool weapon_is_heavy_gun(int32_t b) {
    return b == 6 || b == 46;
}
bool weapon_is_rocket_launcher(int32_t b) {
    return b == 7 || b == 28 || b == 45;
}
bool weapon_is_kelmite_rocket(int32_t b) {
    return b == 8 || b == 48;
}
bool weapon_is_laser(int32_t b) {
    return b == 9 || b == 10;
}

// Gives the level that the skill tables are read with. A human or desert rider controller without
// a driver yields level 0, which is an ordinary level and not the bottom of the table at -10. The
// speed, defence and damage formulas test for a missing driver themselves, while the efficiency
// formula relies on this result.
int32_t driver_skill(const TQVVehicle& v) {
    const TQVHuman* d = as_human(v.driver);
    switch (v.controler) {
    case controler_human:
        return d ? get_human_skill(*d, skillmechanical) : 0;
    case controler_radar:
        return remote_skill(v);
    case controler_computer:
        return unit_upgrade(v, upgr_AIskill);
    case controler_desertrider:
        return d ? get_human_skill(*d, skillscientistical) : 0;
    case controler_apeman:
        return unit_upgrade(v, upgr_ApemanDriverSkill);
    default:
        return 0;
    }
}

// A bunker fights with the combat skill of its first occupant only, and an empty one counts as
// level 0. A turret needs nobody inside and uses the side's AI skill.
int32_t occ_skill(const TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    if (kind == bud_bunker) {
        const TQVHuman* o = occupant1(b);
        return o ? get_human_skill(*o, skillcombat) : 0;
    }
    if (kind == bud_turret) return unit_upgrade(b, upgr_AIskill);
    return 0;
}

int32_t get_basic_vehicle_speed(const TQVVehicle& v) {
    return chassis_of(v).speed;
}

// The multipliers are applied one after another, each on an already rounded result, so their order
// affects the outcome. A combined vehicle with chassis speed 50, engine upgrade 110, table entry
// 1.2 and morphling upgrade 130 goes 50, 55, 66, 85, the last step dropping 0.8.
int32_t get_vehicle_speed(const TQVVehicle& v) {
    int32_t s = get_basic_vehicle_speed(v);
    const TQVHuman* d = as_human(v.driver);
    if (v.typ_vozidla == typvozidla_kombinovane) {
        if (v.motor == motor_spalovaci)
            s = pct(s, unit_upgrade(v, upgr_OilEngineSpeed));
        else if (v.motor == motor_solarni)
            s = pct(s, unit_upgrade(v, upgr_SolarEngineSpeed));
        else if (v.motor == motor_kelmiovy)
            s = pct(s, unit_upgrade(v, upgr_KelmiteEngineSpeed));
        // Without a driver or remote controller the speed keeps its engine-adjusted value; there
        // is no reduction here, unlike the halving in get_vehicle_defend.
        if (v.controler == controler_human && d)
            s = round_by(s, skilltab(skilltabspeed, get_human_skill(*d, skillmechanical)));
        else if (v.controler == controler_radar && v.Remote_driver)
            s = round_by(s, skilltab(skilltabspeed, remote_skill(v)));
        else if (v.controler == controler_computer)
            s = round_by(s, skilltab(skilltabspeed, unit_upgrade(v, upgr_AIskill)));
        else if (v.controler == controler_apeman)
            s = round_by(s, skilltab(skilltabspeed, unit_upgrade(v, upgr_ApemanDriverSkill)));
        if (v.typ_pohybu == 5 || v.typ_pohybu == 6 || v.typ_pohybu == 9)
            s = pct(s, unit_upgrade(v, upgr_MorphlingSpeed));
    } else if (v.typ_vozidla == typvozidla_behemoth) {
        // A behemoth takes the kelmite engine upgrade whatever its motor field holds, and no
        // controller skill enters its speed.
        s = pct(s, unit_upgrade(v, upgr_KelmiteEngineSpeed));
    } else if (v.typ_vozidla == typvozidla_zvire) {
        // Animals skip the engine upgrades. Under a desert rider the scientific skill counts,
        // where other driven vehicles use the mechanical one.
        if (v.controler == controler_computer)
            s = round_by(s, skilltab(skilltabspeed, Animal_IQ));
        else if (v.controler == controler_desertrider && d)
            s = round_by(s, skilltab(skilltabspeed, get_human_skill(*d, skillscientistical)));
    }
    return s;
}

int32_t get_basic_vehicle_defend(const TQVVehicle& v) {
    return chassis_of(v).defend;
}

int32_t get_vehicle_defend(const TQVVehicle& v) {
    int32_t def = get_basic_vehicle_defend(v);
    const TQVHuman* d = as_human(v.driver);
    if (v.typ_vozidla == typvozidla_kombinovane) {
        const int32_t m = v.typ_pohybu;
        // The armour upgrade covers typ_pohybu 3 as well as the three values that get the
        // morphling speed upgrade.
        if (m == 3 || m == 5 || m == 6 || m == 9)
            def = pct(def, unit_upgrade(v, upgr_AdvancedChassisArmor));
        // A human-controlled vehicle with nobody at the wheel defends at half its value, after the
        // armour upgrade and with the fraction dropped: 75 becomes 37.
        if (v.controler == controler_human)
            def = d ? round_by(def, skilltab(skilltabdefend, get_human_skill(*d, skillmechanical)))
                    : def / 2;
        else if (v.controler == controler_radar && v.Remote_driver)
            def = round_by(def, skilltab(skilltabdefend, remote_skill(v)));
        else if (v.controler == controler_computer)
            def = round_by(def, skilltab(skilltabdefend, unit_upgrade(v, upgr_AIskill)));
        else if (v.controler == controler_apeman)
            def = round_by(def, skilltab(skilltabdefend, unit_upgrade(v, upgr_ApemanDriverSkill)));
    } else if (v.typ_vozidla == typvozidla_behemoth) {
        // The AI skill is used here without looking at the controller field.
        def = round_by(def, skilltab(skilltabdefend, unit_upgrade(v, upgr_AIskill)));
    } else if (v.typ_vozidla == typvozidla_zvire) {
        if (v.controler == controler_computer)
            def = round_by(def, skilltab(skilltabdefend, Animal_IQ));
        else if (v.controler == controler_desertrider && d)
            def = round_by(def, skilltab(skilltabdefend, get_human_skill(*d, skillscientistical)));
    }
    return def;
}

int32_t get_vehicle_sight(const TQVVehicle& v) {
    const tdefweapon* w = weapon_def(v.zbran);
    // Weapon numbers 0 and 1, and numbers outside the table, give the plain sight of 9. Other
    // weapons bring their own sight, which may be negative.
    int32_t r = v.zbran > 1 && w ? w->sight : 9;
    // A weapon sight of -2 or below is a marker that the side's radar range upgrade supplies the
    // value. A sight of -1 is left as it is.
    if (r <= -2) r = unit_upgrade(v, upgr_RadarRange);
    // At 250 health or less the result is -1 whatever the type, controller or weapon, so this test
    // comes before the controller cases.
    if (v.health <= 250) return -1;
    if (v.typ_vozidla == typvozidla_kombinovane) {
        if (v.controler == controler_human && !v.driver) return -1;
        // A remote vehicle that cannot be active gets -1. Otherwise the bonus follows the sign of
        // the sight: 9 with a bonus of 2 gives 11, and 0 stays 0.
        if (v.controler == controler_radar)
            return Remote_wehicle_can_be_active(&v)
                       ? r + unit_upgrade(v, upgr_RemoteControlSight) * sign(r)
                       : -1;
        if (v.controler == controler_computer)
            return r + unit_upgrade(v, upgr_ComputerVehicleSight) * sign(r);
        return r;
    }
    // An animal meant for a desert rider sees nothing without one. Behemoths and other animals go
    // on to the unmodified value.
    if (v.typ_vozidla == typvozidla_zvire && v.controler == controler_desertrider && !v.driver)
        return -1;
    return r;
}

int32_t get_basic_vehicle_damage(const TQVVehicle& v, int32_t kind) {
    const tdefweapon* w = attacking_weapon(v.zbran);
    // Valid damage kinds are 1..3; entry 0 is never read. A weapon that cannot attack gives 0 for
    // all of them.
    if (!w || kind < 1 || kind > 3) return 0;
    return w->attack.damage[static_cast<size_t>(kind)];
}

int32_t get_vehicle_damage(const TQVVehicle& v, int32_t kind) {
    if (!attacking_weapon(v.zbran)) return 0;
    const int32_t b = get_basic_vehicle_damage(v, kind);
    const TQVHuman* d = as_human(v.driver);
    if (v.typ_vozidla == typvozidla_kombinovane) {
        // A missing controller is treated differently by case: a human-controlled vehicle without
        // a driver does no damage, while a remote one without its controller keeps the base
        // damage.
        switch (v.controler) {
        case controler_human:
            return d ? round_by(b, skilltab(skilltabattack, get_human_skill(*d, skillmechanical)))
                     : 0;
        case controler_radar:
            return v.Remote_driver ? round_by(b, skilltab(skilltabattack, remote_skill(v))) : b;
        case controler_computer:
            return round_by(b, skilltab(skilltabattack, unit_upgrade(v, upgr_AIskill)));
        case controler_apeman:
            return round_by(b, skilltab(skilltabattack, unit_upgrade(v, upgr_ApemanDriverSkill)));
        default:
            return b;
        }
    }
    if (v.typ_vozidla == typvozidla_zvire) {
        if (v.controler == controler_computer)
            return round_by(b, skilltab(skilltabattack, Animal_IQ));
        // A riderless animal keeps its base damage here, in contrast to the human-controlled case
        // above.
        if (v.controler == controler_desertrider)
            return d ? round_by(b,
                                skilltab(skilltabattack, get_human_skill(*d, skillscientistical)))
                     : b;
    }
    // A behemoth ends here with the base value; update_vehicle_parameters applies its firepower
    // upgrade afterwards.
    return b;
}

int32_t get_basic_vehicle_efficiency(const TQVVehicle& v, int32_t kind) {
    const tdefweapon* w = attacking_weapon(v.zbran);
    if (!w || kind < 1 || kind > 3) return 0;
    return w->attack.efficiency[static_cast<size_t>(kind)];
}

// Upgrades and skill are summed as percentage points and applied once, unlike the chained steps
// used for damage. With base 200, a gun upgrade of 120 and a table entry of 1.25, the change is 20
// + 25 and the result 290. A base above 700 gets the upgrades but no skill part.
int32_t get_vehicle_efficiency(const TQVVehicle& v, int32_t kind) {
    const int32_t e = get_basic_vehicle_efficiency(v, kind);
    int32_t change = weapon_upgrade_change(v, v.zbran);
    // For a behemoth the firepower upgrade replaces the weapon's upgrade change instead of adding
    // to it; the skill part below is still added.
    if (v.typ_vozidla == typvozidla_behemoth)
        change = unit_upgrade(v, upgr_BehemothFirepower) - 100;
    change += skill_change(e, driver_skill(v));
    return pct(change + 100, e);
}

int32_t get_basic_building_defend(const TQVBuilding& b) {
    const tdefbuilding* d = building_def(b);
    return d ? d->defend : 0;
}

// The result depends on when it is called: update_building_parameters raises b.level by the
// quality upgrade before calling this, while a call from elsewhere sees the stored level alone.
int32_t get_building_defend(const TQVBuilding& b) {
    return round_by(get_basic_building_defend(b), skilltab(skilltabbuildingdefend, b.level));
}

int32_t get_basic_building_damage(const TQVBuilding& b, int32_t kind) {
    // This takes any weapon in the table, including one that cannot attack; the efficiency look-up
    // below insists on an attacking weapon.
    const tdefweapon* w = weapon_def(b.zbran);
    if (!w || b.zbran == 0 || kind < 1 || kind > 3) return 0;
    return w->attack.damage[static_cast<size_t>(kind)];
}

int32_t get_building_damage(const TQVBuilding& b, int32_t kind) {
    const int32_t k = get_kind(b.druh);
    // Only bunkers and turrets do damage through this path. An empty bunker gives 0, and a turret
    // needs no occupant.
    if (!is_bunker_or_turret(k) || b.zbran == 0) return 0;
    const int32_t base = get_basic_building_damage(b, kind);
    if (k == bud_bunker) {
        const TQVHuman* o = occupant1(b);
        return o ? round_by(base, skilltab(skilltabattack, get_human_skill(*o, skillcombat))) : 0;
    }
    return round_by(base, skilltab(skilltabattack, unit_upgrade(b, upgr_AIskill)));
}

int32_t get_basic_building_efficiency(const TQVBuilding& b, int32_t kind) {
    const tdefweapon* w = attacking_weapon(b.zbran);
    if (!w || kind < 1 || kind > 3) return 0;
    return w->attack.efficiency[static_cast<size_t>(kind)];
}

int32_t get_building_efficiency(const TQVBuilding& b, int32_t kind) {
    const int32_t e = get_basic_building_efficiency(b, kind);
    const int32_t change = weapon_upgrade_change(b, b.zbran) + skill_change(e, occ_skill(b));
    return pct(change + 100, e);
}

int32_t get_building_running_rate(const TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    // The rules loader refuses these upgrades at zero or below; a missing one stops the work.
    auto rate = [](double numerator, int32_t divisor) {
        // The upgrade is the divisor, so a better upgrade gives a smaller result: a mining rate of
        // 50 with an upgrade of 125 gives 50 * 100 / 125 = 40. The clamp keeps the quotient inside
        // the 32-bit range before the cast.
        if (divisor <= 0) return 0;
        return static_cast<int32_t>(std::nearbyint(std::clamp(numerator / divisor, -2e9, 2e9)));
    };
    switch (kind) {
    case bud_ppoil:
    case bud_ppsolar:
    case bud_ppkelmium:
        // All three power plant kinds use the oil consumption upgrade. The numerator is scaled by
        // the upgrade's first value rather than 100, so a side whose upgrade still equals that
        // value gets exactly oil_consume_rate.
        return rate(static_cast<double>(oil_consume_rate) *
                        defupgrades[upgr_OilEngineConsumption].values[0],
                    unit_upgrade(b, upgr_OilEngineConsumption));
    case bud_moil:
        return rate(static_cast<double>(oil_mining_rate) * 100,
                    unit_upgrade(b, upgr_OilMiningSpeed));
    case bud_mkelmium:
        return rate(static_cast<double>(sib_mining_rate) * 100,
                    unit_upgrade(b, upgr_KelmiteMiningSpeed));
    default:
        return 0;
    }
}

void update_vehicle_parameters(TQVVehicle& v) {
    // While the loading flag is set, inputs may still be incomplete, so the refresh leaves the
    // fields alone.
    if (loading) return;
    info_zmeneno_test(&v, true);
    // An empty tank makes w null, which clears the attack type and both ranges below. The utok
    // entries are still computed, since get_vehicle_damage looks at zbran itself.
    const tdefweapon* w = v.out_of_fuel ? nullptr : attacking_weapon(v.zbran);
    // This has to be set before the damage loop, which reads typ_utoku to decide on the explosives
    // upgrade.
    v.typ_utoku = w ? w->attack.anim_type : 0;
    // Without fuel the chassis, engine and skill no longer count: velikost7 keeps a speed of 5,
    // velikost10 of 3, and other sizes stop.
    if (v.out_of_fuel)
        v.rychlost = v.velikost == velikost7 ? 5 : v.velikost == velikost10 ? 3 : 0;
    else
        v.rychlost = get_vehicle_speed(v);
    v.obrana = get_vehicle_defend(v);
    v.dohled = get_vehicle_sight(v);
    v.viditelnost = 0;
    const int32_t base = getBaseWeapon(v.zbran);
    for (size_t d = 1; d <= 3; ++d) {
        // The skill is already in this value; the upgrades follow as separate steps that each drop
        // the fraction. A damage of 33 under two upgrades of 110 goes to 36 and then 39, not
        // 39.93.
        int32_t u = get_vehicle_damage(v, static_cast<int32_t>(d));
        if (v.typ_utoku == typutoku_Kamikaze || v.typ_utoku == typutoku_selfdestruct)
            u = pct(u, unit_upgrade(v, upgr_ExplosivesStrength));
        if (v.typ_vozidla == typvozidla_behemoth)
            u = pct(u, unit_upgrade(v, upgr_BehemothFirepower));
        if (weapon_is_gun(base)) u = pct(u, unit_upgrade(v, upgr_GunStrength));
        if (weapon_is_laser(base)) u = pct(u, unit_upgrade(v, upgr_LaserDamage));
        v.utok[d] = u;
    }
    if (w) {
        // Rocket launcher and laser upgrades are added to the range, while the kelmite rocket
        // upgrade is a percentage: 12 with 125 gives 15. The result is stored as a byte, so rules
        // values must keep it within 0..255.
        int32_t maxr = w->attack.maxrange;
        if (weapon_is_rocket_launcher(base)) maxr += unit_upgrade(v, upgr_RocketLauncherRangeBonus);
        if (weapon_is_kelmite_rocket(base))
            maxr = pct(unit_upgrade(v, upgr_KelmiteRocketRange), maxr);
        if (weapon_is_laser(base)) maxr += unit_upgrade(v, upgr_LaserRange);
        v.min_dosah_utoku = static_cast<uint8_t>(w->attack.minrange);
        v.max_dosah_utoku = static_cast<uint8_t>(maxr);
        v.typ_utoku = w->attack.anim_type;
    } else {
        v.min_dosah_utoku = v.max_dosah_utoku = 0;
        v.typ_utoku = 0;
    }
    // Runs after damage, ranges and attack type are written, so nothing it changes in them is
    // overwritten by this refresh.
    Process_DoubleLaser(&v);
    // Only a time lapser has a field to renew; any other unit would slow the hexes around it.
    if (Unit_is_TimeLapser(&v)) Process_TimeLapser(&v);
}

// Reads the occupants' stored dohled, so they must be refreshed before the building. The result
// starts at 0, so negative sights and an empty building give 0, and the maxuvnitr bound keeps the
// walk inside the array.
int32_t update_building_parameters_best_sight(const TQVBuilding& b) {
    int32_t best = 0;
    for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i)
        if (const TQVHuman* h = as_human(b.uvnitr[static_cast<size_t>(i)]))
            best = std::max(best, h->dohled);
    return best;
}

void update_building_parameters(TQVBuilding& b) {
    if (loading) return;
    info_zmeneno_test(&b, true);
    const tdefbuilding* def = building_def(b);
    // The type's weapon replaces the building's only when the type names one; with 0 the weapon
    // already mounted stays.
    if (def && def->weapon > 0 && b.zbran != static_cast<uint8_t>(def->weapon)) {
        b.zbran = static_cast<uint8_t>(def->weapon);
        // The type's weapon may come after the building's pictures and palettes were made (a
        // building just created or upgraded): drawn, it needs its own pictures and palette.
        if (UnitPictureHooks.priprav_obrazky_zbrane)
            UnitPictureHooks.priprav_obrazky_zbrane(b.zbran);
        if (UnitPictureHooks.priprav_paletu_pro_zbran_budovy)
            UnitPictureHooks.priprav_paletu_pro_zbran_budovy(b);
    }
    // The level counts the quality upgrade only while the refresh runs; byte arithmetic restores
    // the stored level exactly.
    const int32_t u7 = unit_upgrade(b, upgr_BuildingsQuality);
    // Everything up to the last line of this method sees the raised level. A return added in
    // between would leave the upgrade in the stored level, and the next refresh would add it
    // again.
    b.level = static_cast<uint8_t>(b.level + u7);
    const int32_t kind = get_kind(b.druh);
    const bool armed = is_bunker_or_turret(kind) && b.zbran > 0;
    const tdefweapon* w = armed ? weapon_def(b.zbran) : nullptr;
    b.typ_utoku = w ? w->attack.anim_type : 0;
    b.rychlost = 0;
    b.obrana = get_building_defend(b);
    const size_t mode = static_cast<size_t>(stats_mode());
    const int32_t def_sight = def ? def->sight : 0;
    // The cases are tried in order: opening an eon comes first, then buildings other than bunkers
    // and turrets, then bunkers and turrets that are manned or finished and have more than 250
    // health, and last the type's own sight.
    if (b.FActivity == activity_eon) {
        b.dohled = 3;
    } else if (!is_bunker_or_turret(kind)) {
        b.dohled = b.nuvnitr > 0 && b.health >= 251 ? 7 : def_sight;
    } else if ((b.nuvnitr > 0 || (kind == bud_turret && b.FActivity != act_build)) &&
               b.health > 250) {
        if (b.zbran == 0 || b.zbran == 1) {
            b.dohled = 5;
        } else {
            const tdefweapon* sw = weapon_def(b.zbran);
            int32_t s = sw ? sw->sight : 0;
            // The radar marker is resolved before the bonus, so a radar range also gets the turret
            // bonus. A sight of 0 or -1 gets none.
            if (s <= -2) s = unit_upgrade(b, upgr_RadarRange);
            if (s > 0) s += turret_sight_bonus[mode];
            b.dohled = s;
        }
    } else {
        b.dohled = def_sight;
    }
    // For a manned rampart this replaces the sight chosen above, including the eon value. A
    // breastwork looks through its first occupant only, the others through the best one: occupants
    // seeing 6 and 9 with a bonus of 2 give 11.
    if (is_rampart(kind) && b.nuvnitr > 0 && b.health > 250) {
        if (kind == bud_breast) {
            const TQVHuman* o = occupant1(b);
            b.dohled = breast_sight_bonus[mode] + (o ? o->dohled : 0);
        } else if (kind == bud_armoury) {
            b.dohled = update_building_parameters_best_sight(b) + armoury_sight_bonus[mode];
        } else {
            b.dohled = update_building_parameters_best_sight(b) + barracks_sight_bonus[mode];
        }
    }
    // Called only after dohled has its final value. While a TJeuvnitrvidetBatch lives, the call is
    // just noted and made once at its end.
    update_jeuvnitrvidet();
    const int32_t base = getBaseWeapon(b.zbran);
    for (size_t d = 1; d <= 3; ++d) {
        int32_t u = get_building_damage(b, static_cast<int32_t>(d));
        if (weapon_is_gun(base)) u = pct(u, unit_upgrade(b, upgr_GunStrength));
        if (weapon_is_laser(base)) u = pct(u, unit_upgrade(b, upgr_LaserDamage));
        b.utok[d] = u;
    }
    b.viditelnost = 0;
    if (def && def->canattack) {
        b.min_dosah_utoku = b.max_dosah_utoku = 0;
        b.typ_utoku = 0;
    } else if (w) {
        int32_t maxr = w->attack.maxrange;
        if (weapon_is_rocket_launcher(base)) maxr += unit_upgrade(b, upgr_RocketLauncherRangeBonus);
        if (weapon_is_kelmite_rocket(base))
            maxr = pct(unit_upgrade(b, upgr_KelmiteRocketRange), maxr);
        // The turret bonus comes after the kelmite percentage, so it is not scaled, and a weapon
        // without range does not gain one from it. Base 10 with 120 percent and a bonus of 2 gives
        // 14.
        if (maxr > 0) maxr += turret_range_bonus[mode];
        if (weapon_is_laser(base)) maxr += unit_upgrade(b, upgr_LaserRange);
        b.min_dosah_utoku = static_cast<uint8_t>(w->attack.minrange);
        b.max_dosah_utoku = static_cast<uint8_t>(maxr);
        b.typ_utoku = w->attack.anim_type;
    } else {
        b.min_dosah_utoku = b.max_dosah_utoku = 0;
        b.typ_utoku = 0;
    }
    // The range test relies on the power plant and mine kinds lying between bud_ppoil and
    // bud_mkelmium in the enumeration. A building under construction keeps its nfazi, which this
    // rate must not overwrite.
    if (kind >= bud_ppoil && kind <= bud_mkelmium && b.FActivity != act_build)
        b.nfazi = get_building_running_rate(b);
    // Comes after nfazi and the level are set, so the base's power is worked out from this
    // building's new values. The hook may be unset.
    if (CreationHooks.resolve_power) CreationHooks.resolve_power(b.base);
    Process_DoubleLaser(&b);
    if (Unit_is_TimeLapser(&b)) Process_TimeLapser(&b);
    // Must take off the same u7 that was added above, which is why the upgrade is read once and
    // kept.
    b.level = static_cast<uint8_t>(b.level - u7);
}

void update_unit_parameters_simple(TQVUnit& u) {
    if (TQVHuman* h = as_human(&u))
        update_human_parameters(*h);
    else if (TQVVehicle* v = as_vehicle(&u))
        update_vehicle_parameters(*v);
    else if (TQVBuilding* b = as_building(&u))
        update_building_parameters(*b);
}

// The human is refreshed first because the vehicle or building around him takes its values from
// his skills and sight. The step goes one way: refreshing a vehicle or building does not refresh
// its occupants.
void update_unit_parameters(TQVUnit& u) {
    update_unit_parameters_simple(u);
    if (TQVHuman* h = as_human(&u); h && h->jeuvnitr) update_unit_parameters_simple(*h->jeuvnitr);
}

// Slots run from 1 and may be empty. A side of -1 takes all sides. The simple refresh is used, so
// a human's vehicle or building is refreshed only if its own kind is asked for.
void Update_units_parameters(bool humans, bool vehicles, bool buildings, int32_t side) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u) continue;
        const bool kind = (humans && u->FTyp == jednclovek) ||
                          (vehicles && u->FTyp == jednvozidlo) ||
                          (buildings && u->FTyp == jednbudova);
        if (kind && (side == -1 || u->strana == side)) update_unit_parameters_simple(*u);
    }
}

void update_all() {
    // The vehicle and building refreshes return at once while loading is set, so the flag is
    // cleared for the calls below and the caller's value is put back at the end.
    const bool was_loading = loading;
    loading = false;
    found_missing_bases();
    if (CreationHooks.zarad_volne_budovy) CreationHooks.zarad_volne_budovy();
    if (CreationHooks.update_extensions) CreationHooks.update_extensions(0);
    if (CreationHooks.resolve_power) CreationHooks.resolve_power(0);
    update_jeuvnitrvidet();
    if (UnitStateHooks.reset_LOS) UnitStateHooks.reset_LOS(nullptr);
    info_zmeneno = true;
    jednotky_zmeneny = true;
    loading = was_loading;
}

// Sums the weapon's three base efficiencies without upgrades. From 2100 up the sum is quartered
// and skill is ignored, so 2400 counts as 600. Below that, only computer and apeman controllers
// scale it by skill.
int32_t get_v_eff_extra(const TQVVehicle& v) {
    const tdefweapon* w = attacking_weapon(v.zbran);
    int32_t e = 0;
    if (w)
        for (size_t d = 1; d <= 3; ++d)
            e += w->attack.efficiency[d];
    if (e > 0) {
        if (e >= 2100) {
            e /= 4;
        } else {
            if (v.controler == controler_computer || v.controler == controler_apeman)
                e = round_by(e, skilltab(skilltabattack, driver_skill(v)));
            if (v.zbran == 29) e /= 2;
        }
    }
    // This halving stands outside the branches above, so it also applies to a sum already
    // quartered.
    if (v.zbran == weap_us_DoubleLaser) e /= 2;
    return e;
}

int32_t get_b_eff_extra(const TQVBuilding& b) {
    const tdefweapon* w = attacking_weapon(b.zbran);
    int32_t e = 0;
    if (w)
        for (size_t d = 1; d <= 3; ++d)
            e += w->attack.efficiency[d];
    // The same quartering as for vehicles, but only turrets are scaled by skill; a bunker counts
    // with its plain sum whoever is inside.
    if (e >= 2100)
        e /= 4;
    else if (e > 0 && get_kind(b.druh) == bud_turret)
        e = round_by(e, skilltab(skilltabattack, occ_skill(b)));
    // Compares the base weapon, where get_v_eff_extra compares the vehicle's weapon number
    // directly.
    if (getBaseWeapon(b.zbran) == weap_us_DoubleLaser) e /= 2;
    return e;
}

void add_experience_of_kind(TQVHuman& u, int32_t kind, int32_t amount) {
    // Kinds other than 0 are ignored without an error.
    if (kind == 0) give_capturing_vehicle_experience(&u, amount);
}

} // namespace kelm
