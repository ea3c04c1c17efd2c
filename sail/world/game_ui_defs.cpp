// The command icons' and technology types' tables and their conversions (see game_ui_defs.h).
#include "sail/world/game_ui_defs.h"

#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace kelm {

namespace {

// Holds the fixed icon and technology tables and converts between icons, technologies, building
// kinds and unit types. At start-up make_icon_names copies the icon rows into the changeable
// IconNames, and the technology rows are copied into the constant TechNames. InitGameUIDef later
// reads the button file whole, and ReadButtonDefs writes the picture places into IconNames, so
// code that needs those places must run after it. GetUnitTechType sorts a unit into human, vehicle
// or building and leaves the choice for humans and buildings to GetUnitTechType2; IsSubTypeOf
// climbs the table's Link column from such a type.
struct TIconDef {
    // Rows are found by this value, not by position. A value missing from the table makes
    // GetIconTypeIndex end in an assertion failure.
    IconType Icon;
    // The enumerator's spelling, used only for the message IT2Bud throws; it is not copied into
    // IconNames.
    const char* TypeName;
    // The technology number the icon stands for, 0 for none. The numbers 1..72 have their way back
    // in kTech2IT, so a change here needs the same change there: IT_LR_SolPow has 35, and entry 35
    // of that table is IT_LR_SolPow.
    int32_t LabTech;
    // The text that names the icon in the button file, compared without regard to case. It may
    // hold spaces, as in "Hold Fire".
    const char* Name;
    // For an icon that opens a group, the type whose TechNames row lists the group's icons:
    // ITG_OptoResearch1 and ITG_OptoResearch2 both point to TT_IG_OptoResearch. TT_None means
    // there is no such row.
    TechType IconGroup;
    int32_t Hint, HintReq;
};

// clang-format off
const std::array<TIconDef, kIconRows> kIconNames = {{
    {IT_Move, "IT_Move", 0, "Move", TT_None, 1, 0},
    {IT_Stop, "IT_Stop", 0, "Stop", TT_None, 302, 0},
    {IT_FortStop, "IT_FortStop", 0, "FortStop", TT_None, 0, 0},
    {IT_Attack, "IT_Attack", 0, "Attack", TT_None, 2, 0},
    {IT_AttackGround, "IT_AttackGround", 0, "AttackGround", TT_None, 6, 0},
    {IT_AttackPrior, "IT_AttackPrior", 0, "AttackPrior", TT_None, 0, 0},
    {IT_AttackNo, "IT_AttackNo", 0, "AttackNo", TT_None, 0, 0},
    {IT_Free, "IT_Free", 0, "Free", TT_None, 4, 0},
    {IT_Hold, "IT_Hold", 0, "Hold", TT_None, 3, 0},
    {IT_StandGround, "IT_StandGround", 0, "StandGround", TT_None, 5, 0},
    {IT_SleepOn, "IT_SleepOn", 0, "SleepOn", TT_None, 0, 0},
    {IT_SleepOff, "IT_SleepOff", 0, "SleepOff", TT_None, 0, 0},
    {IT_NormalGrenades, "IT_NormalGrenades", 0, "NormalGrenades", TT_None, 0, 0},
    {IT_SpaceShifting, "IT_SpaceShifting", 0, "SpaceOn", TT_None, 0, 0},
    {IT_TimeShifting, "IT_TimeShifting", 0, "TimeOn", TT_None, 0, 0},
    {IT_Walk, "IT_Walk", 0, "Walk", TT_None, 0, 0},
    {IT_Crawl, "IT_Crawl", 0, "Crawl", TT_None, 0, 0},
    {IT_PlaceDelayedCharge, "IT_PlaceDelayedCharge", 0, "PlaceDelayedCharge", TT_None, 0, 0},
    {IT_PlaceExp, "IT_PlaceExp", 0, "PlaceExp", TT_None, 0, 0},
    {IT_FireExp, "IT_FireExp", 0, "FireExp", TT_None, 0, 0},
    {IT_RepairVehicle, "IT_RepairVehicle", 0, "RepairVehicle", TT_None, 0, 0},
    {IT_RecycleVehicle, "IT_RecycleVehicle", 0, "RecycleVehicle", TT_None, 0, 0},
    {IT_DismantleBuilding, "IT_DismantleBuilding", 0, "DismantleBuilding", TT_None, 0, 0},
    {IT_Heal, "IT_Heal", 0, "Heal", TT_None, 0, 0},
    {IT_Tame, "IT_Tame", 0, "Tame", TT_None, 0, 0},
    {IT_TameAr, "IT_TameAr", 0, "TameAr", TT_None, 0, 0},
    {IT_Ghandi, "IT_Ghandi", 0, "Ghandi", TT_None, 0, 0},
    {IT_Dumb, "IT_Dumb", 0, "Dumb", TT_None, 0, 0},
    {IT_Harakir, "IT_Harakir", 0, "Harakir", TT_None, 0, 0},
    {IT_Berserk, "IT_Berserk", 0, "Berserk", TT_None, 0, 0},
    {IT_Hack, "IT_Hack", 0, "Hack", TT_None, 0, 0},
    {IT_Infect, "IT_Infect", 0, "Infect", TT_None, 0, 0},
    {IT_Contaminate, "IT_Contaminate", 0, "Contaminate", TT_None, 0, 0},
    {IT_PlaceTeleportExit, "IT_PlaceTeleportExit", 0, "PlaceTeleportExit", TT_None, 0, 0},
    {IT_PlaceTeleportExit2, "IT_PlaceTeleportExit2", 0, "PlaceTeleportExit2", TT_None, 0, 0},
    {IT_PlaceSecurityLaser, "IT_PlaceSecurityLaser", 0, "PlaceSecurityLaser", TT_None, 0, 0},
    {IT_PlaceHiddenCamera, "IT_PlaceHiddenCamera", 0, "PlaceHiddenCamera", TT_None, 0, 0},
    {IT_RepairBuilding, "IT_RepairBuilding", 0, "RepairBuilding", TT_None, 0, 0},
    {IT_CraneRepairBuilding, "IT_CraneRepairBuilding", 0, "CraneRepairBuilding", TT_None, 0, 0},
    {IT_ExitVehicle, "IT_ExitVehicle", 0, "ExitVehicle", TT_None, 0, 0},
    {IT_Destruct, "IT_Destruct", 0, "Destruct", TT_None, 0, 0},
    {IT_UpgradeBuilding, "IT_UpgradeBuilding", 0, "UpgradeBuilding", TT_None, 0, 0},
    {IT_UpgradeArmory, "IT_UpgradeArmory", 0, "UpgradeArmory", TT_None, 0, 0},
    {IT_EverybodyExit, "IT_EverybodyExit", 0, "EverybodyExit", TT_None, 0, 0},
    {IT_ExitBuilding, "IT_ExitBuilding", 0, "ExitBuilding", TT_None, 0, 0},
    {IT_ConstructVehicle, "IT_ConstructVehicle", 0, "ConstructVehicle", TT_None, 0, 0},
    {IT_IconGroupCancel, "IT_IconGroupCancel", 0, "IconGroupCancel", TT_None, 0, 0},
    {IT_IconGroupCancel2, "IT_IconGroupCancel2", 0, "IconGroupCancel2", TT_None, 0, 0},
    {IT_SabreOn, "IT_SabreOn", 0, "SabreOn", TT_None, 0, 0},
    {IT_CarabineOn, "IT_CarabineOn", 0, "CarabineOn", TT_None, 0, 0},
    {IT_SelfDestruction, "IT_SelfDestruction", 0, "SelfDestruction", TT_None, 0, 0},
    {IT_CargoUnload, "IT_CargoUnload", 0, "CargoUnload", TT_None, 0, 0},
    {IT_CargoUnload2, "IT_CargoUnload2", 0, "CargoUnload2", TT_None, 0, 0},
    {IT_PutDown, "IT_PutDown", 0, "PutDown", TT_None, 0, 0},
    {IT_Speed, "IT_Speed", 0, "Speed", TT_None, 0, 0},
    {IT_SelectionUndo, "IT_SelectionUndo", 0, "SelectionUndo", TT_None, 0, 0},
    {IT_SelectionRedo, "IT_SelectionRedo", 0, "SelectionRedo", TT_None, 0, 0},
    {IT_B_Depot, "IT_B_Depot", 0, "B_Depot", TT_None, 0, 0},
    {IT_B_WorkShop, "IT_B_WorkShop", 0, "B_WorkShop", TT_None, 0, 0},
    {IT_B_Armoury, "IT_B_Armoury", 0, "B_Armoury", TT_None, 0, 0},
    {IT_B_BasicLab, "IT_B_BasicLab", 0, "B_BasicLab", TT_None, 0, 0},
    {IT_B_RemoteCT, "IT_B_RemoteCT", 0, "B_RemoteCT", TT_None, 0, 0},
    {IT_B_Teleport, "IT_B_Teleport", 0, "B_Teleport", TT_None, 0, 0},
    {IT_B_PowerPlantSolar, "IT_B_PowerPlantSolar", 0, "B_PowerPlantSolar", TT_None, 0, 0},
    {IT_B_PowerPlantOil, "IT_B_PowerPlantOil", 0, "B_PowerPlantOil", TT_None, 0, 0},
    {IT_B_PowerPlantKelmium, "IT_B_PowerPlantKelmium", 0, "B_PowerPlantKelmium", TT_None, 0, 0},
    {IT_B_OilDrillingTower, "IT_B_OilDrillingTower", 0, "B_OilDrillingTower", TT_None, 0, 0},
    {IT_B_KelmiumMine, "IT_B_KelmiumMine", 0, "B_KelmiumMine", TT_None, 0, 0},
    {IT_B_BWorks, "IT_B_BWorks", 0, "B_BWorks", TT_None, 0, 0},
    {IT_B_Bunker, "IT_B_Bunker", 0, "B_Bunker", TT_None, 0, 0},
    {IT_B_Turret, "IT_B_Turret", 0, "B_Turret", TT_None, 0, 0},
    {IT_BuildBehemoth, "IT_BuildBehemoth", 0, "BuildBehemoth", TT_None, 0, 0},
    {IT_RebuildToBunker, "IT_RebuildToBunker", 0, "RebuildToBunker", TT_None, 0, 0},
    {IT_RebuildToTurret, "IT_RebuildToTurret", 0, "RebuildToTurret", TT_None, 0, 0},
    {IT_LR_SolPow, "IT_LR_SolPow", 35, "LR_SolPow", TT_None, 105, 106},
    {IT_LR_SolEng, "IT_LR_SolEng", 45, "LR_SolEng", TT_None, 0, 0},
    {IT_LR_OilPow, "IT_LR_OilPow", 46, "LR_OilPow", TT_None, 0, 0},
    {IT_LR_OilEng, "IT_LR_OilEng", 47, "LR_OilEng", TT_None, 0, 0},
    {IT_LR_ApeLang, "IT_LR_ApeLang", 1, "LR_ApeLang", TT_None, 0, 0},
    {IT_LR_ApePsych, "IT_LR_ApePsych", 2, "LR_ApePsych", TT_None, 0, 0},
    {IT_LR_ApeAgres, "IT_LR_ApeAgres", 11, "LR_ApeAgres", TT_None, 0, 0},
    {IT_LR_ApeNeural, "IT_LR_ApeNeural", 3, "LR_ApeNeural", TT_None, 0, 0},
    {IT_LR_ApeBrain, "IT_LR_ApeBrain", 4, "LR_ApeBrain", TT_None, 0, 0},
    {IT_LR_StimDrugs, "IT_LR_StimDrugs", 5, "LR_StimDrugs", TT_None, 0, 0},
    {IT_LR_Radar, "IT_LR_Radar", 6, "LR_Radar", TT_None, 0, 0},
    {IT_LR_MatDet, "IT_LR_MatDet", 7, "LR_MatDet", TT_None, 0, 0},
    {IT_LR_BioDet, "IT_LR_BioDet", 8, "LR_BioDet", TT_None, 0, 0},
    {IT_LR_MatPred, "IT_LR_MatPred", 9, "LR_MatPred", TT_None, 0, 0},
    {IT_LR_LasSight, "IT_LR_LasSight", 12, "LR_LasSight", TT_None, 0, 0},
    {IT_LR_Soporific, "IT_LR_Soporific", 13, "LR_Soporific", TT_None, 0, 0},
    {IT_LR_Laser, "IT_LR_Laser", 10, "LR_Laser", TT_None, 0, 0},
    {IT_LR_LasDouble, "IT_LR_LasDouble", 14, "LR_LasDouble", TT_None, 0, 0},
    {IT_LR_RemCont, "IT_LR_RemCont", 15, "LR_RemCont", TT_None, 0, 0},
    {IT_LR_RemCharge, "IT_LR_RemCharge", 18, "LR_RemCharge", TT_None, 0, 0},
    {IT_LR_PartInvis, "IT_LR_PartInvis", 16, "LR_PartInvis", TT_None, 0, 0},
    {IT_LR_HidCam, "IT_LR_HidCam", 17, "LR_HidCam", TT_None, 0, 0},
    {IT_LR_SibDet, "IT_LR_SibDet", 20, "LR_SibDet", TT_None, 0, 0},
    {IT_LR_SibLoc, "IT_LR_SibLoc", 19, "LR_SibLoc", TT_None, 0, 0},
    {IT_LR_SibPow, "IT_LR_SibPow", 21, "LR_SibPow", TT_None, 0, 0},
    {IT_LR_SibEng, "IT_LR_SibEng", 22, "LR_SibEng", TT_None, 0, 0},
    {IT_LR_Behemoth, "IT_LR_Behemoth", 23, "LR_Behemoth", TT_None, 0, 0},
    {IT_LR_Artifact, "IT_LR_Artifact", 24, "LR_Artifact", TT_None, 0, 0},
    {IT_LR_SibFiss, "IT_LR_SibFiss", 25, "LR_SibFiss", TT_None, 0, 0},
    {IT_LR_SibImpl, "IT_LR_SibImpl", 72, "LR_SibImpl", TT_None, 0, 0},
    {IT_LR_SibContam, "IT_LR_SibContam", 26, "LR_SibContam", TT_None, 0, 0},
    {IT_LR_TauRad, "IT_LR_TauRad", 28, "LR_TauRad", TT_None, 0, 0},
    {IT_LR_SpacAnom, "IT_LR_SpacAnom", 29, "LR_SpacAnom", TT_None, 0, 0},
    {IT_LR_TauField, "IT_LR_TauField", 30, "LR_TauField", TT_None, 0, 0},
    {IT_LR_Lapser, "IT_LR_Lapser", 31, "LR_Lapser", TT_None, 0, 0},
    {IT_LR_LimTeleport, "IT_LR_LimTeleport", 37, "LR_LimTeleport", TT_None, 0, 0},
    {IT_LR_TargTeleport, "IT_LR_TargTeleport", 38, "LR_TargTeleport", TT_None, 0, 0},
    {IT_LR_AI, "IT_LR_AI", 32, "LR_AI", TT_None, 0, 0},
    {IT_LR_AdvAI, "IT_LR_AdvAI", 27, "LR_AdvAI", TT_None, 0, 0},
    {IT_LR_Virus, "IT_LR_Virus", 33, "LR_Virus", TT_None, 0, 0},
    {IT_LR_AdvChassis, "IT_LR_AdvChassis", 36, "LR_AdvChassis", TT_None, 0, 0},
    {IT_LR_Flame, "IT_LR_Flame", 70, "LR_Flame", TT_None, 0, 0},
    {IT_LR_Gatling, "IT_LR_Gatling", 69, "LR_Gatling", TT_None, 0, 0},
    {IT_LR_Gun, "IT_LR_Gun", 39, "LR_Gun", TT_None, 0, 0},
    {IT_LR_AdvMet, "IT_LR_AdvMet", 34, "LR_AdvMet", TT_None, 0, 0},
    {IT_LR_Rocket, "IT_LR_Rocket", 40, "LR_Rocket", TT_None, 0, 0},
    {IT_LR_AdvRocket, "IT_LR_AdvRocket", 71, "LR_AdvRocket", TT_None, 0, 0},
    {IT_LR_Mortar, "IT_LR_Mortar", 41, "LR_Mortar", TT_None, 0, 0},
    {IT_LR_Explos, "IT_LR_Explos", 42, "LR_Explos", TT_None, 0, 0},
    {IT_LR_SelfDest, "IT_LR_SelfDest", 43, "LR_SelfDest", TT_None, 0, 0},
    {IT_LR_Bazooka, "IT_LR_Bazooka", 44, "LR_Bazooka", TT_None, 0, 0},
    {IT_LR_Tech1, "IT_LR_Tech1", 48, "LR_Tech1", TT_None, 0, 0},
    {IT_LR_Tech2, "IT_LR_Tech2", 49, "LR_Tech2", TT_None, 0, 0},
    {IT_LR_Tech3, "IT_LR_Tech3", 50, "LR_Tech3", TT_None, 0, 0},
    {IT_LR_Weap1, "IT_LR_Weap1", 51, "LR_Weap1", TT_None, 0, 0},
    {IT_LR_Weap2, "IT_LR_Weap2", 52, "LR_Weap2", TT_None, 0, 0},
    {IT_LR_Weap3, "IT_LR_Weap3", 53, "LR_Weap3", TT_None, 0, 0},
    {IT_LR_Sib1, "IT_LR_Sib1", 54, "LR_Sib1", TT_None, 0, 0},
    {IT_LR_Sib2, "IT_LR_Sib2", 55, "LR_Sib2", TT_None, 0, 0},
    {IT_LR_Sib3, "IT_LR_Sib3", 56, "LR_Sib3", TT_None, 0, 0},
    {IT_LR_Comp1, "IT_LR_Comp1", 57, "LR_Comp1", TT_None, 0, 0},
    {IT_LR_Comp2, "IT_LR_Comp2", 58, "LR_Comp2", TT_None, 0, 0},
    {IT_LR_Comp3, "IT_LR_Comp3", 59, "LR_Comp3", TT_None, 0, 0},
    {IT_LR_Opto1, "IT_LR_Opto1", 60, "LR_Opto1", TT_None, 0, 0},
    {IT_LR_Opto2, "IT_LR_Opto2", 61, "LR_Opto2", TT_None, 0, 0},
    {IT_LR_Opto3, "IT_LR_Opto3", 62, "LR_Opto3", TT_None, 0, 0},
    {IT_LR_ST1, "IT_LR_ST1", 63, "LR_ST1", TT_None, 0, 0},
    {IT_LR_ST2, "IT_LR_ST2", 64, "LR_ST2", TT_None, 0, 0},
    {IT_LR_ST3, "IT_LR_ST3", 65, "LR_ST3", TT_None, 0, 0},
    {IT_LR_Bio1, "IT_LR_Bio1", 66, "LR_Bio1", TT_None, 0, 0},
    {IT_LR_Bio2, "IT_LR_Bio2", 67, "LR_Bio2", TT_None, 0, 0},
    {IT_LR_Bio3, "IT_LR_Bio3", 68, "LR_Bio3", TT_None, 0, 0},
    {IT_CP_Soldier, "IT_CP_Soldier", 0, "CP_Soldier", TT_None, 0, 0},
    {IT_CP_Mechanic, "IT_CP_Mechanic", 0, "CP_Mechanic", TT_None, 0, 0},
    {IT_CP_Scientist, "IT_CP_Scientist", 0, "CP_Scientist", TT_None, 0, 0},
    {IT_CP_Engineer, "IT_CP_Engineer", 0, "CP_Engineer", TT_None, 0, 0},
    {IT_CP_AmericanSniper, "IT_CP_AmericanSniper", 0, "CP_AmericanSniper", TT_None, 0, 0},
    {IT_CP_RussianBazooker, "IT_CP_RussianBazooker", 0, "CP_RussianBazooker", TT_None, 0, 0},
    {IT_CP_ArabianMortarer, "IT_CP_ArabianMortarer", 0, "CP_ArabianMortarer", TT_None, 0, 0},
    {IT_CP_Kamikaze, "IT_CP_Kamikaze", 0, "CP_Kamikaze", TT_None, 0, 0},
    {IT_CP_SoldierF, "IT_CP_SoldierF", 0, "CP_SoldierF", TT_None, 0, 0},
    {IT_CP_MechanicF, "IT_CP_MechanicF", 0, "CP_MechanicF", TT_None, 0, 0},
    {IT_CP_ScientistF, "IT_CP_ScientistF", 0, "CP_ScientistF", TT_None, 0, 0},
    {IT_CP_EngineerF, "IT_CP_EngineerF", 0, "CP_EngineerF", TT_None, 0, 0},
    {IT_FE_Track, "IT_FE_Track", 0, "FE_Track", TT_None, 0, 0},
    {IT_FE_Gun, "IT_FE_Gun", 0, "FE_Gun", TT_None, 0, 0},
    {IT_FE_Rocket, "IT_FE_Rocket", 0, "FE_Rocket", TT_None, 0, 0},
    {IT_FE_NonCombat, "IT_FE_NonCombat", 0, "FE_NonCombat", TT_None, 0, 0},
    {IT_FE_Radar, "IT_FE_Radar", 0, "FE_Radar", TT_None, 0, 0},
    {IT_FE_Kelmium, "IT_FE_Kelmium", 0, "FE_Kelmium", TT_None, 0, 0},
    {IT_FE_Radio, "IT_FE_Radio", 0, "FE_Radio", TT_None, 0, 0},
    {IT_FE_Stitching, "IT_FE_Stitching", 0, "FE_Stitching", TT_None, 0, 0},
    {IT_FE_Computer, "IT_FE_Computer", 0, "FE_Computer", TT_None, 0, 0},
    {IT_FE_Laser, "IT_FE_Laser", 0, "FE_Laser", TT_None, 0, 0},
    {IT_LabWeapon, "IT_LabWeapon", 0, "LabWeapon", TT_None, 0, 0},
    {IT_LabKelmium, "IT_LabKelmium", 0, "LabKelmium", TT_None, 0, 0},
    {IT_LabComputer, "IT_LabComputer", 0, "LabComputer", TT_None, 0, 0},
    {IT_LabBio, "IT_LabBio", 0, "LabBio", TT_None, 0, 0},
    {IT_LabSpace, "IT_LabSpace", 0, "LabSpace", TT_None, 0, 0},
    {IT_LabOpto, "IT_LabOpto", 0, "LabOpto", TT_None, 0, 0},
    {ITG_Transport, "ITG_Transport", 0, "Transport", TT_None, 0, 0},
    {ITG_VehTransport, "ITG_VehTransport", 0, "VehTransport", TT_IG_VehTransport, 0, 0},
    {ITG_DepotTransport, "ITG_DepotTransport", 0, "DepotTransport", TT_IG_DepotTransport, 0, 0},
    {ITG_Infect, "ITG_Infect", 0, "Infect", TT_None, 0, 0},
    {ITG_Build, "ITG_Build", 0, "Build", TT_IG_Build, 0, 0},
    {ITG_VehBuild, "ITG_VehBuild", 0, "VehBuild", TT_IG_Build, 0, 0},
    {ITG_BuildResources, "ITG_BuildResources", 0, "BuildResources", TT_IG_BuildResources, 0, 0},
    {ITG_BuildMine, "ITG_BuildMine", 0, "BuildMine", TT_None, 0, 0},
    {ITG_Build_Fortification, "ITG_Build_Fortification", 0, "BuildFortification", TT_IG_BuildFort, 0, 0},
    {ITG_FactoryAddExtension, "ITG_FactoryAddExtension", 0, "FactoryAddExtension", TT_IG_FactoryAddExt, 0, 0},
    {ITG_ReplaceWeapon, "ITG_ReplaceWeapon", 0, "ReplaceWeapon", TT_IG_ReplaceWeapon, 0, 0},
    {ITG_LabBasicResearch, "ITG_LabBasicResearch", 0, "LabBasicResearch", TT_IG_BasicResearch, 0, 0},
    {ITG_OptoResearch1, "ITG_OptoResearch1", 0, "OptoResearch1", TT_IG_OptoResearch, 0, 0},
    {ITG_OptoResearch2, "ITG_OptoResearch2", 0, "OptoResearch2", TT_IG_OptoResearch, 0, 0},
    {ITG_BioResearch1, "ITG_BioResearch1", 0, "BioResearch1", TT_IG_BioResearch, 0, 0},
    {ITG_BioResearch2, "ITG_BioResearch2", 0, "BioResearch2", TT_IG_BioResearch, 0, 0},
    {ITG_WeaponResearch1, "ITG_WeaponResearch1", 0, "WeaponResearch1", TT_IG_WeaponResearch, 0, 0},
    {ITG_WeaponResearch2, "ITG_WeaponResearch2", 0, "WeaponResearch2", TT_IG_WeaponResearch, 0, 0},
    {ITG_TimeResearch1, "ITG_TimeResearch1", 0, "TimeResearch1", TT_IG_TimeResearch, 0, 0},
    {ITG_TimeResearch2, "ITG_TimeResearch2", 0, "TimeResearch2", TT_IG_TimeResearch, 0, 0},
    {ITG_CompResearch1, "ITG_CompResearch1", 0, "CompResearch1", TT_IG_CompResearch, 0, 0},
    {ITG_CompResearch2, "ITG_CompResearch2", 0, "CompResearch2", TT_IG_CompResearch, 0, 0},
    {ITG_SibResearch1, "ITG_SibResearch1", 0, "SibResearch1", TT_IG_SibResearch, 0, 0},
    {ITG_SibResearch2, "ITG_SibResearch2", 0, "SibResearch2", TT_IG_SibResearch, 0, 0},
    {ITG_UpgradeLab1, "ITG_UpgradeLab1", 0, "UpgradeLab1", TT_IG_UpgradeLab, 0, 0},
    {ITG_UpgradeLab2, "ITG_UpgradeLab2", 0, "UpgradeLab2", TT_IG_UpgradeLab, 0, 0},
    {IT_ActionPause, "IT_ActionPause", 0, "ActionPause", TT_None, 0, 0},
    {IT_ActionResume, "IT_ActionResume", 0, "ActionResume", TT_None, 0, 0},
    {IT_ActionCancel, "IT_ActionCancel", 0, "ActionCancel", TT_None, 0, 0},
    {IT_Link, "IT_Link", 0, "LinkToCT", TT_None, 0, 0},
    {IT_Unlink, "IT_Unlink", 0, "UnLink", TT_None, 0, 0},
    {IT_CT_Link, "IT_CT_Link", 0, "CT_Link", TT_None, 0, 0},
    {IT_CT_Unlink, "IT_CT_Unlink", 0, "CT_UnLink", TT_None, 0, 0},
    {IT_TransportCans, "IT_TransportCans", 0, "TransportCans", TT_None, 0, 0},
    {IT_TransportOil, "IT_TransportOil", 0, "TransportOil", TT_None, 0, 0},
    {IT_TransportSib, "IT_TransportSib", 0, "TransportSib", TT_None, 0, 0},
    {IT_Transport1, "IT_Transport1", 0, "Transport1", TT_None, 0, 0},
    {IT_Transport2, "IT_Transport2", 0, "Transport2", TT_None, 0, 0},
    {IT_TransportStop, "IT_TransportStop", 0, "TransportStop", TT_None, 0, 0},
    {IT_PlaceWeapon, "IT_PlaceWeapon", 0, "PlaceWeapon", TT_None, 0, 0},
    {IT_PlaceWeapon2, "IT_PlaceWeapon2", 0, "PlaceWeapon2", TT_None, 0, 0},
    {IT_CancelPlaceWeapon, "IT_CancelPlaceWeapon", 0, "CancelPlaceWeapon", TT_None, 0, 0},
    {IT_UseArtefact1, "IT_UseArtefact1", 0, "UseArtefact1", TT_None, 0, 0},
    {IT_UseArtefact2, "IT_UseArtefact2", 0, "UseArtefact2", TT_None, 0, 0},
    {IT_UseArtefact3, "IT_UseArtefact3", 0, "UseArtefact3", TT_None, 0, 0},
    {IT_UseArtefact4, "IT_UseArtefact4", 0, "UseArtefact4", TT_None, 0, 0},
    {IT_UseArtefact5, "IT_UseArtefact5", 0, "UseArtefact5", TT_None, 0, 0},
    {IT_UseArtefact6, "IT_UseArtefact6", 0, "UseArtefact6", TT_None, 0, 0},
    {IT_UseArtefact7, "IT_UseArtefact7", 0, "UseArtefact7", TT_None, 0, 0},
    {IT_UseArtefact8, "IT_UseArtefact8", 0, "UseArtefact8", TT_None, 0, 0},
    {IT_UseArtefact9, "IT_UseArtefact9", 0, "UseArtefact9", TT_None, 0, 0},
    {IT_UseArtefact10, "IT_UseArtefact10", 0, "UseArtefact10", TT_None, 0, 0},
    {IT_UseArtefact11, "IT_UseArtefact11", 0, "UseArtefact11", TT_None, 0, 0},
    {IT_UseArtefact12, "IT_UseArtefact12", 0, "UseArtefact12", TT_None, 0, 0},
    {IT_UseArtefact13, "IT_UseArtefact13", 0, "UseArtefact13", TT_None, 0, 0},
    {IT_UseArtefact14, "IT_UseArtefact14", 0, "UseArtefact14", TT_None, 0, 0},
    {IT_UseArtefact15, "IT_UseArtefact15", 0, "UseArtefact15", TT_None, 0, 0},
    {IT_MakeInvisible, "IT_MakeInvisible", 0, "MakeInvisible", TT_None, 0, 0},
    {IT_Patrol, "IT_Patrol", 0, "Patrol", TT_None, 0, 0},
    {IT_Patrol2, "IT_Patrol2", 0, "Patrol2", TT_None, 0, 0},
    {IT_LinkToBase, "IT_LinkToBase", 0, "LinkToBase", TT_None, 0, 0},
    {IT_Bury, "IT_Bury", 0, "Bury", TT_None, 0, 0},
    {IT_Maintenance, "IT_Maintenance", 0, "Maintenance", TT_None, 0, 0},
    {IT_LR_First, "IT_LR_First", 0, "", TT_None, 0, 0},
    {IT_LR_Last, "IT_LR_Last", 0, "", TT_None, 0, 0},
    {IT_B_CUSTOM, "IT_B_CUSTOM", 0, "Build Custom Building", TT_None, 0, 0},
    {IT_PROF_CUSTOM, "IT_PROF_CUSTOM", 0, "Change Profession", TT_None, 0, 0},
    {IT_LUA_CUSTOM, "IT_LUA_CUSTOM", 0, "Custom LUA Command", TT_None, 0, 0},
    {IT_RESEARCH_CUSTOM, "IT_RESEARCH_CUSTOM", 0, "Custom Research Command", TT_None, 0, 0},
    {IT_HOLDFIRE, "IT_HOLDFIRE", 0, "Hold Fire", TT_None, 0, 0},
    {IT_TARGETABLESAIL, "IT_TARGETABLESAIL", 0, "Targetable SAIL", TT_None, 0, 0},
    {IT_TECHGROUP, "IT_TECHGROUP", 0, "TechGroup", TT_None, 0, 0},
    {IT_B_KIND_CUSTOM, "IT_B_KIND_CUSTOM", 0, "Build Custom Building (Kind)", TT_None, 0, 0},
    {IT_TARGETABLESAIL_NOUNIT, "IT_TARGETABLESAIL_NOUNIT", 0, "Targetable SAIL (No Unit)", TT_None, 0, 0},
}};

// A row gives a type, its name and its parent (Link), then two lists of icons and one of OT_
// values. The parents form a tree that ends at TT_ROOT, which is its own parent: TT_FE_Gun goes to
// TT_FactoryExt, then TT_Building, then TT_ROOT. A new row's parent must have a row too, or
// IsSubTypeOf stops there with false. Names need not differ, as the three lab rows named
// "BasicLab" show, so rows have to be looked up by type.
const std::array<TTechName, kTechRows> kTechRowsInit = {{
    {TT_ROOT, "Root", TT_ROOT, {}, {}, {}},
    {TT_None, "None", TT_ROOT, {IT_Bury}, {}, {}},
    {TT_Human, "Human", TT_ROOT, {IT_Move, IT_Stop, IT_Attack, IT_AttackGround, IT_AttackPrior, IT_AttackNo, IT_Free, IT_Hold, IT_StandGround, IT_ExitBuilding, IT_MakeInvisible, IT_Patrol}, {}, {}},
    {TT_Soldier, "Soldier", TT_Human, {IT_Walk, IT_Crawl, IT_PlaceDelayedCharge, IT_PlaceExp, IT_FireExp}, {}, {OT_CombatCmb}},
    {TT_Sniper, "Sniper", TT_Human, {IT_SleepOn, IT_SleepOff}, {}, {OT_CombatCmb}},
    {TT_Bazooker, "zzz", TT_Human, {IT_SpaceShifting, IT_TimeShifting}, {}, {}},
    {TT_Mechanic, "Mechanic", TT_Human, {IT_RepairVehicle, IT_BuildBehemoth}, {}, {OT_CombatMch, OT_RepairMch}},
    {TT_Scientist, "Scientist", TT_Human, {IT_Heal, IT_Tame, IT_Infect, IT_Contaminate, IT_PlaceTeleportExit}, {}, {OT_CombatSci, OT_HealSci}},
    {TT_Engineer, "Engineer", TT_Human, {IT_DismantleBuilding, IT_RepairBuilding, IT_PlaceHiddenCamera, ITG_Transport, ITG_Build}, {}, {OT_CombatEng, OT_RepairEng}},
    {TT_ApemanEngineer, "Apeman Engineer", TT_Human, {IT_RepairBuilding, ITG_Transport}, {}, {OT_CombatEng, OT_RepairEng}},
    {TT_Noble, "Noble", TT_Human, {IT_TameAr, IT_SabreOn, IT_CarabineOn}, {}, {OT_CombatSci}},
    {TT_Vehicle, "Vehicle", TT_ROOT, {IT_Move, IT_Stop, IT_Attack, IT_AttackGround, IT_AttackPrior, IT_AttackNo, IT_ExitVehicle, IT_Free, IT_Hold, IT_StandGround, IT_RecycleVehicle, IT_CraneRepairBuilding, IT_SelfDestruction, IT_CargoUnload2, ITG_VehTransport, ITG_VehBuild, IT_Link, IT_Unlink, IT_CT_Link, IT_CT_Unlink, IT_Patrol, IT_Maintenance}, {}, {OT_CombatVeh, OT_FuelVeh}},
    {TT_Building, "Building", TT_ROOT, {IT_AttackPrior, IT_AttackNo, IT_Destruct, IT_EverybodyExit, IT_ExitBuilding, IT_CP_Soldier, IT_CP_Mechanic, IT_CP_Scientist, IT_CP_Engineer, IT_CP_AmericanSniper, IT_CP_RussianBazooker, IT_CP_ArabianMortarer, IT_CP_Kamikaze, IT_CP_SoldierF, IT_CP_MechanicF, IT_CP_ScientistF, IT_CP_EngineerF, IT_ActionPause, IT_ActionResume, IT_ActionCancel, IT_UseArtefact1, IT_UseArtefact2, IT_UseArtefact3, IT_UseArtefact4, IT_UseArtefact5, IT_UseArtefact6, IT_UseArtefact7, IT_UseArtefact8, IT_UseArtefact9, IT_UseArtefact10, IT_UseArtefact11, IT_UseArtefact12, IT_UseArtefact13, IT_UseArtefact14, IT_UseArtefact15, IT_Patrol, IT_Patrol2}, {}, {}},
    {TT_Depot, "Depot", TT_Building, {IT_Stop, IT_TransportStop, ITG_DepotTransport, IT_LinkToBase}, {IT_UpgradeBuilding}, {}},
    {TT_Warehouse, "Warehouse", TT_Depot, {}, {}, {}},
    {TT_Workshop, "Workshop", TT_Building, {IT_EverybodyExit, IT_ConstructVehicle}, {IT_UpgradeBuilding}, {}},
    {TT_Factory, "Factory", TT_Workshop, {}, {}, {}},
    {TT_Armoury, "Armoury", TT_Building, {IT_Stop, IT_Attack, IT_AttackGround, IT_SleepOn, IT_SpaceShifting, IT_TimeShifting, IT_FireExp}, {IT_UpgradeArmory}, {}},
    {TT_Barracks, "Barracks", TT_Armoury, {}, {}, {}},
    {TT_BasicLab, "BasicLab", TT_Building, {IT_Stop, ITG_UpgradeLab1, ITG_UpgradeLab2, ITG_OptoResearch1, ITG_OptoResearch2, ITG_BioResearch1, ITG_BioResearch2, ITG_WeaponResearch1, ITG_WeaponResearch2, ITG_TimeResearch1, ITG_TimeResearch2, ITG_CompResearch1, ITG_CompResearch2, ITG_SibResearch1, ITG_SibResearch2, ITG_LabBasicResearch}, {}, {}},
    {TT_UpgrLab, "BasicLab", TT_BasicLab, {}, {}, {}},
    {TT_FinalLab, "BasicLab", TT_BasicLab, {}, {}, {}},
    {TT_PowerPlant, "PowerPlant", TT_Building, {}, {}, {}},
    {TT_PowerPlantSolar, "PowerPlantSolar", TT_PowerPlant, {}, {}, {}},
    {TT_PowerPlantOil, "PowerPlantOil", TT_PowerPlant, {}, {}, {}},
    {TT_PowerPlantKelmium, "PowerPlantKelmium", TT_PowerPlant, {}, {}, {}},
    {TT_Mine, "Mine", TT_Building, {}, {}, {}},
    {TT_OilDrillingTower, "OilDrillingTower", TT_Mine, {}, {}, {}},
    {TT_KelmiumMine, "KelmiumMine", TT_Mine, {}, {}, {}},
    {TT_Fortification, "Fortification", TT_Building, {IT_Attack}, {}, {}},
    {TT_BWorks, "BWorks", TT_Fortification, {IT_FortStop, IT_AttackGround, IT_SleepOn, IT_SpaceShifting, IT_TimeShifting, IT_FireExp, IT_RebuildToBunker, IT_RebuildToTurret}, {}, {}},
    {TT_Bunker, "Bunker", TT_Fortification, {IT_FortStop, IT_AttackGround, IT_RebuildToTurret, ITG_ReplaceWeapon, IT_PlaceWeapon, IT_CancelPlaceWeapon}, {}, {}},
    {TT_Turret, "Turret", TT_Fortification, {IT_FortStop, IT_AttackGround, IT_RebuildToBunker, ITG_ReplaceWeapon, IT_PlaceWeapon, IT_CancelPlaceWeapon}, {}, {}},
    {TT_RemoteControlTower, "RemoteControlTower", TT_Building, {IT_Stop, IT_CT_Link, IT_CT_Unlink}, {}, {}},
    {TT_Radar, "Radar", TT_Building, {}, {}, {}},
    {TT_Teleport, "Teleport", TT_Building, {IT_Stop, IT_PlaceTeleportExit2}, {}, {}},
    {TT_SecurityLaser, "SecurityLaser", TT_ROOT, {}, {}, {}},
    {TT_Alien, "AlienBuilding", TT_Building, {}, {}, {}},
    {TT_Eon, "Eon", TT_Building, {}, {}, {}},
    {TT_Behemoth, "Behemoth", TT_ROOT, {}, {}, {}},
    {TT_Fort, "Fort", TT_Building, {}, {}, {}},
    {TT_FactoryExt, "None", TT_Building, {}, {}, {}},
    {TT_FE_Track, "FE_Track", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Gun, "FE_Gun", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Rocket, "FE_Rocket", TT_FactoryExt, {}, {}, {}},
    {TT_FE_NonCombat, "FE_NonCombat", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Radar, "FE_Radar", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Kelmium, "FE_Kelmium", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Radio, "FE_Radio", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Solar, "FE_Solar", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Computer, "FE_Computer", TT_FactoryExt, {}, {}, {}},
    {TT_FE_Laser, "FE_Laser", TT_FactoryExt, {}, {}, {}},
    {TT_IG_Build, "IG_Build", TT_ROOT, {IT_IconGroupCancel, IT_B_Depot, IT_B_WorkShop, IT_B_Armoury, IT_B_BasicLab, IT_B_RemoteCT, IT_B_Teleport, ITG_BuildResources, ITG_Build_Fortification, ITG_FactoryAddExtension}, {}, {}},
    {TT_IG_Transport, "IG_Transport", TT_ROOT, {IT_IconGroupCancel, IT_PutDown, IT_TransportCans, IT_TransportOil, IT_TransportSib, IT_Transport1}, {}, {}},
    {TT_IG_VehTransport, "IG_VehTransport", TT_ROOT, {IT_IconGroupCancel, IT_CargoUnload, IT_TransportCans, IT_TransportOil, IT_TransportSib, IT_Transport1}, {}, {}},
    {TT_IG_DepotTransport, "IG_DepotTransport", TT_ROOT, {IT_IconGroupCancel, IT_TransportCans, IT_TransportOil, IT_TransportSib, IT_Transport2}, {}, {}},
    {TT_IG_ReplaceWeapon, "IG_ReplaceWeapon", TT_ROOT, {IT_IconGroupCancel2, IT_PlaceWeapon2}, {}, {}},
    {TT_IG_BasicResearch, "IG_BasicResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_SolPow, IT_LR_SolEng, IT_LR_OilPow, IT_LR_OilEng, IT_LR_ApeLang, IT_LR_ApePsych, IT_LR_ApeAgres, IT_LR_SibDet, IT_LR_Tech1, IT_LR_Tech2, IT_LR_Tech3}, {}, {}},
    {TT_IG_OptoResearch, "IG_OptoResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_Radar, IT_LR_MatDet, IT_LR_LasSight, IT_LR_Laser, IT_LR_LasDouble, IT_LR_RemCont, IT_LR_RemCharge, IT_LR_PartInvis, IT_LR_HidCam, IT_LR_Opto1, IT_LR_Opto2, IT_LR_Opto3}, {}, {}},
    {TT_IG_BioResearch, "IG_BioResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_ApeNeural, IT_LR_ApeBrain, IT_LR_StimDrugs, IT_LR_BioDet, IT_LR_Bio1, IT_LR_Bio2, IT_LR_Bio3}, {}, {}},
    {TT_IG_WeaponResearch, "IG_WeaponResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_Soporific, IT_LR_Behemoth, IT_LR_Flame, IT_LR_Gatling, IT_LR_Gun, IT_LR_AdvMet, IT_LR_Rocket, IT_LR_AdvRocket, IT_LR_Mortar, IT_LR_Explos, IT_LR_SelfDest, IT_LR_Bazooka, IT_LR_Weap1, IT_LR_Weap2, IT_LR_Weap3}, {}, {}},
    {TT_IG_TimeResearch, "IG_TimeResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_TauRad, IT_LR_SpacAnom, IT_LR_TauField, IT_LR_Lapser, IT_LR_LimTeleport, IT_LR_ST1, IT_LR_ST2, IT_LR_ST3}, {}, {}},
    {TT_IG_CompResearch, "IG_CompResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_MatPred, IT_LR_TargTeleport, IT_LR_AI, IT_LR_AdvAI, IT_LR_Virus, IT_LR_AdvChassis, IT_LR_Comp1, IT_LR_Comp2, IT_LR_Comp3}, {}, {}},
    {TT_IG_SibResearch, "IG_SibResearch", TT_ROOT, {IT_IconGroupCancel, IT_LR_SibLoc, IT_LR_SibPow, IT_LR_SibEng, IT_LR_Artifact, IT_LR_SibFiss, IT_LR_SibImpl, IT_LR_SibContam, IT_LR_Sib1, IT_LR_Sib2, IT_LR_Sib3}, {}, {}},
    {TT_IG_BuildFort, "IG_BuildFort", TT_ROOT, {IT_IconGroupCancel, IT_B_BWorks, IT_B_Bunker, IT_B_Turret}, {}, {}},
    {TT_IG_BuildResources, "IG_BuildPowerPlant", TT_ROOT, {IT_IconGroupCancel, IT_B_PowerPlantSolar, IT_B_PowerPlantOil, IT_B_PowerPlantKelmium, IT_B_OilDrillingTower, IT_B_KelmiumMine}, {}, {}},
    {TT_IG_UpgradeLab, "IG_UpgradeLab", TT_ROOT, {IT_IconGroupCancel, IT_LabWeapon, IT_LabKelmium, IT_LabComputer, IT_LabBio, IT_LabSpace, IT_LabOpto}, {}, {}},
    {TT_IG_FactoryAddExt, "IG_FactoryAddExt", TT_ROOT, {IT_IconGroupCancel, IT_FE_Track, IT_FE_Gun, IT_FE_Rocket, IT_FE_NonCombat, IT_FE_Radar, IT_FE_Kelmium, IT_FE_Radio, IT_FE_Stitching, IT_FE_Computer, IT_FE_Laser}, {}, {}},
}};

// The reverse of the LabTech column: the position is the technology number and the value its icon,
// so 10 gives IT_LR_Laser and 72 gives IT_LR_SibImpl. Entry 0 belongs to no technology and only
// keeps the positions in step. An entry inserted in the middle would shift every later technology
// to a wrong icon. If the array grows, the upper limit in Tech2IT has to grow with it.
constexpr std::array<IconType, 73> kTech2IT = {IT_ICONTYPE_END, IT_LR_ApeLang, IT_LR_ApePsych, IT_LR_ApeNeural, IT_LR_ApeBrain, IT_LR_StimDrugs, IT_LR_Radar, IT_LR_MatDet, IT_LR_BioDet, IT_LR_MatPred, IT_LR_Laser, IT_LR_ApeAgres, IT_LR_LasSight, IT_LR_Soporific, IT_LR_LasDouble, IT_LR_RemCont, IT_LR_PartInvis, IT_LR_HidCam, IT_LR_RemCharge, IT_LR_SibLoc, IT_LR_SibDet, IT_LR_SibPow, IT_LR_SibEng, IT_LR_Behemoth, IT_LR_Artifact, IT_LR_SibFiss, IT_LR_SibContam, IT_LR_AdvAI, IT_LR_TauRad, IT_LR_SpacAnom, IT_LR_TauField, IT_LR_Lapser, IT_LR_AI, IT_LR_Virus, IT_LR_AdvMet, IT_LR_SolPow, IT_LR_AdvChassis, IT_LR_LimTeleport, IT_LR_TargTeleport, IT_LR_Gun, IT_LR_Rocket, IT_LR_Mortar, IT_LR_Explos, IT_LR_SelfDest, IT_LR_Bazooka, IT_LR_SolEng, IT_LR_OilPow, IT_LR_OilEng, IT_LR_Tech1, IT_LR_Tech2, IT_LR_Tech3, IT_LR_Weap1, IT_LR_Weap2, IT_LR_Weap3, IT_LR_Sib1, IT_LR_Sib2, IT_LR_Sib3, IT_LR_Comp1, IT_LR_Comp2, IT_LR_Comp3, IT_LR_Opto1, IT_LR_Opto2, IT_LR_Opto3, IT_LR_ST1, IT_LR_ST2, IT_LR_ST3, IT_LR_Bio1, IT_LR_Bio2, IT_LR_Bio3, IT_LR_Gatling, IT_LR_Flame, IT_LR_AdvRocket, IT_LR_SibImpl};
// clang-format on

std::array<TIconName, kIconRows> make_icon_names() {
    // Rows are built in the same order as kIconNames, so an index is good for both tables. The
    // picture place, size and state are not set here; they are left to ReadButtonDefs.
    std::array<TIconName, kIconRows> rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TIconDef& d = kIconNames[i];
        rows[i].Icon = d.Icon;
        rows[i].LabTech = d.LabTech;
        rows[i].Name = d.Name;
        rows[i].IconGroup = d.IconGroup;
        rows[i].Hint = d.Hint;
        rows[i].HintReq = d.HintReq;
    }
    return rows;
}

bool same_text(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal walks b for as long as a lasts, and a
    // shorter b would be read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // above 127 can turn into, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(const std::string& s) {
    // The carriage return is among the blanks because std::getline leaves it at the end of a line
    // from a file with CR LF line ends; without it no name in such a file would match.
    const size_t a = s.find_first_not_of(" \t\r");
    // Text of blanks alone has no first character to keep. Past this test the search from the end
    // is sure to find something too.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

} // namespace

// The one changeable table: ReadButtonDefs writes into it, and the conversions below read it. It
// is filled during static initialisation, so types, names and technology numbers are usable before
// the button file is read, while the picture places are not.
std::array<TIconName, kIconRows> IconNames = make_icon_names();
// Copied from kTechRowsInit, which must stay above it: objects set up at run time in one source
// file are initialised in order of definition, and a copy made too early would be taken from an
// unfilled table.
const std::array<TTechName, kTechRows> TechNames = kTechRowsInit;

// Returns the first row with this icon and is meant for values known to be in the table.
// IT_ICONTYPE_END, for one, has no row.
int32_t GetIconTypeIndex(IconType icon) {
    for (int32_t i = 0; i < kIconRows; ++i)
        if (IconNames[static_cast<size_t>(i)].Icon == icon) return i;
    // No value follows this call, so the function counts on AssertionFailure not coming back.
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

// The same search over TechNames. IsSubTypeOf does not use it, since there a type without a row is
// answered with false and not with an assertion failure.
int32_t GetTechTypeIndex(TechType tech) {
    for (int32_t i = 0; i < kTechRows; ++i)
        if (TechNames[static_cast<size_t>(i)].Tech == tech) return i;
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

// An unknown name gives -1 and leaves the decision to the caller, where GetIconTypeIndex would
// fail. When two rows share a name the earlier wins: "infect" gives the row of IT_Infect and never
// that of ITG_Infect, which has the same name further down.
int32_t GetIconIndexFromName(const std::string& name) {
    for (int32_t i = 0; i < kIconRows; ++i)
        if (same_text(IconNames[static_cast<size_t>(i)].Name, name)) return i;
    return -1;
}

int32_t IT2Tech(IconType icon) {
    // IT_LR_Laser gives 10, and icons that stand for no technology, such as IT_Move, give 0. The
    // result of Tech2IT for a bad number must not be passed in, as it has no row to find.
    return IconNames[static_cast<size_t>(GetIconTypeIndex(icon))].LabTech;
}

IconType Tech2IT(int32_t tech) {
    // Both ends are tested before indexing. 0, negative numbers and 73 or more give
    // IT_ICONTYPE_END, which a caller has to test for before looking the icon up.
    return tech >= 1 && tech <= 72 ? kTech2IT[static_cast<size_t>(tech)] : IT_ICONTYPE_END;
}

TIconState Bool2IS(bool b) {
    return Bool2ISP(b, false);
}

TIconState Bool2ISP(bool b, bool pressed) {
    TIconState s;
    // False hides the icon. Pressed is stored even then, so a hidden icon can carry a pressed mark
    // and State has to be looked at first.
    s.State = b ? TIconStateState::Normal : TIconStateState::Hidden;
    s.Pressed = pressed;
    return s;
}

TIconState Bool2ISR(bool b, bool r) {
    TIconState s;
    // Both conditions are needed for Normal; if either is false the icon is Hidden, and the caller
    // cannot tell which one it was.
    s.State = b && r ? TIconStateState::Normal : TIconStateState::Hidden;
    return s;
}

// Turns a build, lab or factory extension icon into a building kind, in the numbering that
// GetUnitTechType2 reads: IT_B_RemoteCT gives 36, and kind 36 gives TT_RemoteControlTower there. A
// renumbered kind has to be changed in both functions. raise chooses between an exception and -1
// for other icons.
int32_t IT2Bud(IconType icon, bool raise) {
    switch (icon) {
    case IT_B_Depot:
        // 0 is a real kind, so callers that pass raise as false must test for a negative result,
        // not for zero.
        return 0;
    case IT_B_WorkShop:
        // Kinds 1, 3, 5, 7 and 8 are never returned here, though GetUnitTechType2 has types for
        // them.
        return 2;
    case IT_B_Armoury:
        return 4;
    case IT_B_BasicLab:
        return 6;
    case IT_B_RemoteCT:
        return 36;
    case IT_B_Teleport:
        return 34;
    case IT_B_PowerPlantSolar:
        return 27;
    case IT_B_PowerPlantOil:
        return 26;
    case IT_B_PowerPlantKelmium:
        return 28;
    case IT_B_OilDrillingTower:
        return 29;
    case IT_B_KelmiumMine:
        return 30;
    case IT_B_BWorks:
        return 31;
    case IT_B_Bunker:
        return 32;
    case IT_B_Turret:
        return 33;
    case IT_BuildBehemoth:
        return 37;
    case IT_LabWeapon:
        // 10 to 15 are used for the lab icons alone; GetUnitTechType2 has no type for them and
        // answers TT_None.
        return 10;
    case IT_LabKelmium:
        return 11;
    case IT_LabComputer:
        return 12;
    case IT_LabBio:
        return 13;
    case IT_LabSpace:
        return 14;
    case IT_LabOpto:
        return 15;
    case IT_FE_Track:
        return 16;
    case IT_FE_Gun:
        return 17;
    case IT_FE_Rocket:
        return 18;
    case IT_FE_NonCombat:
        return 19;
    case IT_FE_Radar:
        return 20;
    case IT_FE_Kelmium:
        return 21;
    case IT_FE_Radio:
        return 22;
    case IT_FE_Stitching:
        return 23;
    case IT_FE_Computer:
        return 24;
    case IT_FE_Laser:
        return 25;
    default:
        break;
    }
    if (!raise) return -1;
    // Starts with the number so that an icon without a row still gets a name; a row's TypeName
    // then replaces it. IT_Move gives "Icon IT_Move is not building".
    std::string name = "IT_" + std::to_string(static_cast<int32_t>(icon));
    for (const TIconDef& d : kIconNames)
        if (d.Icon == icon) name = d.TypeName;
    throw Exception("Icon " + name + " is not building");
}

bool IsSubTypeOf(TechType type, TechType base) {
    // The chain is walked at most once through the table's rows.
    for (int32_t step = 0; step <= kTechRows; ++step) {
        // Tested before the comparison, so nothing counts as a subtype of TT_ROOT, not even
        // TT_ROOT itself. It also ends the climb, since TT_ROOT's Link leads back to itself.
        if (type == TT_ROOT) return false;
        // A type counts as its own subtype. With type TT_FE_Gun and base TT_Building the first two
        // steps find TT_FE_Gun and TT_FactoryExt, and the third finds TT_Building and answers
        // true.
        if (type == base) return true;
        const auto row = std::find_if(TechNames.begin(), TechNames.end(),
                                      [type](const TTechName& t) { return t.Tech == type; });
        if (row == TechNames.end()) return false;
        type = row->Link;
    }
    // Reached only if the Link column ran in a circle that misses TT_ROOT; the step limit turns
    // that into false in place of an endless loop.
    return false;
}

// The order of the tests decides when more than one flag is set: vehicle before human before
// building. Humans are chosen by class_type alone and buildings by building_kind alone, so the
// other number may be anything, and callers below pass 0 for it.
TechType GetUnitTechType2(bool is_vehicle, bool is_human, bool is_building, int32_t building_kind,
                          int32_t class_type) {
    if (is_vehicle) return TT_Vehicle;
    if (is_human) {
        // Only the classes listed have a type of their own: 1 gives TT_Soldier, while 6 gets the
        // plain TT_Human.
        switch (class_type) {
        case 1:
            return TT_Soldier;
        case 2:
            return TT_Engineer;
        case 3:
            return TT_Mechanic;
        case 4:
            return TT_Scientist;
        case 5:
            return TT_Sniper;
        case 9:
            return TT_Bazooker;
        case 11:
            return TT_Noble;
        case 16:
            return TT_ApemanEngineer;
        default:
            return TT_Human;
        }
    }
    if (!is_building) return TT_None;
    const int32_t k = building_kind;
    // Kinds 0 to 8 are added to TT_Depot, so the enumerators after TT_Depot must stay in the order
    // of the kinds, with nothing put between them; the 4 that IT2Bud gives for IT_B_Armoury has to
    // land on TT_Armoury.
    if (k >= 0 && k <= 8) return static_cast<TechType>(TT_Depot + k);
    // The same scheme for the ten factory extensions: kind 17 is TT_FE_Track + 1, which has to be
    // TT_FE_Gun, the type that goes with IT2Bud's 17 for IT_FE_Gun.
    if (k >= 16 && k <= 25) return static_cast<TechType>(TT_FE_Track + (k - 16));
    switch (k) {
    // From here on the kinds are listed singly. Oil is 26 and solar 27, while the type table has
    // solar first, so these cases must not be folded into an addition without a look at the
    // enumerators' order.
    case 26:
        return TT_PowerPlantOil;
    case 27:
        return TT_PowerPlantSolar;
    case 28:
        return TT_PowerPlantKelmium;
    case 29:
        return TT_OilDrillingTower;
    case 30:
        return TT_KelmiumMine;
    case 31:
        return TT_BWorks;
    case 32:
        return TT_Bunker;
    case 33:
        return TT_Turret;
    case 34:
        return TT_Teleport;
    case 35:
        return TT_Fort;
    case 36:
        return TT_RemoteControlTower;
    case 37:
        return TT_Behemoth;
    case 38:
        return TT_Eon;
    case 39:
        return TT_Alien;
    // Kinds 9 to 15, negative numbers and everything above 39 end here.
    default:
        return TT_None;
    }
}

int32_t GetUnitTechType2_KGUI(bool is_vehicle, bool is_human, bool is_building,
                              int32_t building_kind, int32_t class_type) {
    // The same answer as a plain number with all its bits; GetUnitTechType_KGUI is the one that
    // cuts it to seven.
    return GetUnitTechType2(is_vehicle, is_human, is_building, building_kind, class_type);
}

std::string BuildingPictureName(int32_t building_kind) {
    // The building flag is set by hand and the class is 0, which a building does not use. Kind 29
    // gives TT_OilDrillingTower and so the name OilDrillingTower.
    const TechType tech = GetUnitTechType2(false, false, true, building_kind, 0);
    // Needed because TT_None has a row of its own, whose name "None" would otherwise be returned
    // for an unknown kind. The caller gets an empty string in that case.
    if (tech == TT_None) return {};
    for (const TTechName& row : TechNames)
        if (row.Tech == tech) return row.Name;
    return {};
}

TechType GetUnitTechType(const TQVUnit* unit) {
    if (!unit) return TT_None;
    // The class comes from get_class_type and not from povolani directly, and is turned into the
    // plain number that the switch in GetUnitTechType2 compares.
    if (as_human(unit))
        return GetUnitTechType2(false, true, false, 0, static_cast<int32_t>(get_class_type(*unit)));
    if (as_vehicle(unit)) return TT_Vehicle;
    // druh is the building's place in the table of building definitions and not a kind, so
    // get_kind has to translate it first; passing druh itself could pick a wrong type.
    if (const TQVBuilding* b = as_building(unit))
        return GetUnitTechType2(false, false, true, get_kind(b->druh), 0);
    return TT_None;
}

int32_t GetUnitTechType_KGUI(bool is_vehicle, bool is_human, bool is_building,
                             int32_t building_kind, int32_t class_type) {
    // Keeps the low seven bits, so the result is 0 to 127. A type number of 130 would come back as
    // 2, so the enumeration has to stay under 128 for the types to remain distinct here.
    return GetUnitTechType2_KGUI(is_vehicle, is_human, is_building, building_kind, class_type) &
           0x7F;
}

// Takes one icon per line: cell, half and set as numbers, then the name as the rest of the line. A
// line changes only the row it names, and a later line for the same icon wins. Rows without a line
// keep what they had, so reading a second text adds to the first and does not reset it.
void ReadButtonDefs(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        // 64 bits wide, so that a number too large for the 32-bit fields can be read and then
        // refused by the range test below, and is not cut short unnoticed.
        int64_t cell = 0, half = 0, set = 0;
        // Blank lines, headings and numbers that do not fit even 64 bits fail here and are
        // skipped; reading goes on with the next line.
        if (!(words >> cell >> half >> set)) continue;
        std::string name;
        // Takes the rest of the line and not one word, because names such as "Custom LUA Command"
        // have spaces. The blank before the name and a trailing carriage return go in trim.
        std::getline(words, name);
        const int32_t row = GetIconIndexFromName(trim(name));
        // A line naming no icon, or a place beyond any sheet, changes nothing.
        if (row < 0 || cell < 1 || cell > 1000000 || set < INT32_MIN || set > INT32_MAX) continue;
        TIconName& icon = IconNames[static_cast<size_t>(row)];
        // Cells count from 1 and lie three to a row, each 36 wide. Cell 5 is column (5 - 1) % 3 =
        // 1, so X is 36; with half 2 it is 36 + 18 = 54.
        icon.X = static_cast<int32_t>((cell - 1) % 3 * 36 + (half == 2 ? 18 : 0));
        // Integer division gives the row: cell 5 is 4 / 3 = 1, so Y is 36, and cell 3 is 2 / 3 =
        // 0, still in the top row. The largest cell allowed, 1000000, gives 333333 * 36 =
        // 11999988, which fits in 32 bits.
        icon.Y = static_cast<int32_t>((cell - 1) / 3 * 36);
        // 0 means the whole cell. Any other half gives a width of 18, but only 2 moves X to the
        // right half, so 1 is the left one.
        icon.W = half != 0 ? 18 : 36;
        icon.H = 36;
        icon.BtnimIdx = static_cast<int32_t>(set);
        icon.State.State = TIconStateState::Normal;
    }
}

// Must run once the file hooks are set and before code uses the icons' picture places. It throws
// when the file cannot be had, and IconNames is then unchanged.
void InitGameUIDef() {
    TTextFile file;
    // Without a hook the call is left out, file stays unassigned, and the case ends in the same
    // exception as a file that could not be assigned.
    if (GameFileHooks.AssignTextFile) GameFileHooks.AssignTextFile(file, "Interface\\Buttons.txt");
    if (!file.IsAssigned()) throw Exception("Cannot open Interface\\Buttons.txt");
    file.Reset();
    std::string text;
    // The whole file is gathered before it is parsed, so ReadButtonDefs needs no file and can be
    // run on any text. An empty file leaves IconNames as it was.
    while (!file.Eof())
        text += static_cast<char>(file.ReadChar());
    ReadButtonDefs(text);
}

// Sides 1 to 9 repeat in threes: 1, 4 and 7 share a name, as do 2, 5 and 8, and 3, 6 and 9, so
// side 5 gives "Rus".
std::string GetSide(int32_t interface_side, const std::string& current) {
    switch (interface_side) {
    case 0:
        return "Alien";
    case 1:
    case 4:
    case 7:
        return "Amer";
    case 2:
    case 5:
    case 8:
        return "Rus";
    case 3:
    case 6:
    case 9:
        return "Arab";
    default:
        // A side outside 0 to 9 keeps the name already in use, so the caller passes the current
        // one in and can store the result without testing it.
        return current;
    }
}

} // namespace kelm
