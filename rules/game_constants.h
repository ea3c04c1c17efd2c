// The game constants (GAME): global numbers of the game mechanics with built-in defaults, which a
// GAME section overrides one by one. Its words are compared case-blind. Also the fixed values and
// named constants of the rules that no file changes.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

// Declares the tunable numbers of the game mechanics as mutable globals, and beside them
// compile-time constants that stay the same in every game. The tunable ones get their values in
// two steps: reset_game_constants puts the defaults back, then read_game overwrites those that a
// GAME section names. The order matters, since a reset after the read would wipe the values just
// loaded. Code that keeps its own copy of one of these globals will not see the values of a later
// load.
extern int32_t InvisibleDelay;
extern int32_t TeleportDelay;
extern int32_t HackDelay;
extern int32_t ContaminateDelay;
extern int32_t TimeLapser_Intensity;
extern int32_t TimeLapser_MaxLimit;
extern int32_t TimeLapser_MinLimit;
extern int32_t TimeShifting_Strength;
extern int32_t TimeShifting_Duration;
extern int32_t TimeShifting_Range;
extern int32_t TimeShifting_MinLimit;
extern int32_t Contamination_Duration;
extern int32_t Contamination_Range;
extern int32_t Contamination_Period;
// Four slots serve three damage types, so a type of 1 to 3 indexes directly without subtracting
// one. Slot 0 lies outside the documented range. The other damage arrays below share this layout.
extern std::array<int32_t, 4> Contamination_Damage;          // [1..3] by damage type
extern std::array<int32_t, 4> Contamination_ExplosionDamage; // [1..3] by damage type
extern int32_t KelmiteRocket_Range;
extern int32_t KelmiteRocket_RuinRange;
extern int32_t KelmiteExplosion_TotalDestroyRange;
extern int32_t KelmiteExplosion_Duration;
extern std::array<int32_t, 4> KelmiteExplosion_Damage; // [1..3] by damage type
extern int32_t KelmiteExplosion_Contamination_Duration;
extern int32_t KelmiteExplosion_Contamination_Range;
extern int32_t KelmiteExplosion_Contamination_Period;
extern std::array<int32_t, 4> KelmiteExplosion_Contamination_Damage; // [1..3] by damage type
// Twenty-one slots let 1 to 20 index directly; slot 0 is outside the documented range here and in
// mission_exp_skip.
extern std::array<int32_t, 21> mission_exp_limits;                   // [1..20]
extern std::array<int32_t, 21> mission_exp_skip;                     // [1..20]
extern int32_t max_distance;
extern int32_t max_distance_bonus;
extern int32_t SleptDelay;
extern int32_t Kamikaze_Range;
extern int32_t Rocket_Range;
extern int32_t Mine_Range;
extern std::array<int32_t, 4> Mine_Damage;      // [1..3] by damage type
extern std::array<int32_t, 4> OilBarrel_Damage; // [1..3] by damage type
extern std::array<int32_t, 4> Explosion_Damage; // [1..3] by damage type
extern int32_t SelfDestruction_Range;
extern std::array<int32_t, 4> SelfDestruction_Damage; // [1..3] by damage type
extern int32_t Animal_IQ;
// Held as double, like DismantleRatio and RebuildRatio, so that a fraction such as 0.5 survives;
// stored in an int32_t it would be cut to 0.
extern double RecycleRatio;
extern int32_t RecycleDelay;
extern double DismantleRatio;
extern double RebuildRatio;
extern int32_t KelmiteRocketIgnition_Delay;
extern int32_t DoubleLaser_max_range;
extern int32_t Materialization_Delay;
extern int32_t Materialization_Radius;
extern int32_t Materialization_Dispersal;
extern int32_t Prediction_Dispersal;
extern int32_t Prediction_Duration;
extern int32_t Prediction_Radius;
extern int32_t consumption_min;
extern int32_t consumption_max;
extern int32_t oil_mining_rate;
extern int32_t sib_mining_rate;
extern int32_t oil_consume_rate;
extern int32_t MaxUnitIdleTime;
extern int32_t MaxTaskExpireTime;
extern int32_t noble_mastodont_angle;
extern int32_t nvlimit;
// Multiplayer and skirmish share slot 1 in all the bonus pairs. The result of GameInit_CurrentMode
// therefore can't serve as the index: it gives 2 for skirmish, one past the end of a two-element
// array.
extern std::array<int32_t, 2> breast_range_bonus;   // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> armoury_range_bonus;  // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> barracks_range_bonus; // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> breast_sight_bonus;   // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> armoury_sight_bonus;  // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> barracks_sight_bonus; // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> turret_range_bonus;   // [campaign, multiplayer or skirmish]
extern std::array<int32_t, 2> turret_sight_bonus;   // [campaign, multiplayer or skirmish]
extern int32_t SpecResearchEnergy;
extern int32_t MaxAttackRange;
extern int32_t zraneni_ve_vybuchujici_budove;
extern int32_t zraneni_po_vybuchle_budove;
extern int32_t Koeficient_zraneni_ridice_sniperem;
// Unlike the damage arrays, the three limit arrays use all four slots, so index 0 carries a real
// value.
extern std::array<int32_t, 4> limit_ComputerVehicles; // [0..3]
extern std::array<int32_t, 4> limit_RemoteVehicles;   // [0..3]
extern std::array<int32_t, 4> limit_SpecProfessions;  // [0..3]

