// Research and geometric templates: the technologies (TECHNOLOGIES), technology groups
// (TECHGROUP), the upgrade values reached through research (UPGRADES) and the hex templates the
// path and target logic uses (SHAPES).
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t maxtechs = 200;
constexpr int32_t maxtechgroups = 200;
constexpr int32_t maxgrouptechs = 20;
constexpr int32_t maxupgrades = 50;
constexpr int32_t MaxShapes = 10;

// Technology numbers the code refers to.
enum : int32_t {
    tech_ApeLang = 1,
    tech_ApePsych,
    tech_ApeNeural,
    tech_ApeBrain,
    tech_StimDrugs,
    tech_Radar,
    tech_MatDet,
    tech_BioDet,
    tech_MatPred,
    tech_Laser,
    tech_ApeAgres,
    tech_LasSight,
    tech_Soporific,
    tech_LasDouble,
    tech_RemCont,
    tech_PartInvis,
    tech_HidCam,
    tech_RemCharge,
    tech_SibLoc,
    tech_SibDet,
    tech_SibPow,
    tech_SibEng,
    tech_Behemoth,
    tech_Artifact,
    tech_SibFiss,
    tech_SibContam,
    tech_AdvAI,
    tech_TauRad,
    tech_SpacAnom,
    tech_TauField,
    tech_Lapser,
    tech_AI,
    tech_Virus,
    tech_AdvMet,
    tech_SolPow,
    tech_AdvChassis,
    tech_LimTeleport,
    tech_TargTeleport,
    tech_Gun,
    tech_Rocket,
    tech_Mortar,
    tech_Explos,
    tech_SelfDest,
    tech_Bazooka,
    tech_SolEng,
    tech_OilPow,
    tech_OilEng,
    tech_Tech1,
    tech_Tech2,
    tech_Tech3,
    tech_Weap1,
    tech_Weap2,
    tech_Weap3,
    tech_Sib1,
    tech_Sib2,
    tech_Sib3,
    tech_Comp1,
    tech_Comp2,
    tech_Comp3,
    tech_Opto1,
    tech_Opto2,
    tech_Opto3,
    tech_ST1,
    tech_ST2,
    tech_ST3,
    tech_Bio1,
    tech_Bio2,
    tech_Bio3,
    tech_Gatling,
    tech_Flame,
    tech_AdvRocket,
    tech_SibImpl
};

// Upgrade numbers the code refers to.
enum : int32_t {
    upgr_OilMiningSpeed = 1,
    upgr_SolarEngineDischarging,
    upgr_OilEngineConsumption,
    upgr_SolarEngineSpeed,
    upgr_OilEngineSpeed,
    upgr_ConstructionSpeed,
    upgr_BuildingsQuality,
    upgr_VehicleConstructionSpeed,
    upgr_HandWeaponRangeBonus,
    upgr_HandWeaponStrengthVsArmor,
    upgr_MachineGunFireRate,
    upgr_GunStrength,
    upgr_RocketLauncherRangeBonus,
    upgr_HeavyGunAimingTime,
    upgr_BehemothFirepower,
    upgr_ExplosivesStrength,
    upgr_AdvancedChassisArmor,
    upgr_BazookerRangeSight,
    upgr_MortarAccuracy,
    upgr_SniperRangeSight,
    upgr_KelmiteEngineSpeed,
    upgr_KelmiteMiningSpeed,
    upgr_KelmitePlantPower,
    upgr_KelmiteRocketConstructionTime,
    upgr_KelmiteDecayStrength,
    upgr_ComputerVehicleSight,
    upgr_AIskill,
    upgr_MorphlingSpeed,
    upgr_HackingSpeed,
    upgr_HumanSight,
    upgr_RadarRange,
    upgr_RemoteControlSkill,
    upgr_RemoteControlSight,
    upgr_LaserDamage,
    upgr_HiddenCameraRange,
    upgr_TauField,
    upgr_TauRad,
    upgr_Lapser,
    upgr_SpaceShiftingDistance,
    upgr_LimTeleportDistance,
    upgr_TeleportRechargeTime,
    upgr_TamingSpeed,
    upgr_ApemanDriverSkill,
    upgr_StimDrugs,
    upgr_Biodetection,
    upgr_HealSpeed,
    upgr_SoporoficDuration,
    upgr_KelmiteRocketRange,
    upgr_LaserRange,
    upgr_SolarPlantPower
};

// The upgrades the game divides by (the work cycles of mines and power plants, a vehicle's
// construction time, a tau-field human's dying pace, the time shifting's duration): every level of
// each must be above 0. The tau field divides 100 by its value, so it is at most 100.
inline constexpr std::array<int32_t, 6> divisor_upgrades{upgr_OilMiningSpeed,
                                                         upgr_OilEngineConsumption,
                                                         upgr_VehicleConstructionSpeed,
                                                         upgr_KelmiteMiningSpeed,
                                                         upgr_TauField,
                                                         upgr_TauRad};
bool is_divisor_upgrade(int32_t upgrade);
// The largest value a divisor upgrade may take.
int32_t divisor_upgrade_max(int32_t upgrade);

// Shape numbers the code refers to.
constexpr int32_t shape_okoli10_1 = 1;
constexpr int32_t shape_okoli10_2 = 2;
constexpr int32_t shape_okoli10_3 = 3;
constexpr int32_t shape_vehicle7 = 4;
constexpr int32_t shape_vehicle10 = 5;
constexpr int32_t shape_okoli19_1 = 6;

struct tdeftech {
    std::string NAME;
    std::string ident;
    std::array<bool, 4> nations{}; // 1..3
    uint8_t lab = 0;
    uint8_t req1 = 0, req2 = 0;
    int16_t time = 0;
    uint8_t sort = 0;
    uint16_t LangID = 0;
};

struct TTechGroup {
    uint16_t Count = 0;
    std::array<uint16_t, maxgrouptechs + 1> Techs{}; // 1..20
};

struct tdefupgrade {
    // An UPGRADE entry gave this number (the lint checks that the game's upgrades are there).
    bool defined = false;
    std::array<int32_t, 4> values{}; // levels 0..3
    std::array<int32_t, 4> tech{};   // 1..3
    bool uhp = false, uvp = false, ubp = false, los = false;
};

extern std::array<tdeftech, maxtechs + 1> deftechs; // 1..200
extern uint8_t ntechs;
extern std::array<TTechGroup, maxtechgroups + 1> deftechgroups; // 1..200
extern uint8_t ntechgroups;
extern std::array<tdefupgrade, maxupgrades + 1> defupgrades; // 1..50
extern int32_t nupgrades;
extern std::array<thexshape, MaxShapes + 1> defshapes; // 1..10

void read_deftech();
void read_deftechgroups();
void read_defupgrades();
void read_shapes();
// Releases the point lists of the ten shapes.
void free_shapes();
void reset_tech_rules();

} // namespace kelm
