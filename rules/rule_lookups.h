// Queries that combine a unit's record with the rules tables: a unit's weapon and payload
// override, whether a vehicle of four given parts may be built (and the reason shown when not),
// cargo capacity and fill, a weapon variant's base weapon, and whether a weapon can destroy
// environment objects. They keep no state.
//
// The unit-taking queries read only these fields, so they work on the unit record of the unit
// model as it is: FTyp (1 human, 2 vehicle, 3 building), povolani (a human's class), zbran (the
// weapon number of a vehicle or building) and Kolik_ceho_veze (the amounts a vehicle carries,
// by material kind 0..4).
#pragma once

#include "rules/people_rules.h"
#include "rules/vehicle_rules.h"

#include <cstdint>

namespace kelm {

constexpr int32_t ftyp_human = 1;
constexpr int32_t ftyp_vehicle = 2;
constexpr int32_t ftyp_building = 3;

constexpr bool is_weap_cargo(int32_t weapon) {
    return weapon == weap_us_cargo || weapon == weap_ar_cargo || weapon == weap_ru_cargo;
}

template <class TUnit> int32_t GetZBran(const TUnit& u) {
    if (u.FTyp == ftyp_vehicle || u.FTyp == ftyp_building) return u.zbran;
    return -1;
}

template <class TUnit> int32_t GetPayloadOverride(const TUnit& u) {
    if (u.FTyp == ftyp_human) return defhumans.classes[u.povolani].PayloadOverride;
    const int32_t w = GetZBran(u);
    return w >= 1 ? defvehicles.weapons[w].PayloadOverride : 0;
}

template <class TUnit> uint8_t getVehicleCargo_Size(const TUnit& u) {
    if (u.FTyp != ftyp_vehicle) return 0;
    const uint8_t size = defvehicles.weapons[u.zbran].cargo_size;
    if (size == 0 && is_weap_cargo(u.zbran)) return 10;
    return size;
}

template <class TUnit> int32_t getVehicleMaxCargo(const TUnit& u) {
    return getVehicleCargo_Size(u) * 10;
}

template <class TUnit> int32_t GetCargoPercent2(const TUnit& u, int32_t m) {
    const int32_t size = getVehicleCargo_Size(u);
    if (size == 0) return 0;
    return u.Kolik_ceho_veze[m] * 100 / (size * 10);
}

template <class TUnit> bool getWeaponCanDestroyEnv(const TUnit& u) {
    const int32_t w = GetZBran(u);
    return w > 0 && defvehicles.weapons[w].candestroyenv;
}

// Whether the four parts make a vehicle that may be built; hint gets the language text of the
// verdict (471 when it may, 0 when a part is missing).
bool je_mozne_tohle_vozidlo(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                            int32_t& hint);
bool IsWeaponCargo(int32_t weapon);
// One step to the weapon a variant stands for; the number itself when there is none.
int32_t getBaseWeapon(int32_t weapon);

} // namespace kelm
