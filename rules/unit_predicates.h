// The small yes/no questions about units that the unit logic, the command panel, the computer
// players and the scripts share: readiness, relations between sides, what a human may do with a
// vehicle, care, building work, special abilities and kind tests. None changes anything.
//
// A unit is fit when its health is above 250 or it is stimulated. Sides index the 10 x 10
// attitude table; every unit carries a side 0..9.
#pragma once

#include "rules/tech_rules.h"

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

// Activities the predicates read.
constexpr int32_t act_heal = 14;
constexpr int32_t act_build = 18;
constexpr int32_t act_push_vehicle = 38;
constexpr int32_t act_invisible = 43;
constexpr int32_t act_shifting = 45;
constexpr int32_t act_lookaround = 61;

// Base weapons.
constexpr int32_t weap_us_DoubleLaser = 10;
constexpr int32_t weap_us_crane = 13;
constexpr int32_t weap_ru_TimeLapser = 49;
constexpr int32_t weap_ru_crane = 52;
bool in_weap_no_attack(int32_t weapon);

constexpr uint8_t typutoku_bulldozer = 12;

bool unit_is_fit(const TQVUnit& u);
// Whether `side` is one of the ten sides 0..9.
constexpr bool valid_side(int32_t side) {
    return side >= 0 && side <= 9;
}
bool side_has_tech(int32_t side, int32_t tech);

// Readiness and activity.
bool unit_ready(const TQVUnit* u);
bool unit_ready_plus(const TQVUnit* u);
bool unit_ready_plus2(const TQVUnit* u);
bool unit_can_be_ready(const TQVUnit* u);
bool Remote_wehicle_can_be_active(const TQVUnit* u);
bool unit_can_be_controled(const TQVUnit* u);
bool unit_can_be_active(const TQVUnit* u);
int32_t unit_idle(const TQVUnit* u);
bool unit_ready_for_fire(const TQVUnit* u);
TQVUnit* vozidlo_tlaceno(const TQVUnit* u);
bool Unit_is_Stimulated(const TQVUnit* u);
// Whether the unit is a human inside a building or a vehicle.
bool inside_something(const TQVUnit* u);

// Relations.
bool unit_is_enemy(const TQVUnit* a, const TQVUnit* b);
bool unit_is_enemy_of_side(int32_t side, const TQVUnit* b);
bool unit_is_friend(const TQVUnit* a, const TQVUnit* b);
bool unit_is_friend_fire(const TQVUnit* a, const TQVUnit* b);
bool unit_is_friend2(const TQVUnit* a);
bool unit_is_neutral(const TQVUnit* a, const TQVUnit* b);

// Vehicles, crews and care.
bool vehicle_is_unocupied(const TQVUnit* v);
bool vehicle_can_be_entered(const TQVUnit* v);
bool vehicle_can_be_entered_by(const TQVUnit* v, const TQVUnit* human);
bool unit_can_be_entered_by(const TQVUnit* v, const TQVUnit* human);
bool vehicle_can_be_pushed_by(const TQVUnit* v, const TQVUnit* human);
bool unit_can_be_pushed_by(const TQVUnit* v, const TQVUnit* human);
bool unit_can_be_refueled(const TQVUnit* v);
bool vehicle_can_be_leaved(const TQVUnit* v);
bool unit_can_be_leaved(const TQVUnit* v);
bool unit_is_live(const TQVUnit* u);
bool unit_is_mechanical(const TQVUnit* u);
bool unit_can_heal(const TQVUnit* u);
bool unit_can_gain_first_aid(const TQVUnit* u);
bool unit_can_be_healed(const TQVUnit* u);
bool unit_can_repair(const TQVUnit* u);
bool unit_can_be_repaired(const TQVUnit* u);
bool unit_can_be_fully_repaired(const TQVUnit* u);
bool unit_near_lab(const TQVUnit* u);
bool unit_near_workshop(const TQVUnit* u);

// Building work.
bool unit_can_build(const TQVUnit* u);
bool unit_can_be_builded(const TQVUnit* u);
bool unit_can_help_build(const TQVUnit* u, const TQVUnit* building);
bool unit_can_repair_building(const TQVUnit* u, const TQVUnit* building);
bool unit_can_be_repaired_building(const TQVUnit* building, const TQVUnit* worker);

// Special abilities.
bool unit_can_crawl(const TQVUnit* u);
bool unit_can_place_charges(const TQVUnit* u);
bool unit_can_fire_charges(const TQVUnit* u);
bool Unit_can_tame(const TQVUnit* u, const TQVUnit* target);
bool Unit_can_hack(const TQVUnit* u);
bool unitCanBeHackedBy(const TQVUnit* target, const TQVUnit* hacker);
bool Unit_can_contaminate(const TQVUnit* u);
bool Place_can_be_contaminate(int32_t x, int32_t y, int32_t side);
bool Unit_can_PlaceHiddenCamera(const TQVUnit* u);
bool Unit_can_PlaceTeleportExit(const TQVUnit* u);
bool Unit_can_control_remote_vehicle(const TQVUnit* u);
bool Unit_can_control_next_remote_vehicle(const TQVUnit* u);
bool Unit_can_be_invisible(const TQVUnit* u);
bool Unit_is_invisible(const TQVUnit* u);
bool Unit_can_change_profession(const TQVUnit* u, const TQVUnit* building, int32_t& new_class);
// The same with the panel script's answer given (-3 the native rules, -2 allowed, -1 refused,
// another value allowed as that class): the interface asks its own panel state, the simulation
// the hook's.
bool Unit_can_change_profession_answered(int32_t answer, const TQVUnit* u, const TQVUnit* building,
                                         int32_t& new_class);

// Kind tests.
bool Unit_is_Nature(const TQVUnit* u);
bool Unit_is_mastodont(const TQVUnit* u);
bool Unit_is_buldozer(const TQVUnit* u);
bool Unit_is_tiger(const TQVUnit* u);
bool Unit_is_prakun(const TQVUnit* u);
bool Unit_is_Vakomys(const TQVUnit* u);
bool Unit_is_phororhacos(const TQVUnit* u);
bool Unit_is_DoubleLaser(const TQVUnit* u);
bool Unit_is_TimeLapser(const TQVUnit* u);
bool Unit_is_Behemoth(const TQVUnit* u);
bool Unit_is_Teleport(const TQVUnit* u);
// 1 people and animals, 2 other vehicles, 3 buildings; any other unit is "Assertion failure".
int32_t get_damage_type(const TQVUnit* u);

// The weapon of a vehicle or building (0 for other units) and its base weapon.
int32_t unit_weapon(const TQVUnit& u);
int32_t unit_base_weapon(const TQVUnit& u);
// The building kind of a building; -1 for any other unit.
int32_t building_kind(const TQVUnit& u);

} // namespace kelm
