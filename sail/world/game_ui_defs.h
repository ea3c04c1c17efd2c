// The command panel's icon definitions and the interface side's names: the fixed table of the
// 248 command icons (type, research technology, name, icon group, hint texts and, once read from
// "Interface\Buttons.txt", the icon's place in the button sprite sheet), the table of the
// technology types that says which icons each kind of unit shows and how the kinds nest, the
// conversions between icons, technologies, building kinds and unit kinds, and the interface
// side's data folder.
#pragma once

#include "rules/unit_classes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// clang-format off
enum IconType : int32_t {
    IT_IconGroupCancel = 0,
    IT_IconGroupCancel2 = 1,
    IT_Move = 2,
    IT_Stop = 3,
    IT_FortStop = 4,
    IT_Attack = 5,
    IT_AttackGround = 6,
    IT_AttackPrior = 7,
    IT_AttackNo = 8,
    IT_ExitVehicle = 9,
    IT_Free = 10,
    IT_Hold = 11,
    IT_StandGround = 12,
    IT_SleepOn = 13,
    IT_SleepOff = 14,
    IT_NormalGrenades = 15,
    IT_SpaceShifting = 16,
    IT_TimeShifting = 17,
    IT_Walk = 18,
    IT_Crawl = 19,
    IT_PlaceDelayedCharge = 20,
    IT_PlaceExp = 21,
    IT_FireExp = 22,
    IT_RepairVehicle = 23,
    IT_RecycleVehicle = 24,
    IT_DismantleBuilding = 25,
    IT_Heal = 26,
    IT_Tame = 27,
    IT_TameAr = 28,
    IT_Ghandi = 29,
    IT_Dumb = 30,
    IT_Harakir = 31,
    IT_Berserk = 32,
    IT_Hack = 33,
    IT_Infect = 34,
    IT_Contaminate = 35,
    IT_PlaceTeleportExit = 36,
    IT_PlaceTeleportExit2 = 37,
    IT_RepairBuilding = 38,
    IT_CraneRepairBuilding = 39,
    IT_PlaceSecurityLaser = 40,
    IT_PlaceHiddenCamera = 41,
    IT_Destruct = 42,
    IT_UpgradeBuilding = 43,
    IT_UpgradeArmory = 44,
    IT_EverybodyExit = 45,
    IT_ExitBuilding = 46,
    IT_ConstructVehicle = 47,
    IT_SabreOn = 48,
    IT_CarabineOn = 49,
    IT_SelfDestruction = 50,
    IT_CargoUnload = 51,
    IT_CargoUnload2 = 52,
    IT_PutDown = 53,
    IT_Speed = 54,
    IT_SelectionUndo = 55,
    IT_SelectionRedo = 56,
    IT_B_Depot = 57,
    IT_B_WorkShop = 58,
    IT_B_Armoury = 59,
    IT_B_BasicLab = 60,
    IT_B_RemoteCT = 61,
    IT_B_Teleport = 62,
    IT_B_PowerPlantSolar = 63,
    IT_B_PowerPlantOil = 64,
    IT_B_PowerPlantKelmium = 65,
    IT_B_OilDrillingTower = 66,
    IT_B_KelmiumMine = 67,
    IT_B_BWorks = 68,
    IT_B_Bunker = 69,
    IT_B_Turret = 70,
    IT_BuildBehemoth = 71,
    IT_RebuildToBunker = 72,
    IT_RebuildToTurret = 73,
    IT_LR_First = 74,
    IT_LR_SolPow = 75,
    IT_LR_SolEng = 76,
    IT_LR_OilPow = 77,
    IT_LR_OilEng = 78,
    IT_LR_ApeLang = 79,
    IT_LR_ApePsych = 80,
    IT_LR_ApeAgres = 81,
    IT_LR_ApeNeural = 82,
    IT_LR_ApeBrain = 83,
    IT_LR_StimDrugs = 84,
    IT_LR_Radar = 85,
    IT_LR_MatDet = 86,
    IT_LR_BioDet = 87,
    IT_LR_MatPred = 88,
    IT_LR_LasSight = 89,
    IT_LR_Soporific = 90,
    IT_LR_Laser = 91,
    IT_LR_LasDouble = 92,
    IT_LR_RemCont = 93,
    IT_LR_RemCharge = 94,
    IT_LR_PartInvis = 95,
    IT_LR_HidCam = 96,
    IT_LR_SibDet = 97,
    IT_LR_SibLoc = 98,
    IT_LR_SibPow = 99,
    IT_LR_SibEng = 100,
    IT_LR_Behemoth = 101,
    IT_LR_Artifact = 102,
    IT_LR_SibFiss = 103,
    IT_LR_SibImpl = 104,
    IT_LR_SibContam = 105,
    IT_LR_TauRad = 106,
    IT_LR_SpacAnom = 107,
    IT_LR_TauField = 108,
    IT_LR_Lapser = 109,
    IT_LR_LimTeleport = 110,
    IT_LR_TargTeleport = 111,
    IT_LR_AI = 112,
    IT_LR_AdvAI = 113,
    IT_LR_Virus = 114,
    IT_LR_AdvChassis = 115,
    IT_LR_Flame = 116,
    IT_LR_Gatling = 117,
    IT_LR_Gun = 118,
    IT_LR_AdvMet = 119,
    IT_LR_Rocket = 120,
    IT_LR_AdvRocket = 121,
    IT_LR_Mortar = 122,
    IT_LR_Explos = 123,
    IT_LR_SelfDest = 124,
    IT_LR_Bazooka = 125,
    IT_LR_Tech1 = 126,
    IT_LR_Tech2 = 127,
    IT_LR_Tech3 = 128,
    IT_LR_Weap1 = 129,
    IT_LR_Weap2 = 130,
    IT_LR_Weap3 = 131,
    IT_LR_Sib1 = 132,
    IT_LR_Sib2 = 133,
    IT_LR_Sib3 = 134,
    IT_LR_Comp1 = 135,
    IT_LR_Comp2 = 136,
    IT_LR_Comp3 = 137,
    IT_LR_Opto1 = 138,
    IT_LR_Opto2 = 139,
    IT_LR_Opto3 = 140,
    IT_LR_ST1 = 141,
    IT_LR_ST2 = 142,
    IT_LR_ST3 = 143,
    IT_LR_Bio1 = 144,
    IT_LR_Bio2 = 145,
    IT_LR_Bio3 = 146,
    IT_LR_Last = 147,
    IT_CP_Soldier = 148,
    IT_CP_Mechanic = 149,
    IT_CP_Scientist = 150,
    IT_CP_Engineer = 151,
    IT_CP_AmericanSniper = 152,
    IT_CP_RussianBazooker = 153,
    IT_CP_ArabianMortarer = 154,
    IT_CP_Kamikaze = 155,
    IT_CP_SoldierF = 156,
    IT_CP_MechanicF = 157,
    IT_CP_ScientistF = 158,
    IT_CP_EngineerF = 159,
    IT_LabWeapon = 160,
    IT_LabKelmium = 161,
    IT_LabComputer = 162,
    IT_LabBio = 163,
    IT_LabSpace = 164,
    IT_LabOpto = 165,
    IT_FE_Track = 166,
    IT_FE_Gun = 167,
    IT_FE_Rocket = 168,
    IT_FE_NonCombat = 169,
    IT_FE_Radar = 170,
    IT_FE_Kelmium = 171,
    IT_FE_Radio = 172,
    IT_FE_Stitching = 173,
    IT_FE_Computer = 174,
    IT_FE_Laser = 175,
    IT_TransportCans = 176,
    IT_TransportOil = 177,
    IT_TransportSib = 178,
    IT_Transport1 = 179,
    IT_Transport2 = 180,
    IT_TransportStop = 181,
    ITG_UpgradeLab1 = 182,
    ITG_UpgradeLab2 = 183,
    ITG_OptoResearch1 = 184,
    ITG_OptoResearch2 = 185,
    ITG_BioResearch1 = 186,
    ITG_BioResearch2 = 187,
    ITG_WeaponResearch1 = 188,
    ITG_WeaponResearch2 = 189,
    ITG_TimeResearch1 = 190,
    ITG_TimeResearch2 = 191,
    ITG_CompResearch1 = 192,
    ITG_CompResearch2 = 193,
    ITG_SibResearch1 = 194,
    ITG_SibResearch2 = 195,
    ITG_Transport = 196,
    ITG_VehTransport = 197,
    ITG_DepotTransport = 198,
    ITG_Infect = 199,
    ITG_Build = 200,
    ITG_VehBuild = 201,
    ITG_BuildResources = 202,
    ITG_BuildMine = 203,
    ITG_Build_Fortification = 204,
    ITG_FactoryAddExtension = 205,
    ITG_LabBasicResearch = 206,
    ITG_ReplaceWeapon = 207,
    IT_ActionPause = 208,
    IT_ActionResume = 209,
    IT_ActionCancel = 210,
    IT_Link = 211,
    IT_Unlink = 212,
    IT_CT_Link = 213,
    IT_CT_Unlink = 214,
    IT_MakeInvisible = 215,
    IT_PlaceWeapon = 216,
    IT_PlaceWeapon2 = 217,
    IT_CancelPlaceWeapon = 218,
    IT_UseArtefact1 = 219,
    IT_UseArtefact2 = 220,
    IT_UseArtefact3 = 221,
    IT_UseArtefact4 = 222,
    IT_UseArtefact5 = 223,
    IT_UseArtefact6 = 224,
    IT_UseArtefact7 = 225,
    IT_UseArtefact8 = 226,
    IT_UseArtefact9 = 227,
    IT_UseArtefact10 = 228,
    IT_UseArtefact11 = 229,
    IT_UseArtefact12 = 230,
    IT_UseArtefact13 = 231,
    IT_UseArtefact14 = 232,
    IT_UseArtefact15 = 233,
    IT_Patrol = 234,
    IT_Patrol2 = 235,
    IT_LinkToBase = 236,
    IT_Bury = 237,
    IT_Maintenance = 238,
    IT_B_CUSTOM = 239,
    IT_PROF_CUSTOM = 240,
    IT_LUA_CUSTOM = 241,
    IT_RESEARCH_CUSTOM = 242,
    IT_HOLDFIRE = 243,
    IT_TARGETABLESAIL = 244,
    IT_TECHGROUP = 245,
    IT_B_KIND_CUSTOM = 246,
    IT_TARGETABLESAIL_NOUNIT = 247,
    IT_ICONTYPE_END = 248,
};
enum TechType : int32_t {
    TT_None = 0,
    TT_Human = 1,
    TT_Soldier = 2,
    TT_Sniper = 3,
    TT_Bazooker = 4,
    TT_Mechanic = 5,
    TT_Scientist = 6,
    TT_Engineer = 7,
    TT_ApemanEngineer = 8,
    TT_Vehicle = 9,
    TT_Building = 10,
    TT_Noble = 11,
    TT_Depot = 12,
    TT_Warehouse = 13,
    TT_Workshop = 14,
    TT_Factory = 15,
    TT_Armoury = 16,
    TT_Barracks = 17,
    TT_BasicLab = 18,
    TT_UpgrLab = 19,
    TT_FinalLab = 20,
    TT_PowerPlant = 21,
    TT_PowerPlantSolar = 22,
    TT_PowerPlantOil = 23,
    TT_PowerPlantKelmium = 24,
    TT_Mine = 25,
    TT_OilDrillingTower = 26,
    TT_KelmiumMine = 27,
    TT_Fortification = 28,
    TT_BWorks = 29,
    TT_Bunker = 30,
    TT_Turret = 31,
    TT_RemoteControlTower = 32,
    TT_Radar = 33,
    TT_Teleport = 34,
    TT_SecurityLaser = 35,
    TT_Fort = 36,
    TT_FactoryExt = 37,
    TT_Alien = 38,
    TT_Eon = 39,
    TT_Behemoth = 40,
    TT_FE_Track = 41,
    TT_FE_Gun = 42,
    TT_FE_Rocket = 43,
    TT_FE_NonCombat = 44,
    TT_FE_Radar = 45,
    TT_FE_Kelmium = 46,
    TT_FE_Radio = 47,
    TT_FE_Solar = 48,
    TT_FE_Computer = 49,
    TT_FE_Laser = 50,
    TT_IG_Build = 51,
    TT_IG_Transport = 52,
    TT_IG_VehTransport = 53,
    TT_IG_DepotTransport = 54,
    TT_IG_UpgradeLab = 55,
    TT_IG_BasicResearch = 56,
    TT_IG_OptoResearch = 57,
    TT_IG_BioResearch = 58,
    TT_IG_WeaponResearch = 59,
    TT_IG_TimeResearch = 60,
    TT_IG_CompResearch = 61,
    TT_IG_SibResearch = 62,
    TT_IG_BuildResources = 63,
    TT_IG_BuildFort = 64,
    TT_IG_FactoryAddExt = 65,
    TT_IG_ReplaceWeapon = 66,
    TT_All = 67,
    TT_TECHTYPES_END = 68,
    TT_ROOT = 69,
    TT_INVALID = 70,
};
// clang-format on

