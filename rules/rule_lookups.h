// Queries that combine a unit's record with the rules tables: a unit's weapon and payload
// override, whether a vehicle of four given parts may be built (and the reason shown when not),
// cargo capacity and fill, a weapon variant's base weapon, and whether a weapon can destroy
// environment objects. They keep no state.
//
// The unit-taking queries take the unit classes as they are and read a human's class, a
// vehicle's or building's weapon and a vehicle's cargo; numbers beyond the rules' tables count as
// none.
#pragma once

#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"

#include <cstdint>

namespace kelm {

constexpr int32_t ftyp_human = 1;
constexpr int32_t ftyp_vehicle = 2;
constexpr int32_t ftyp_building = 3;

constexpr bool is_weap_cargo(int32_t weapon) {
    return weapon == weap_us_cargo || weapon == weap_ar_cargo || weapon == weap_ru_cargo;
}

// The weapon of a vehicle or building; -1 for other units.
int32_t GetZBran(const TQVUnit& u);
// The payload override of a human's class or of a vehicle's or building's weapon; 0 when none.
int32_t GetPayloadOverride(const TQVUnit& u);
// A vehicle's cargo bay in units of 10 (a cargo weapon with no size holds 10); 0 for others.
uint8_t getVehicleCargo_Size(const TQVUnit& u);
int32_t getVehicleMaxCargo(const TQVUnit& u);
// How full the cargo of material m (0 the total) is, in per cent of the capacity.
int32_t GetCargoPercent2(const TQVUnit& u, int32_t m);
bool getWeaponCanDestroyEnv(const TQVUnit& u);

// Whether the four parts make a vehicle that may be built; hint gets the language text of the
// verdict (471 when it may, 0 when a part is missing).
bool je_mozne_tohle_vozidlo(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                            int32_t& hint);
bool IsWeaponCargo(int32_t weapon);
// One step to the weapon a variant stands for; the number itself when there is none.
int32_t getBaseWeapon(int32_t weapon);

} // namespace kelm
