// Derived working parameters of units: the skill tables that turn a skill level into a
// multiplier, every formula of a human's, vehicle's and building's speed, defence, sight, damage,
// efficiency, range and work rate, the refreshes that write them into the unit object, the
// switch between a human's attacks, the rampart marks and remote controllers, and the strength
// values the side-strength count reads.
//
// Derived fields are never read from saved data: a refresh recomputes them whenever an input
// (class, skills, upgrades, controller, occupants, fuel) changes. Integer steps "x * u / 100"
// form the 32-bit product first and drop the fraction; the skill-table products are formed in
// extended precision and rounded halves to even.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

constexpr int32_t maxskillpenalty = -10;
constexpr int32_t maxskill = 50;
constexpr int32_t maxskilltab = 6;
constexpr int32_t skilltabspeed = 1, skilltabattack = 3, skilltabdefend = 3,
                  skilltabbuildingdefend = 4, skilltabrampartsdefend = 4, skilltabhumanattack = 4,
                  skilltabhumandefend = 2, skilltabhumanhealing = 4, skilltabhumanrepairing = 4,
                  skilltabhumanbuilding = 4, skilltabhumanresearch = 4,
                  skilltabhumanconstruction = 4, skilltabhumantame = 4, skilltabhumancharge = 2;
constexpr int32_t RemotePenaltyPerVehicle = -2;

// Attack types this module names.
constexpr uint8_t typutoku_kulomet = 1, typutoku_puska = 3, typutoku_bazuka = 4,
                  typutoku_pistole = 5, typutoku_Kamikaze = 19, typutoku_selfdestruct = 22,
                  typutoku_Dismantle = 26;

// Tables 0..6 over levels -10..50; table 0 is all zeros. Filled before any unit exists.
void init_skilltabs();
// The entry of table t for level k. A level outside -10..50 (possible only from upgrade values
// or rules values used as levels) is taken at the nearest end of the table.
double skilltab(int32_t t, int32_t k);
// x * u / 100: the 32-bit product (wrapping) formed first, the fraction dropped.
inline int32_t pct(int32_t x, int32_t u) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(u)) / 100;
}
// The value of upgrade n (upgr_...) for the unit's side.
int32_t unit_upgrade(const TQVUnit& u, int32_t n);
// Round(x * entry) in extended precision, halves to even, saturated to 32 bits.
int32_t round_by(int32_t x, double entry);

// --- Humans ---
int32_t get_human_skill(const TQVHuman& h, int32_t s);
int32_t get_basic_human_speed(const TQVHuman& h);
int32_t get_human_speed_bonus(const TQVHuman& h);
int32_t get_human_speed(const TQVHuman& h);
int32_t get_basic_human_defend(const TQVHuman& h);
int32_t get_human_defend_bonus(const TQVHuman& h);
int32_t get_human_armor_bonus(const TQVHuman& h);
int32_t get_human_defend_without_armor(const TQVHuman& h);
int32_t get_human_defend(const TQVHuman& h);
int32_t get_human_sight(const TQVHuman& h);
int32_t get_basic_human_damage(const TQVHuman& h, int32_t kind);
int32_t get_human_damage(const TQVHuman& h, int32_t kind);
int32_t get_human_dismantle_damage(const TQVHuman& h, int32_t kind);
int32_t get_basic_human_efficiency(const TQVHuman& h, int32_t kind);
int32_t get_human_efficiency(const TQVHuman& h, int32_t kind);
int32_t get_human_healing_rate(const TQVHuman& h);
int32_t get_human_repairing_rate(const TQVHuman& h);
int32_t get_human_building_rate(const TQVHuman& h);
int32_t get_human_building_behemoth_rate(const TQVHuman& h);
int32_t get_human_research_rate(const TQVHuman& h);
int32_t get_human_construct_rate(const TQVHuman& h);
int32_t get_crane_building_rate(const TQVVehicle& v);
double get_human_skill_tame(const TQVHuman& h);
// The damage of a mine laid by the unit (none: an unskilled layer); entries 1..3.
void get_mine_damage(const TQVUnit* u, std::array<int32_t, 4>& damage);
// The only clamping look-up: the table to 0..6 and the level to -10..50.
int32_t get_custom_rate(int32_t base, int32_t table, int32_t level);
int32_t get_h_eff_extra(int32_t cls, int32_t combat);
// The attack type of the human's class and active attack; 0 for a class without attacks.
uint8_t human_attack_type(const TQVHuman& h);
void update_human_parameters(TQVHuman& h);
void ChangeActiveAttack(TQVUnit& u, int32_t n);
void ChangeActiveAttackLite(TQVUnit& u, int32_t n);
void update_jeuvnitrvidet();
// While one lives, update_jeuvnitrvidet only notes that it was asked for, and the last one to go
// runs it once: for set-ups that make many units at once, which would otherwise walk the whole
// unit table for each human made. Only for set-ups that neither draw nor take a human off the map
// in between, so that the one pass leaves every human as the passes it replaces would.
class TJeuvnitrvidetBatch {
public:
    TJeuvnitrvidetBatch();
    ~TJeuvnitrvidetBatch();
    TJeuvnitrvidetBatch(const TJeuvnitrvidetBatch&) = delete;
    TJeuvnitrvidetBatch& operator=(const TJeuvnitrvidetBatch&) = delete;
};
bool UpdateRemoteCount(TQVHuman& h);
void UpdateRemoteVehicles(TQVHuman& h);