// Fixed values no keyword sets.
extern double solarrechargepercent;
extern int32_t solarrechargeamount;
// Six elements give the valid indexes 0 to 5, the last of them equal to SpaceShifitng_Range.
extern std::array<int32_t, 6> SpaceShifitng_Strange;

// Named constants of the simulation.
constexpr int32_t pomalost_umirani_h = 2, rychlost_umirani_h = 2;
constexpr int32_t pomalost_umirani_v = 1, rychlost_umirani_v = 3;
constexpr int32_t pomalost_umirani_b = 1, rychlost_umirani_b = 4;
constexpr int32_t pomalost_uzdravovani = 20, zaklad_leceni = 12;
constexpr int32_t std_veh_defend = 35;
constexpr int32_t zaklad_opravovani = 245, zaklad_staveni = 10, zaklad_staveni_jerab = 30,
                  zaklad_opravovani_staveni = 35, zaklad_jerab_opravovani_staveni = 35,
                  doba_staveni = 20, jerab_staveni = 100;
constexpr int32_t zaklad_zkoumani = 5, doba_zkoumani = 50;
constexpr int32_t zaklad_konstrukce = 5, doba_konstrukce_workshop = 30,
                  doba_konstrukce_factory = 20;
constexpr int32_t pomalost_obsazovani = 50;
constexpr int32_t drsnost_boje = 10;
// A compile-time number, so it stays 34 whatever a GAME section puts into max_distance and
// max_distance_bonus.
constexpr int32_t max_distance_and_bonus = 34;
constexpr int32_t bfrange = 17, bfdefendbonushum = 80, bfdefendbonusveh = 40, bfdefendbonusbui = 0,
                  bfheight = 100;
constexpr int32_t hranice_zdravi = 1000, hranice_zraneni = 500, hranice_umirani = 250;
constexpr int32_t doba_rozpadu = 60, doba_rozpadu_mastodonta = 90, doba_padu = 36,
                  doba_padu_mastodonta = 75;
constexpr int32_t doba_pred_vybuchem_auta = 20, doba_pred_vybuchem_budovy = 20,
                  doba_pred_vybuchem_bedny = 15;
constexpr int32_t defduvera = 0, defstrach = 0;
constexpr int32_t minagr = -100, maxagr = 100;
// fuel_unit does not divide maxfuel_oil evenly: 100000 / 3334 is 29 in integer division with 3314
// left over, while 30 units make 100020, which is 20 above the maximum. Sums of whole units
// therefore need a cap at the maximum. The solar maximum is a tenth of the oil one, so raw amounts
// on the two scales are not comparable.
constexpr int32_t maxfuel_oil = 100000, fuel_unit = 3334, maxfuel_solar = 10000,
                  minfuel_solar = 1000, recharging = 4, recharge = 10;
constexpr int32_t uspornost_strelby = 3;
constexpr int32_t SpaceShifitng_Range = 5;
constexpr int32_t MaxTeleportRange = 5;
// The numbers do not rise with the suffix: 1 to 3 map to 56 to 58, but 0 maps to 59. Adding the
// suffix to 55 would give the wrong number for 0.
constexpr int32_t behemoth_weapon0 = 59, behemoth_weapon1 = 56, behemoth_weapon2 = 57,
                  behemoth_weapon3 = 58;
// The suffix matches that of the weapon constants above; behemoth_weapon0 has no radius here.
constexpr int32_t behemoth_weapon1_radius = 10, behemoth_weapon2_radius = 10,
                  behemoth_weapon3_radius = 12;
constexpr int32_t truck_max_cargo = 100, crate_dest_max_search = 12, crate_path_max_search = 8,
                  crate_max_job = 12, store_max_job = 50;
constexpr int32_t MaxRanks = 20, MaxDegree = 10, MaxAcad = 300, MaxInstit = 320, MaxArmy = 175,
                  MaxServ = 25, MaxMedal = 60, MaxPers = 100;

// Runs when read_sections meets the word GAME. It has to consume its section through the end word,
// because the next word read is taken as a new section keyword. Constants the section leaves out
// keep what reset_gameinit restored just before the load.
void read_game();
// Every game constant back to its default.
void reset_game_constants();

} // namespace kelm
