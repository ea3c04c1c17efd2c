// Wounds: the evaluation of a hit and the loss of health.
#include "units/wounds.h"

#include "map/bases.h"
#include "map/experience.h"
#include "map/fog_state.h"
#include "map/power.h"
#include "platform/clock.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_calls.h"

#include <cmath>

namespace kelm {

bool autoenemy = false;
// Only the subtraction of health stops: ubliz still flashes the portrait, books the debt and
// speaks remarks, while hit_crate leaves at once.
bool GodMode = false;

namespace {

constexpr int32_t tech_tau_field = 30;
constexpr int32_t upgrade_tau_field = 36;
constexpr int32_t upgrade_sleep_length = 47;
constexpr int32_t kAttitudeFriend = 1, kAttitudeNeutral = 0, kAttitudeEnemy = 2;

// A side outside 0..9 counts as neutral, so a bad side number never indexes beyond the table.
uint8_t attitude(int32_t a, int32_t b) {
    if (a < 0 || a > 9 || b < 0 || b > 9) return kAttitudeNeutral;
    return attitudes[static_cast<size_t>(a)][static_cast<size_t>(b)];
}

// Only the side is range-checked; tech has to be a valid row of techs.
bool researched(int32_t tech, int32_t side) {
    if (side < 0 || side > 9) return false;
    return techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res;
}

// The viewer's side picks its fog group, and a positive counter of that group means the target is
// seen.
bool fog_group_sees(const TQVUnit& who, const TQVUnit& target) {
    const int32_t group = side_fog[static_cast<size_t>(who.strana % 10)] % 10;
    return target.kdokolikvidi[static_cast<size_t>(group)] > 0;
}

// Without the hook a base counts as powered, so building_danger then uses the higher values.
bool base_without_power(int32_t base) {
    return UnitSimHooks.base_has_power ? !UnitSimHooks.base_has_power(base) : false;
}

// Whether a dying human is shielded by the Tau field of its side.
bool tau_field(const TQVUnit& u) {
    // The test for a dying unit is the caller's; here only the nation and the side's research
    // count.
    return (u.narod == 0 || u.narod == 3) && researched(tech_tau_field, u.strana);
}

// The attack that wakes the sleep dart: a human sniper in its second mode.
bool sleep_dart_capable(const TQVUnit* u) {
    return u && u->FTyp == jednclovek &&
           (u->typ_utoku == typutoku_puska || u->typ_utoku == typutoku_puskalaser);
}

// Returns the experience factor of a building. Lack of power, an empty garrison or a missing
// attack range lowers it for the kinds that depend on them.
double building_danger(const TQVBuilding& b) {
    const int32_t kind = get_kind(b.druh);
    const bool no_power = base_without_power(b.base);
    switch (kind) {
    case bud_depot:
    case bud_warehouse:
        return 0.8;
    case bud_workshop:
    case bud_factory:
        return no_power ? 0.3 : 0.5;
    case bud_armoury:
    case bud_barracks:
    case bud_breast:
        // Occupants raise the value: empty gives 0.7, three people inside give 1.0 + 0.1 * 3 =
        // 1.3.
        return b.nuvnitr == 0 ? 0.7 : 1.0 + 0.1 * b.nuvnitr;
    case bud_lab:
    case bud_lab1:
    case bud_lab2:
        return 0.6;
    case bud_ppoil:
    case bud_ppsolar:
    case bud_ppkelmium:
        return b.base != 0 ? 0.5 : 0.3;
    case bud_moil:
    case bud_mkelmium:
        return 0.3;
    case bud_bunker:
    case bud_turret: {
        // An empty bunker counts as little as an unpowered one; a turret is not asked for
        // occupants. This test comes before the attack range, so an armed but unpowered post still
        // gives 0.4.
        if (no_power || (kind == bud_bunker && b.nuvnitr == 0)) return 0.4;
        if (b.max_dosah_utoku > 0) return 1.0;
        const int32_t w = getBaseWeapon(b.zbran);
        return w == 10 || w == 49 ? 0.8 : 0.4;
    }
    case bud_teleport:
        return 0.2;
    case bud_ct:
        return b.nuvnitr > 0 && !no_power ? 0.7 : 0.3;
    default:
        // The comparison relies on the extension kinds lying in one unbroken range from bud_etrack
        // to bud_elaser.
        if (kind >= bud_etrack && kind <= bud_elaser) return no_power ? 0.3 : 0.4;
        return 0.2;
    }
}

// Hurts a vehicle's driver through the hull.
void hurt_driver(TQVVehicle& v, const tdamage& zraneni, double koef, TQVUnit* utocnik,
                 bool Soporofic) {
    // Only the control modes 1 and 4 with a driver present pass a hit on.
    if ((v.controler != 1 && v.controler != 4) || !v.driver) return;
    TQVUnit& driver = *v.driver;
    int32_t loss = 0;
    // A driver with zero armour would be a division by zero, so the loss stays 0; ubliz is called
    // even then.
    if (driver.obrana == 0) {
        loss = 0;
    } else if (sleep_dart_capable(utocnik)) {
        // Sniper shots reach the driver regardless of the hull's armour. With damage 30, koef 1,
        // driver armour 10 and coefficient 2 the loss is 30 * 10 / 10 / 2 = 15.
        if (Koeficient_zraneni_ridice_sniperem != 0)
            loss = round_even(zraneni[1] * 10.0 * koef / driver.obrana /
                              Koeficient_zraneni_ridice_sniperem);
    } else if (v.obrana != 0) {
        // Other hits are weakened by the hull first and the driver's armour after it: damage 40,
        // hull 20 and driver 10 give 40 / 20 * 150 / 3 / 10 = 10.
        loss = round_even(static_cast<double>(zraneni[1]) / v.obrana * 150.0 / 3.0 / driver.obrana);
    }
    // Side 0 stands for no attacker and makes ubliz leave the debt alone.
    ubliz(driver, loss, utocnik ? utocnik->strana : 0, Soporofic);
}

// Called by vyhodnot_zraneni after a loss above 1000 points. What is lost depends on the target: a
// human's load, a vehicle's cargo or the materials of a base.
void heavy_hit(TQVUnit& cil) {
    if (TQVHuman* h = as_human(&cil)) {
        if (h->conese != 4) h->conese = 0;
    } else if (TQVVehicle* v = as_vehicle(&cil)) {
        for (int32_t m = 1; m <= 4; ++m)
            v->Kolik_ceho_veze[static_cast<size_t>(m)] = 0;
        // The hook runs after the slots are cleared, so it finds the cargo already empty.
        if (UnitSimHooks.Update_cargo) UnitSimHooks.Update_cargo(*v);
    } else if (TQVBuilding* b = as_building(&cil)) {
        const int32_t kind = get_kind(b->druh);
        // The base number is checked against 1..maxbases before it indexes bases, and a base
        // without a pool is passed over.
        if ((kind == bud_depot || kind == bud_warehouse || kind == bud_fort) && b->base >= 1 &&
            b->base <= maxbases)
            if (const tbase* base = bases[static_cast<size_t>(b->base)].get(); base && base->pool)
                for (int32_t m = 1; m <= 3; ++m)
                    base->pool->mats[static_cast<size_t>(m)] = MatDiff;
    }
}

// A crate is a stack of items: the hit breaks items from the top; an oil crate explodes.
void hit_crate(TQVUnit& crate, int32_t silazr, TQVUnit* utocnik) {
    if (GodMode) return;
    // A negative umira marks a crate that has already exploded; it takes no second hit.
    if (crate.umira <= -1 || crate.CrateType == 4) return;
    // Health belongs to the top item only. With 3 items, health 100, maxhealth 250 and a hit of
    // 400, health grows to 350 and then 600 while the count falls to 1; the final subtraction
    // leaves one item with 200.
    while (crate.health < silazr && crate.stav1 > 0) {
        // A bulldozer breaks oil crates item by item like other crates, without the explosion.
        if (crate.CrateType == 2 && !(utocnik && utocnik->typ_utoku == typutoku_bulldozer)) {
            tdamage triple = crate.utok;
            for (int32_t i = 1; i <= 3; ++i)
                triple[static_cast<size_t>(i)] = static_cast<int32_t>(
                    static_cast<int64_t>(triple[static_cast<size_t>(i)]) * crate.stav1);
            // The explosion is registered as the crate's own attack, its damage multiplied by the
            // items still in the stack.
            registruj_utok(4, typutoku_OilBarrel, &crate, triple, crate.xs, crate.ys, 0);
            crate.umira = -1;
            return;
        }
        crate.health += crate.maxhealth;
        crate.stav1 -= 1;
    }
    if (crate.stav1 == 0)
        sim::destroy(crate);
    else
        crate.health -= silazr;
}

// Scales the loss by the flags of the target's own side. Several flags in reach act one after
// another, each on the result of the last, rounded every time.
int32_t battle_flags(const TQVUnit& cil, int32_t silazr) {
    for (int32_t j = 1; j <= nbflags && j <= maxbflags; ++j) {
        const tBflag& f = bflags[static_cast<size_t>(j)];
        if (f.side != cil.strana) continue;
        int32_t p = 100;
        if (cil.FTyp == jednclovek)
            p = f.prot[1];
        else if (cil.FTyp == jednvozidlo)
            p = f.prot[2];
        else if (cil.FTyp == jednbudova)
            p = f.prot[3];
        if (p == 100) continue;
        const int32_t d = vzdalenost(cil.xs, cil.ys, f.x, f.y);
        // Full protection holds within the range and fades to none at twice the range. With p 40
        // and range 10 the loss is 40 percent at distance 10, 70 percent at 15 and 100 percent at
        // 20. The test for range 0 keeps the division valid.
        if (d <= f.range)
            silazr = round_even(silazr * static_cast<double>(p) / 100.0);
        else if (f.range != 0 && d <= 2 * f.range)
            silazr = round_even((100.0 - (2.0 - static_cast<double>(d) / f.range) * (100 - p)) *
                                silazr / 100.0);
    }
    return silazr;
}

void remarks(TQVUnit& komu, int32_t jak) {
    const int32_t h = komu.health;
    // Health is already reduced here, so h + jak gives back the health before the hit, unless the
    // loss was cut off at zero. Falling below 250 speaks without a draw.
    if (h < 250 && h + jak >= 250) {
        if (CombatHooks.SpecEnableExclamations) CombatHooks.SpecEnableExclamations(true);
        sim::exclamation(at_under_attack, komu, ex_hit75, 0, true);
        if (CombatHooks.SpecEnableExclamations) CombatHooks.SpecEnableExclamations(false);
        return;
    }
    // Hits under 10 points stay silent, and stronger ones speak more often. The draw stands last,
    // so a hit refused by the earlier tests takes no number from the stream.
    if (!((h + jak > 250 || sim::stimulated(komu)) && jak >= 10 && jak > rand_hlasky(250))) return;
    if (rand_hlasky(100) < 30)
        sim::exclamation(at_under_attack, komu, ex_generic, 0, false);
    else if (rand_hlasky(100) < 50 || h > 500)
        sim::exclamation(at_under_attack, komu, ex_hit, 0, false);
    else
        sim::exclamation(at_under_attack, komu, h <= 250 ? ex_hit75 : ex_hit50, 0, false);
}

} // namespace

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Values beyond int32_t are clamped.
int32_t round_even(double v) {
    const double r = std::nearbyint(v);
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(r > -2147483648.0)) return INT32_MIN;
    if (!(r < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// The chance rises steeply for small darts. Health 1000, threshold 250 and jak 375 leave f = 0.5,
// so draws up to (1 - 0.25) * 1000 = 750 put the unit to sleep.
bool sleep_dart_sleeps(int32_t health, int32_t jak, int32_t threshold, int32_t r) {
    const int32_t room = health - threshold;
    // With jak not negative, this return also covers a room of zero or less, so the division below
    // has a positive divisor.
    if (jak >= room) return true;
    const double f = 1.0 - static_cast<double>(jak) / room;
    return round_even((1.0 - f * f) * 1000.0) >= r;
}

// The result indexes the damage triple. An animal, though stored as a vehicle, counts as living.
int32_t typzr_of(const TQVUnit& cil) {
    if (cil.FTyp == jednvozidlo)
        return static_cast<const TQVVehicle&>(cil).typ_vozidla == typvozidla_zvire ? 1 : 2;
    if (cil.FTyp == jednbudova || cil.FTyp == jednbedny) return 3;
    return 1;
}

double nebezpecnost(const TQVUnit& cil) {
    const int32_t cat = typzr_of(cil);
    if (const TQVBuilding* b = as_building(&cil)) return building_danger(*b);
    if (cat == 1) {
        const TClassType ct = get_class_type(cil);
        // A human with no class type counts as dangerous as a tiger.
        if (ct == TClassType{}) return 1.0;
        switch (ct) {
        case clt_tiger:
            return 1.0;
        case clt_soldier:
        case clt_engineer:
        case clt_mechanic:
        case clt_scientist:
        case clt_noble:
            return 1.1;
        case clt_apeman:
            return 0.9;
        case clt_critter:
            return 0.2;
        default:
            return 0.5;
        }
    }
    // An attack range decides first; the weapon is looked at only for vehicles without one.
    if (cil.max_dosah_utoku > 0) return 1.0;
    const TQVVehicle* v = as_vehicle(&cil);
    const int32_t w = v ? getBaseWeapon(v->zbran) : 0;
    return w == 10 || w == 31 || w == 49 ? 0.8 : 0.4;
}

// The order matters: the shooter is recorded, experience is granted from the health before the
// hit, then armour and flags shape the loss, ubliz applies it, and the driver, attitudes and cargo
// follow.
void vyhodnot_zraneni(const tdamage& zraneni, TQVUnit* cil, int32_t utocici_strana, double koef,
                      TQVUnit* utocnik, double expkoef) {
    if (!cil) return;
    if (utocnik) {
        cil->kdo_postrelil = utocnik->cislo;
        cil->kdy_postrelil = tick;
        cil->strana_postrelila = static_cast<int8_t>(utocnik->strana);
    } else if (cil->health > 250) {
        cil->kdo_postrelil = -1;
        cil->kdy_postrelil = 0;
        cil->strana_postrelila = 0;
    }
    // Armour below 1 breaks the rules' invariant; no division by it.
    if (cil->obrana < 1) {
        combat_assertion("vyhodnot_zraneni", __FILE__, __LINE__);
        return;
    }
    const int32_t typzr = typzr_of(*cil);
    const bool Soporofic = utocnik && utocnik->FTyp == jednclovek && sleep_dart_capable(utocnik) &&
                           static_cast<const TQVHuman*>(utocnik)->AktivniUtok == 2;
    const double raw = zraneni[static_cast<size_t>(typzr)];
    TQVHuman* human = as_human(cil);

    // No experience comes from crates, friends, targets with a positive dluh or, when druh_fogu is
    // 0, targets the attacker's fog group does not see.
    if (utocnik && cil->FTyp != jednbedny && (druh_fogu != 0 || fog_group_sees(*utocnik, *cil)) &&
        attitude(utocnik->strana, cil->strana) != kAttitudeFriend && cil->dluh <= 0) {
        double factor = nebezpecnost(*cil);
        // A target at 250 health or less that is not stimulated yields a third: raw 40 on a
        // soldier gives 44, or 15 in this state, with both coefficients 1.
        if (cil->health <= 250 && !sim::stimulated(*cil)) factor /= 3.0;
        if (!(Soporofic && human && human->Slept > 0))
            give_attack_experience(utocnik, cil, round_even(raw * koef * factor * expkoef));
    }

    // Raw 40 makes 400 points; armour 20 leaves 20 of them, and a crawling human, whose armour
    // counts one and a half times, loses 13.
    int32_t silazr = round_even(raw * 10.0 * koef);
    if (human && human->plizi)
        silazr = round_even(silazr / (cil->obrana * 1.5));
    else
        silazr = round_even(static_cast<double>(silazr) / cil->obrana);
    if (human && cil->umira > 0 && tau_field(*cil))
        silazr = static_cast<int32_t>(int64_t{silazr} *
                                      side_upgrade_percent(cil->strana, upgrade_tau_field) / 100);

    // Crates leave here, before the flags and the minimum loss, because their health works per
    // item.
    if (cil->FTyp == jednbedny) {
        hit_crate(*cil, silazr, utocnik);
        return;
    }
    silazr = battle_flags(*cil, silazr);
    // Armour and flags never reduce a hit to nothing.
    if (silazr < 1) silazr = 1;
    ubliz(*cil, silazr, utocnik ? utocnik->strana : 0, utocnik ? Soporofic : false);
    // ubliz keeps this value in step only for buildings not being dismantled; this covers the
    // others, except when the hit is the dismantling itself.
    if (TQVBuilding* b = as_building(cil);
        b && !(utocnik && utocnik->FTyp == jednclovek && utocnik->typ_utoku == typutoku_Dismantle))
        b->DismantleLife = b->health;
    if (human) cil->stav1 = 250;
    // The driver's loss is worked out from the original triple, so battle flags do not soften it.
    if (TQVVehicle* v = as_vehicle(cil)) hurt_driver(*v, zraneni, koef, utocnik, Soporofic);
    // A side beyond 9 (a damaged save's record) names no row of the attitudes.
    if (utocici_strana > 0 && utocici_strana <= 9 && autoenemy && cil->strana > 0 &&
        cil->strana <= 9 && cil->strana != utocici_strana &&
        attitude(cil->strana, utocici_strana) == kAttitudeNeutral) {
        attitudes[static_cast<size_t>(cil->strana)][static_cast<size_t>(utocici_strana)] =
            kAttitudeEnemy;
        attitudes[static_cast<size_t>(utocici_strana)][static_cast<size_t>(cil->strana)] =
            kAttitudeEnemy;
    }
    // The threshold applies to the loss after armour and flags.
    if (silazr > 1000) heavy_hit(*cil);
}

// Expects a loss already reduced by armour. Health stops at zero here; the function does not
// destroy the unit.
void ubliz(TQVUnit& komu, int32_t jak, int32_t kdo_strana, bool Soporofic) {
    if (Soporofic) {
        const int32_t threshold = sim::stimulated(komu) ? 0 : 250;
        // A certain result skips the draw. For other darts the draw comes before the test for a
        // human, and swapping the two would shift the random stream.
        const bool certain = jak >= komu.health - threshold;
        if (certain || sleep_dart_sleeps(komu.health, jak, threshold, rand_cinnosti(1000)))
            if (TQVHuman* h = as_human(&komu))
                h->Slept = static_cast<int32_t>(
                    int64_t{side_upgrade_percent(kdo_strana, upgrade_sleep_length)} * 35);
    }
    const int32_t before = komu.health;
    if (!GodMode && !Soporofic)
        komu.health = static_cast<int32_t>(static_cast<int64_t>(komu.health) - jak);
    if (komu.health < 0) komu.health = 0;
    hitpointy_zmeneny = true;

    // Comparing the health before and after makes this fire on the crossing alone: 520 to 480
    // triggers it, a further hit from 480 does not.
    if (before > 500 && komu.health <= 500 && UnitRunAway(&komu) && komu.ukol &&
        (komu.ukol->druh == ukolutok || komu.ukol->druh == ukolutoknamisto)) {
        // One task of another kind anywhere in the queue keeps the attack order in place.
        bool all_attacks = true;
        for (const tukol* t = komu.ukol->dalsi.get(); t; t = t->dalsi.get())
            if (t->druh != ukolutok && t->druh != ukolutoknamisto) all_attacks = false;
        if (all_attacks) remove_first_task(&komu, false);
    }
    TQVBuilding* b = as_building(&komu);
    if (b && b->Dismantlement == 0) b->DismantleLife = b->health;
    // The player's own building does not flash while it is being dismantled.
    if (!(b && b->Dismantlement != 0 && komu.strana == ktery_hrac)) {
        const uint32_t now = platform::GetTickCount();
        komu.Flash = static_cast<int32_t>(now);
        komu.FlashState[1] = now;
    }
    // A friend's hit lowers dluh without a floor, another side's only down to zero: from 30, a
    // loss of 50 gives -20 or 0.
    if (kdo_strana != 0) {
        if (attitude(kdo_strana, komu.strana) == kAttitudeFriend)
            komu.dluh = static_cast<int32_t>(static_cast<int64_t>(komu.dluh) - jak);
        else if (komu.dluh > 0)
            komu.dluh = std::max(0, komu.dluh - jak);
    }
    if (komu.FTyp == jednclovek) remarks(komu, jak);
}

} // namespace kelm