enum class TIconStateState : uint8_t { Hidden = 0, Normal = 1, Disabled = 2, Invented = 3 };

struct TIconState {
    TIconStateState State = TIconStateState::Hidden;
    std::u16string DisReason;
    bool Pressed = false;
};

// A row of the icon table; the picture's place and set and the state change at run time.
struct TIconName {
    IconType Icon = IT_ICONTYPE_END;
    int32_t LabTech = 0; // the technology a research icon researches
    std::string Name;
    TIconState State;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    TechType IconGroup = TT_None;
    int32_t Hint = 0, HintReq = 0;
    int32_t BtnimIdx = 0;
};
constexpr int32_t kIconRows = 248;
extern std::array<TIconName, kIconRows> IconNames;

// A row of the technology table: the icons units of the type show, the icons of the type alone,
// its options, and the parent type (TT_ROOT ends the chain).
struct TTechName {
    TechType Tech;
    const char* Name;
    TechType Link;
    std::vector<IconType> Icons;
    std::vector<IconType> PrivateIcons;
    std::vector<OptionType> Options;
};
constexpr int32_t kTechRows = 68;
extern const std::array<TTechName, kTechRows> TechNames;

// The rows holding a type; a type no row holds is the assertion "Assertion failure".
int32_t GetIconTypeIndex(IconType icon);
int32_t GetTechTypeIndex(TechType tech);
// The first row named so (letter case ignored); -1 when none.
int32_t GetIconIndexFromName(const std::string& name);
int32_t IT2Tech(IconType icon);
// The research icon of technology 1..72; IT_ICONTYPE_END for any other number.
IconType Tech2IT(int32_t tech);
TIconState Bool2IS(bool b);
TIconState Bool2ISP(bool b, bool pressed);
TIconState Bool2ISR(bool b, bool r);
// The building kind an icon builds; -1, or with `raise` the error "Icon IT_xxx is not building".
int32_t IT2Bud(IconType icon, bool raise);
bool IsSubTypeOf(TechType type, TechType base);
TechType GetUnitTechType2(bool is_vehicle, bool is_human, bool is_building, int32_t building_kind,
                          int32_t class_type);
int32_t GetUnitTechType2_KGUI(bool is_vehicle, bool is_human, bool is_building,
                              int32_t building_kind, int32_t class_type);
TechType GetUnitTechType(const TQVUnit* unit);
// The picture name of a building kind's command icon type ("Depot", "BasicLab", ...), by which
// the building's portrait files are named; empty for a kind that has none.
std::string BuildingPictureName(int32_t building_kind);
int32_t GetUnitTechType_KGUI(bool is_vehicle, bool is_human, bool is_building,
                             int32_t building_kind, int32_t class_type);
// Reads "Interface\Buttons.txt": each line "cell half set name" places the named icon's
// picture; rows the file does not name keep what they had.
void InitGameUIDef();
// The same over the text of a button file.
void ReadButtonDefs(const std::string& text);

// The interface side's data folder ("Alien", "Amer", "Rus", "Arab"); `current` for a side
// outside 0..9.
std::string GetSide(int32_t interface_side, const std::string& current);

} // namespace kelm
