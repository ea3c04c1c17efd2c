// The rules lookups that take part numbers.
#include "rules/rule_lookups.h"

#include "core/text/text_ids.h"

namespace kelm {

// Checks whether four vehicle parts fit together and answers weapon and cargo questions about a
// unit by looking its numbers up in defvehicles and defhumans. The unit queries build on two
// helpers, GetZBran for the weapon number and getVehicleCargo_Size for the cargo bay, and both
// test FTyp before they cast. Apart from the hint of the parts check nothing is written, so the
// calls need no order.
bool je_mozne_tohle_vozidlo(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                            int32_t& hint) {
    if (chassis == 0 || engine == 0 || control == 0 || weapon == 0) {
        hint = 0;
        return false;
    }
    // Scripts pass any numbers: one beyond its table names no part, like a missing one.
    if (chassis < 0 || chassis > maxchassis || engine > maxengineslots || control > maxcontrols ||
        weapon > maxweapons) {
        hint = 0;
        return false;
    }
    const tdefchassis& C = defvehicles.chassis[chassis];
    // A negative engine, control or weapon gets past the tests above and falls back to entry 0
    // here, which keeps the index inside the table.
    const tdefengine& E = defvehicles.engines[engine > 0 ? engine : 0];
    const tdefcontrol& K = defvehicles.controls[control > 0 ? control : 0];
    const tdefweapon& W = defvehicles.weapons[weapon > 0 ? weapon : 0];
    const int32_t weight = C.weight;
    // The first test that fails gives the verdict, so the order decides which reason is shown. A
    // part's limits are compared with the chassis weight: at weight 3, an engine made for 4 to 6
    // is too heavy and one made for 1 to 2 too light.
    int32_t verdict = TID_construct_OK;
    if (engine < 0)
        verdict = TID_construct_No_engine;
    else if (weight < E.weight1)
        verdict = TID_construct_Engine_too_heavy;
    else if (weight > E.weight2)
        verdict = TID_construct_Engine_too_light;
    else if (weight < K.weight1)
        verdict = TID_construct_Control_too_heavy;
    else if (weight > K.weight2)
        verdict = TID_construct_Control_too_light;
    else if (weapon > 0 && W.weight1 > weight)
        verdict = TID_construct_Weapon_Component_too_heavy;
    else if (weapon > 0 && W.weight2 < weight)
        verdict = TID_construct_Weapon_Component_too_light;
    else if (C.nation == nat_ar && control != controler_human && weapon == weap_ar_control_tower)
        verdict = TID_construct_Control_tower;
    else if (weapon > 0 && control > 0 && control <= maxcontrols &&
             (W.DENY_CONTROL & control_kind_bit(static_cast<TControlKind>(control - 1))))
        verdict = W.DENY_HINT;
    else if (C.nation == nat_ru && control == controler_radar)
        verdict = TID_construct_Russian_vehicle_remote;
    else if (C.nation == nat_ru && engine == motor_solarni)
        verdict = TID_construct_Russian_vehicle_solar;
    else if (weapon > 0 && W.nation != C.nation)
        verdict = TID_construct_doesnt_match;
    hint = verdict;
    return verdict == TID_construct_OK;
}

bool IsWeaponCargo(int32_t weapon) {
    if (weapon < 1 || weapon > maxweapons) return false;
    return is_weap_cargo(weapon) || defvehicles.weapons[weapon].cargo_size > 0;
}

int32_t getBaseWeapon(int32_t weapon) {
    // A number outside the table comes back unchanged, so the caller gets what it passed in.
    if (weapon == 0 || weapon < 1 || weapon > maxweapons) return weapon;
    const int32_t base = defvehicles.weapons[weapon].base_weapon;
    return base == 0 ? weapon : base;
}

int32_t GetZBran(const TQVUnit& u) {
    if (u.FTyp == jednvozidlo) return static_cast<const TQVVehicle&>(u).zbran;
    if (u.FTyp == jednbudova) return static_cast<const TQVBuilding&>(u).zbran;
    return -1;
}

int32_t GetPayloadOverride(const TQVUnit& u) {
    if (u.FTyp == jednclovek) {
        const int32_t c = static_cast<const TQVHuman&>(u).povolani;
        return c <= maxclasses ? defhumans.classes[static_cast<size_t>(c)].PayloadOverride : 0;
    }
    const int32_t w = GetZBran(u);
    // GetZBran gives -1 for a unit that is neither vehicle nor building, which fails the lower
    // bound and yields 0.
    return w >= 1 && w <= maxweapons ? defvehicles.weapons[static_cast<size_t>(w)].PayloadOverride
                                     : 0;
}

uint8_t getVehicleCargo_Size(const TQVUnit& u) {
    if (u.FTyp != jednvozidlo) return 0;
    const int32_t w = static_cast<const TQVVehicle&>(u).zbran;
    if (w > maxweapons) return 0;
    const uint8_t size = defvehicles.weapons[static_cast<size_t>(w)].cargo_size;
    if (size == 0 && is_weap_cargo(w)) return 10;
    return size;
}

int32_t getVehicleMaxCargo(const TQVUnit& u) {
    return getVehicleCargo_Size(u) * 10;
}

int32_t GetCargoPercent2(const TQVUnit& u, int32_t m) {
    const int32_t size = getVehicleCargo_Size(u);
    if (size == 0 || m < 0 || m > 4) return 0;
    // A size above 0 proves that the unit is a vehicle, so the cast holds and the divisor is not
    // 0. The division drops the fraction: with size 3 a load of 10 gives 1000 / 30 = 33.
    return static_cast<const TQVVehicle&>(u).Kolik_ceho_veze[static_cast<size_t>(m)] * 100 /
           (size * 10);
}

bool getWeaponCanDestroyEnv(const TQVUnit& u) {
    const int32_t w = GetZBran(u);
    return w > 0 && w <= maxweapons && defvehicles.weapons[static_cast<size_t>(w)].candestroyenv;
}

} // namespace kelm
