// Stat previews on stand-by units and the side strength (see stat_preview.h).
#include "map/stat_preview.h"

#include "map/bases.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kelm {

// Previews are computed by copying a real unit's traits onto three stand-by objects, linking them
// as driver or occupant, recalculating their parameters and reading the figures back. imagine runs
// that sequence: OpenFicts first, then a Copy function, then one of the Alone or Human functions,
// which also aims fict_oper at the object to be measured. The stand-by objects are shared and keep
// their state between calls, so links left by an earlier preview have to be reset by the next.
// get_unit_parameters and side_strength bypass them and only read real units.
TQVHuman* fict_h = nullptr;
TQVVehicle* fict_v = nullptr;
TQVBuilding* fict_b = nullptr;
// Not an owner: it points at whichever of the three objects above the last Alone or Human function
// chose, and is null until then.
TQVUnit* fict_oper = nullptr;

namespace {

// The stand-by objects' owners.
std::unique_ptr<TQVHuman> fict_h_owner;
std::unique_ptr<TQVVehicle> fict_v_owner;
std::unique_ptr<TQVBuilding> fict_b_owner;

// Gives null for a class number outside the rules table, so callers must test the result.
const tdefclass* class_def(int32_t cls) {
    return cls >= 0 && static_cast<size_t>(cls) < defhumans.classes.size()
               ? &defhumans.classes[static_cast<size_t>(cls)]
               : nullptr;
}
// Attack entries count from 1. A class without attacks leaves typ_utoku as CopyHuman set it.
void take_first_attack(TQVHuman& h) {
    const tdefclass* c = class_def(h.povolani);
    if (c && c->attacks >= 1) h.typ_utoku = c->attack[1].anim_type;
}
// In imagine these kinds take their range and efficiencies from the human inside; in side_strength
// they are valued by capacity instead of weapon.
bool rampart(int32_t kind) {
    return kind == bud_armoury || kind == bud_barracks || kind == bud_breast || kind == bud_fort;
}
// The copy must come first, since it overwrites povolani. Class 0 keeps the human's own class;
// skills and attributes stay the human's either way.
void set_class(const TQVHuman* h, uint8_t c) {
    CopyHuman(*h);
    if (c != 0) fict_h->povolani = c;
}
// The efficiencies start at 0 and stay so for a unit that cannot attack.
TUnitFigures figures_of(const TQVUnit& u) {
    return {u.rychlost, u.obrana, u.dohled, u.max_dosah_utoku, 0, 0, 0};
}
template <typename Efficiency> void fill_efficiencies(TUnitFigures& f, Efficiency&& eff) {
    f.eff1 = eff(1);
    f.eff2 = eff(2);
    f.eff3 = eff(3);
}

} // namespace

// Creates each object once, so repeated calls are cheap and the raw pointers stay valid. The Copy
// functions do not carry health over, so a wounded unit is previewed from these 1000 points.
void OpenFicts() {
    auto fresh = [](auto& owner, auto*& raw) {
        if (owner) return;
        owner = std::make_unique<std::remove_reference_t<decltype(*owner)>>();
        owner->health = 1000;
        owner->maxhealth = 1000;
        raw = owner.get();
    };
    fresh(fict_h_owner, fict_h);
    fresh(fict_v_owner, fict_v);
    fresh(fict_b_owner, fict_b);
    if (fict_h) fict_h->AktivniUtok = 1;
}

void CopyHuman(const TQVHuman& h) {
    fict_h->strana = h.strana;
    fict_h->narod = h.narod;
    fict_h->pohlavi = h.pohlavi;
    fict_h->povolani = h.povolani;
    fict_h->attr = h.attr;
    fict_h->skills = h.skills;
    fict_h->typ_utoku = h.typ_utoku;
}

void CopyVehicle(const TQVVehicle& v) {
    fict_v->strana = v.strana;
    fict_v->narod = v.narod;
    fict_v->podvozek = v.podvozek;
    fict_v->motor = v.motor;
    fict_v->controler = v.controler;
    fict_v->zbran = v.zbran;
    fict_v->typ_vozidla = v.typ_vozidla;
    fict_v->typ_pohybu = v.typ_pohybu;
    fict_v->typ_utoku = v.typ_utoku;
}

void CopyBuilding(const TQVBuilding& b) {
    fict_b->strana = b.strana;
    fict_b->narod = b.narod;
    fict_b->druh = b.druh;
    fict_b->level = b.level;
    fict_b->zbran = b.zbran;
    fict_b->typ_utoku = b.typ_utoku;
    fict_b->cislo = b.cislo;
}

void HumanAlone() {
    fict_oper = fict_h;
    fict_h->jeuvnitr = nullptr;
    take_first_attack(*fict_h);
}

void VehicleAlone() {
    fict_oper = fict_v;
    fict_v->driver = nullptr;
    fict_v->Remote_driver = nullptr;
}