// --- Vehicles and buildings ---
int32_t driver_skill(const TQVVehicle& v);
int32_t occ_skill(const TQVBuilding& b);
int32_t get_basic_vehicle_speed(const TQVVehicle& v);
int32_t get_vehicle_speed(const TQVVehicle& v);
int32_t get_basic_vehicle_defend(const TQVVehicle& v);
int32_t get_vehicle_defend(const TQVVehicle& v);
int32_t get_vehicle_sight(const TQVVehicle& v);
int32_t get_basic_vehicle_damage(const TQVVehicle& v, int32_t kind);
int32_t get_vehicle_damage(const TQVVehicle& v, int32_t kind);
int32_t get_basic_vehicle_efficiency(const TQVVehicle& v, int32_t kind);
int32_t get_vehicle_efficiency(const TQVVehicle& v, int32_t kind);
int32_t get_basic_building_defend(const TQVBuilding& b);
int32_t get_building_defend(const TQVBuilding& b);
int32_t get_basic_building_damage(const TQVBuilding& b, int32_t kind);
int32_t get_building_damage(const TQVBuilding& b, int32_t kind);
int32_t get_basic_building_efficiency(const TQVBuilding& b, int32_t kind);
int32_t get_building_efficiency(const TQVBuilding& b, int32_t kind);
int32_t get_building_running_rate(const TQVBuilding& b);
void update_vehicle_parameters(TQVVehicle& v);
void update_building_parameters(TQVBuilding& b);
int32_t update_building_parameters_best_sight(const TQVBuilding& b);
void update_unit_parameters_simple(TQVUnit& u);
void update_unit_parameters(TQVUnit& u);
void Update_units_parameters(bool humans, bool vehicles, bool buildings, int32_t side);
void update_all();
int32_t get_v_eff_extra(const TQVVehicle& v);
int32_t get_b_eff_extra(const TQVBuilding& b);

// Weapon groups by base weapon.
bool weapon_is_gun(int32_t base);
bool weapon_is_machine_gun(int32_t base);
bool weapon_is_heavy_gun(int32_t base);
bool weapon_is_rocket_launcher(int32_t base);
bool weapon_is_kelmite_rocket(int32_t base);
bool weapon_is_laser(int32_t base);

// Experience of a kind for the human: kind 0, capturing a vehicle.
void add_experience_of_kind(TQVHuman& u, int32_t kind, int32_t amount);

// The game-mode index of the paired rules values: 1 in multiplayer or a skirmish, else 0.
int32_t stats_mode();

} // namespace kelm