// An occupant count of 0 is enough to empty the building; the old pointer may remain in its slot.
void BuildingAlone() {
    fict_oper = fict_b;
    fict_b->nuvnitr = 0;
}

void VehicleHuman() {
    fict_oper = fict_v;
    const int32_t c = fict_v->controler;
    // Only these two controllers seat the human in the vehicle; a radar controller links him from
    // outside, and with other controllers the vehicle gets no link to him.
    if (c == controler_human || c == controler_desertrider) {
        fict_v->driver = fict_h;
        fict_h->jeuvnitr = fict_v;
    } else {
        fict_v->driver = nullptr;
    }
    if (c == controler_radar) {
        fict_v->Remote_driver = fict_h;
        fict_h->jeuvnitr = nullptr;
    } else {
        fict_v->Remote_driver = nullptr;
    }
}

void BuildingHuman() {
    fict_oper = fict_b;
    fict_b->nuvnitr = 1;
    // Occupant slots count from 1, matching the count of 1 just set.
    fict_b->uvnitr[1] = fict_h;
    fict_h->jeuvnitr = fict_b;
    fict_h->xs = fict_b->xs;
    fict_h->ys = fict_b->ys;
    take_first_attack(*fict_h);
    // Runs last because the human's link, position and attack type must be in place before his
    // parameters are worked out.
    update_human_parameters(*fict_h);
}

TUnitFigures imagine(const TQVUnit* u, const TQVHuman* h, uint8_t c) {
    OpenFicts();
    bool rampart_with_human = false;
    if (const TQVVehicle* v = as_vehicle(u)) {
        CopyVehicle(*v);
        if (h) {
            set_class(h, c);
            // The vehicle changes to the human's side, so a preview across sides is computed as if
            // he had taken it over.
            fict_v->strana = fict_h->strana;
            VehicleHuman();
            update_human_parameters(*fict_h);
        } else {
            VehicleAlone();
        }
    } else if (const TQVBuilding* b = as_building(u)) {
        CopyBuilding(*b);
        if (h) {
            set_class(h, c);
            fict_b->strana = fict_h->strana;
            BuildingHuman();
            rampart_with_human = rampart(get_kind(fict_b->druh));
        } else {
            BuildingAlone();
        }
    } else if (u || !h) {
        return {};
    } else {
        set_class(h, c);
        HumanAlone();
    }
    update_unit_parameters(*fict_oper);
    TUnitFigures f = figures_of(*fict_oper);
    // Range 0 means no attack, so the efficiencies remain 0. A manned rampart goes on regardless,
    // because its range is taken from the human further down.
    if (f.range == 0 && !rampart_with_human) return f;
    if (fict_oper == fict_h) {
        fill_efficiencies(f, [](int32_t d) { return get_human_efficiency(*fict_h, d); });
    } else if (fict_oper == fict_v) {
        fill_efficiencies(f, [](int32_t d) { return get_vehicle_efficiency(*fict_v, d); });
    } else if (rampart_with_human) {
        fill_efficiencies(f, [](int32_t d) { return get_human_efficiency(*fict_h, d); });
        f.range = fict_h->max_dosah_utoku;
    } else {
        fill_efficiencies(f, [](int32_t d) { return get_building_efficiency(*fict_b, d); });
    }
    return f;
}

// Reads the parameters already stored in the unit without recalculating them, unlike imagine.
TUnitFigures get_unit_parameters(const TQVUnit* u) {
    if (!u) return {};
    TUnitFigures f = figures_of(*u);
    if (const TQVHuman* h = as_human(u)) {
        if (f.range != 0)
            fill_efficiencies(f, [h](int32_t d) { return get_human_efficiency(*h, d); });
    } else if (const TQVVehicle* v = as_vehicle(u)) {
        if (f.range != 0)
            fill_efficiencies(f, [v](int32_t d) { return get_vehicle_efficiency(*v, d); });
    } else if (const TQVBuilding* b = as_building(u)) {
        if (f.range != 0)
            fill_efficiencies(f, [b](int32_t d) { return get_building_efficiency(*b, d); });
    } else {
        return {};
    }
    return f;
}

TSideStrength side_strength(uint8_t side) {
    // Indexed by nation. A human counts only above the limit, and the deduction is then taken from
    // his health: at 1000 health 760 points remain, and at 250 he adds nothing.
    std::array<int64_t, 4> limit_hum{250, 250, 250, 250}, odecet_hum{240, 240, 240, 240},
        odecet_veh{240, 240, 240, 240};
    if (side_has_tech(side, tech_StimDrugs)) {
        // With this technology humans of nation 2 count from health 2 upwards, and the negative
        // deduction adds 5, so health 2 gives 7.
        limit_hum[2] = 1;
        odecet_hum[2] = -5;
    }
    if (side_has_tech(side, tech_TauField)) odecet_hum[3] = 230;
    if (side_has_tech(side, tech_LimTeleport)) odecet_veh[3] = 230;
    // Percentages; the stronger technology replaces the weaker one, they do not add up.
    const int64_t m1 = side_has_tech(side, tech_RemCharge) ? 115
                       : side_has_tech(side, tech_Explos)  ? 110
                                                           : 100;
    const int64_t m5 = side_has_tech(side, tech_Soporific) ? 115 : 100;
    const int64_t vb = side_has_tech(side, tech_SelfDest) ? 195 : 0;
    bool double_laser_seen = false;
    int64_t people = 0, vehicles = 0, buildings = 0;
    auto nation = [](const TQVUnit& u) {
        return static_cast<size_t>(std::min<int32_t>(u.narod, 3));
    };
    // The first double laser met adds nothing.
    auto counts = [&double_laser_seen](int32_t weapon) {
        // The flag is shared by vehicles and buildings, so one double laser in the whole table is
        // skipped, whichever comes first in table order.
        if (getBaseWeapon(weapon) != weap_us_DoubleLaser || double_laser_seen) return true;
        double_laser_seen = true;
        return false;
    };
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        const size_t n = nation(*u);
        if (const TQVHuman* h = as_human(u)) {
            if (h->strana == side && h->health > limit_hum[n]) {
                const int64_t e = get_h_eff_extra(h->povolani, h->skills[1]);
                const int64_t d = h->health - odecet_hum[n];
                // The division by 256 comes later, and 25600 combines it with the percentage. With
                // 760 health points, obrana 20 and e 30, x is 456000, which adds 1781 in the plain
                // case.
                const int64_t x = d * (int64_t{h->obrana} * e);
                if (h->povolani == cl_noble)
                    people += x / 196;
                else if (h->povolani == cl_soldier && h->narod == 2 && m1 != 100)
                    people += x * m1 / 25600;
                else if (h->povolani == cl_sniper && m5 != 100)
                    people += x * m5 / 25600;
                else
                    people += x / 256;
            } else if (h->strana == 0 && h->povolani == cl_tiger && h->Tamer &&
                       h->Tamer->strana == side && h->health > limit_hum[n]) {
                // A tamed tiger belongs to side 0 itself and is credited to its tamer's side, at
                // about 0.7 of the usual weight (256 / 365).
                people += int64_t{get_h_eff_extra(cl_tiger, h->skills[1])} * h->obrana *
                          (h->health - odecet_hum[n]) / 365;
            }
        } else if (const TQVVehicle* v = as_vehicle(u)) {
            if (v->strana != side || v->health <= 250 || v->out_of_fuel) continue;
            const int64_t e = get_v_eff_extra(*v);
            // The order of the tests matters: a weapon with no efficiency does not use up the
            // double laser exception.
            if (e > 0 && counts(v->zbran)) {
                const int64_t defend = v->podvozek < defvehicles.chassis.size()
                                           ? defvehicles.chassis[v->podvozek].defend
                                           : 0;
                vehicles += defend * e * (v->health - odecet_veh[n]) / 256;
            }
            // Added for each fuelled vehicle of nation 2 above 250 health, even when its weapon
            // added nothing.
            if (vb > 0 && v->narod == 2) vehicles += vb;
        } else if (const TQVBuilding* b = as_building(u)) {
            if (b->strana != side || b->health <= 250) continue;
            const int32_t kind = get_kind(b->druh);
            if (kind == bud_bunker || kind == bud_turret) {
                const tpool* pool = pool_of_base(b->base);
                if (!pool) continue;
                int64_t p = pool->power.percent;
                // Low power weakens a weapon less than proportionally: 50 percent gives
                // trunc(sqrt(51)) * 10 = 70, 0 percent still gives 10, and 99 percent gives the
                // full 100.
                if (p < 100)
                    p = static_cast<int64_t>(std::trunc(std::sqrt(static_cast<double>(p + 1)))) *
                        10;
                const int64_t e = get_b_eff_extra(*b) * p / 100;
                if (e > 0 && counts(b->zbran))
                    buildings += int64_t{b->obrana} * e * (b->health - 235) / 256;
            } else if (rampart(kind)) {
                const int64_t humans = b->druh < defbuildings.buildings.size()
                                           ? defbuildings.buildings[b->druh].humans
                                           : 0;
                // Uses the capacity from the rules, not the people actually inside; the added 1
                // gives a building with capacity 0 some value.
                buildings += (humans + 1) * 10 * b->obrana * (b->health - 235) / 256;
            }
        }
    }
    auto cap = [](int64_t v, int64_t by) {
        // Scales down and then clamps, so a large sum stops at 65535 instead of wrapping in 16
        // bits: 13200000 / 200 = 66000 becomes 65535.
        return static_cast<uint16_t>(std::clamp<int64_t>(v / by, 0, 65535));
    };
    return {cap(people, 200), cap(vehicles, 260), cap(buildings, 330)};
}

} // namespace kelm
